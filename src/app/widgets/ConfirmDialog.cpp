#include "ConfirmDialog.h"

#include "facility/Navigator.h"

QCoro::Task<bool> confirmAction(QString titleKey, QString textKey, bool redYes, QString yesKey, QVariantMap textParams)
{
    QVariantMap props;
    props.insert(QString::fromLatin1("titleKey"), titleKey);
    props.insert(QString::fromLatin1("textKey"), textKey);
    props.insert(QString::fromLatin1("yesKey"), yesKey);
    props.insert(QString::fromLatin1("redYes"), redYes);
    props.insert(QString::fromLatin1("textParams"), textParams);
    auto dialog = Navigator::instance()->openForResult(
        Navigator::Dialog, QString::fromLatin1("qrc:/Nalvo/widgets/ConfirmDialog.qml"), props);
    const QVariant answer = co_await dialog;
    co_return answer.toBool();
}
