#pragma once

#include "utils/AppTheme.h"

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <QCoroTask>


// Opens `contentSource` (a QML file, given `contentProps`) in the kit's
// bottom sheet and completes with the value the sheet was closed with
// (an invalid QVariant when it was dismissed).
QCoro::Task<QVariant> showNalvoSheet(QString contentSource, QVariantMap contentProps = {});

// The UI kit as QML sees it (singleton "Kit"): the text styles and the rules
// of widgets/kit/KitRules.h. Colours come from the attached Theme (Theme.h).
class Kit : public QObject {
    Q_OBJECT
public:
    enum TextKind { ScreenTitle, Title, Section, Body, Caption, Value, Stat };
    Q_ENUM(TextKind)

    static Kit *instance();

    // The point size that draws text `pixels` high: QML's pixelSize takes
    // whole numbers only.
    Q_INVOKABLE double pointSize(double pixels) const;

    // {size, weight, secondary, letterSpacing}
    Q_INVOKABLE QVariantMap textStyle(int kind) const;

    // Options are maps or objects with a "value".
    Q_INVOKABLE int selectedIndex(const QVariantList &options, const QVariant &selected) const;
    Q_INVOKABLE double slotAlignment(int index, int count) const;
    Q_INVOKABLE double alignedX(double alignment, double containerWidth, double childWidth, bool rightToLeft) const;
    Q_INVOKABLE double sliderValue(double value, double min, double max, int divisions) const;
    Q_INVOKABLE int stepperNext(int value, int direction, int min, int max, int step) const;
    Q_INVOKABLE QVariantList macroShares(double protein, double carbs, double fat) const;
    Q_INVOKABLE QVariantList gridRows(int count, int columns) const;
    Q_INVOKABLE QString sectionTitle(const QString &title) const;
    Q_INVOKABLE QString emojiText(const QString &emoji) const;

    // Opens the sheet; `onClosed(result)` is called when it closes, unless
    // `owner` is gone by then. Returns the route id.
    Q_INVOKABLE int showNalvoSheet(const QString &contentSource, const QVariantMap &contentProps = {},
                                   QObject *owner = nullptr, const QJSValue &onClosed = QJSValue());

    static constexpr const char *sheetSource = "qrc:/Nalvo/widgets/kit/NalvoSheet.qml";

private:
    using QObject::QObject;
};
