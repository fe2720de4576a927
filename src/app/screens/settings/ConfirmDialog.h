#pragma once

#include <QCoroTask>
#include <QString>

// The yes/no dialog of the settings pages: a title, a text, Cancel and the
// yes action (red when `redYes`). True only when the yes action closed it.
QCoro::Task<bool> confirmAction(QString titleKey, QString textKey, bool redYes,
                                QString yesKey = QString::fromLatin1("common.delete"));
