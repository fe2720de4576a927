#pragma once

#include <QCoroTask>
#include <QString>
#include <QVariantMap>

// How a confirmation looks beyond its texts: a red bin above the title
// (alone or in a tinted circle), the texts centred, the yes action as a
// filled red button.
struct ConfirmLook {
    enum Icon { NoIcon, Bin, BinInCircle };
    Icon icon = NoIcon;
    bool centred = false;
    bool filledYes = false;
};

// The app's yes/no dialog: a title, a text, Cancel and the
// yes action (red when `redYes`). True only when the yes action closed it.
// `textParams` fill the text's placeholders.
QCoro::Task<bool> confirmAction(QString titleKey, QString textKey, bool redYes,
                                QString yesKey = QString::fromLatin1("common.delete"), QVariantMap textParams = {},
                                ConfirmLook look = {});
// The dialog asking before a deletion: a red "Delete" answers yes.
QCoro::Task<bool> confirmDelete(QString titleKey, QString textKey, ConfirmLook look);
