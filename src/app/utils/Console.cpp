/*
 * Writes one line to Qt's info log, without quotes.
 */
#include "utils/Console.h"

#include <QDebug>

void print(const QString &line) { qInfo().noquote() << line; }
