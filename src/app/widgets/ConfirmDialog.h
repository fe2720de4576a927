#pragma once

#include <QCoroTask>
#include <QString>
#include <QVariantMap>

// The app's yes/no dialog: a title, a text, Cancel and the
// yes action (red when `redYes`). True only when the yes action closed it.
// `textParams` fill the text's placeholders.
QCoro::Task<bool> confirmAction(QString titleKey, QString textKey, bool redYes,
                                QString yesKey = QString::fromLatin1("common.delete"), QVariantMap textParams = {});
