#pragma once

#include <QString>

// One plain line on the console.
void print(const QString &line);
