/*
 * Opens the QML confirmation dialog through the navigator, passing its keys and look as
 * properties, and awaits the answer as a bool. confirmDelete is confirmAction with a red Delete
 * action.
 */
#include "ConfirmDialog.h"

#include "facility/Navigator.h"

QCoro::Task<bool> confirmAction(QString titleKey, QString textKey, bool redYes, QString yesKey, QVariantMap textParams,
                                ConfirmLook look)
{
    QVariantMap props;
    props.insert(QString::fromLatin1("titleKey"), titleKey);
    props.insert(QString::fromLatin1("textKey"), textKey);
    props.insert(QString::fromLatin1("yesKey"), yesKey);
    props.insert(QString::fromLatin1("redYes"), redYes);
    props.insert(QString::fromLatin1("textParams"), textParams);
    // The look's icon becomes a string the dialog reads: "bin", "binCircle", or empty for no icon.
    props.insert(QString::fromLatin1("icon"), look.icon == ConfirmLook::Bin           ? QString::fromLatin1("bin")
                                              : look.icon == ConfirmLook::BinInCircle ? QString::fromLatin1("binCircle")
                                                                                      : QString());
    props.insert(QString::fromLatin1("centred"), look.centred);
    props.insert(QString::fromLatin1("filledYes"), look.filledYes);
    auto dialog = Navigator::instance()->openForResult(
        Navigator::Dialog, QString::fromLatin1("qrc:/Nalvo/widgets/ConfirmDialog.qml"), props);
    const QVariant answer = co_await dialog;
    // An answer that does not convert to true, an invalid QVariant included, counts as no.
    co_return answer.toBool();
}

QCoro::Task<bool> confirmDelete(QString titleKey, QString textKey, ConfirmLook look)
{
    auto asking = confirmAction(std::move(titleKey), std::move(textKey), true, QString::fromLatin1("common.delete"), {}, look);
    co_return co_await asking;
}
