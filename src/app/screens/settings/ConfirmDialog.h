#pragma once

#include <QCoroTask>
#include <QString>

// The yes/no dialog of the settings pages: a title, a text, Cancel and
// Delete (red when `redDelete`). True only when Delete closed it.
QCoro::Task<bool> confirmDelete(QString titleKey, QString textKey, bool redDelete);
