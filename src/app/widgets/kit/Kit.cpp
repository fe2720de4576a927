/*
 * Exposes the kit's rules and text styles to QML, converting QML-friendly arguments such as
 * variants, doubles and maps into the types KitRules takes, and wrapping its results back into
 * variants. Most methods forward directly. selectedIndex first pulls each option's "value" out of
 * an object property or a map key. Both sheet openers go through Navigator with the same kit sheet
 * QML and a props map built by sheetProps. The coroutine awaits the close value, while the
 * invokable hands it to a JavaScript callback.
 */
#include "widgets/kit/Kit.h"

#include "facility/Navigator.h"
#include "widgets/kit/KitRules.h"

#include <QGuiApplication>
#include <QJSEngine>
#include <QScreen>
#include <QQmlEngine>

namespace {
// Builds the properties the kit sheet receives: the QML to load inside it and the properties to
// give that content.
QVariantMap sheetProps(const QString &contentSource, const QVariantMap &contentProps)
{
    return {{QStringLiteral("contentSource"), contentSource}, {QStringLiteral("contentProps"), contentProps}};
}
} // namespace

QCoro::Task<QVariant> showNalvoSheet(QString contentSource, QVariantMap contentProps)
{
    // The awaitable from openForResult is awaited, and the sheet's close value is passed on
    // unchanged.
    auto sheet = Navigator::instance()->openForResult(Navigator::Sheet, QString::fromLatin1(Kit::sheetSource),
                                                      sheetProps(contentSource, contentProps));
    co_return co_await sheet;
}

Kit *Kit::instance()
{
    // Created on first call and never deleted; a function-local static is initialised exactly
    // once, even if the first calls race.
    static Kit *kit = new Kit;
    return kit;
}

double Kit::pointSize(double pixels) const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Falls back to 96 dpi when there is no primary screen or it reports a non-positive dpi, so
    // the division never fails. Example: 20 px at 96 dpi gives 20 * 72 / 96 = 15 points.
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    return pixels * 72.0 / (dpi > 0 ? dpi : 96.0);
}

QVariantMap Kit::textStyle(int kind) const
{
    // The int from QML is cast straight to KitRules::TextKind; both enums list the same kinds in
    // the same order, and a value outside them gets KitRules' default style.
    const KitRules::TextStyle s = KitRules::textStyle(KitRules::TextKind(kind));
    return {{QStringLiteral("size"), s.size},
            {QStringLiteral("weight"), s.weight},
            {QStringLiteral("secondary"), s.secondaryColour},
            {QStringLiteral("letterSpacing"), s.letterSpacing}};
}

int Kit::selectedIndex(const QVariantList &options, const QVariant &selected) const
{
    QVariantList values;
    values.reserve(options.size());
    for (const QVariant &o : options) {
        // A QObject option is read through its "value" property; anything else is read as a map,
        // and a non-map puts an invalid QVariant in that slot, so positions stay aligned with the
        // options.
        if (auto *object = o.value<QObject *>()) values.append(object->property("value"));
        else values.append(o.toMap().value(QStringLiteral("value")));
    }
    return KitRules::selectedIndex(values, selected);
}

double Kit::slotAlignment(int index, int count) const { return KitRules::slotAlignment(index, count); }

double Kit::alignedX(double alignment, double containerWidth, double childWidth, bool rightToLeft) const
{
    return KitRules::alignedX(alignment, containerWidth, childWidth, rightToLeft);
}

double Kit::sliderValue(double value, double min, double max, int divisions) const
{
    return KitRules::sliderValue(value, min, max, divisions);
}

int Kit::stepperNext(int value, int direction, int min, int max, int step) const
{
    return KitRules::stepperNext(value, direction, min, max, step);
}

QVariantList Kit::macroShares(double protein, double carbs, double fat) const
{
    QVariantList out;
    // Amounts are truncated toward zero before the shares are computed, so 2.9 counts as 2.
    for (double s : KitRules::macroShares(qint64(protein), qint64(carbs), qint64(fat))) out.append(s);
    return out;
}

QVariantList Kit::gridRows(int count, int columns) const
{
    QVariantList rows;
    for (const QList<int> &row : KitRules::gridRows(count, columns)) {
        QVariantList cells;
        for (int i : row) cells.append(i);
        // Each row is wrapped as one QVariant so QML sees a list of lists; padding cells stay -1.
        rows.append(QVariant(cells));
    }
    return rows;
}

QString Kit::sectionTitle(const QString &title) const { return KitRules::sectionTitle(title); }
QString Kit::emojiText(const QString &emoji) const { return KitRules::emojiText(emoji); }

int Kit::showNalvoSheet(const QString &contentSource, const QVariantMap &contentProps, QObject *owner,
                        const QJSValue &onClosed)
{
    QPointer<QObject> guard(owner);
    const bool guarded = owner != nullptr;
    // The engine comes from the owner when one is given, else from the singleton, and is held
    // weakly so a destroyed engine is noticed when the sheet closes.
    const QPointer<QJSEngine> jsEngine = qjsEngine(owner ? owner : this);
    return Navigator::instance()->open(
        Navigator::Sheet, QString::fromLatin1(sheetSource), sheetProps(contentSource, contentProps), true,
        [guard, guarded, jsEngine, onClosed](const QVariant &result) {
            // If an owner was given but has since been destroyed, the callback is skipped; with no
            // owner, only the engine and the callable are checked.
            if ((guarded && !guard) || !jsEngine || !onClosed.isCallable()) return;
            QJSValue callback = onClosed;
            // An invalid result, such as a dismissed sheet, reaches JavaScript as undefined rather
            // than as a converted value.
            callback.call({result.isValid() ? jsEngine->toScriptValue(result) : QJSValue(QJSValue::UndefinedValue)});
        });
}
