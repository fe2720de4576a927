#pragma once

#include "utils/AppTheme.h"

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <QCoroTask>

class QQuickItem;

// Opens `contentSource` (a QML file, given `contentProps`) in the kit's
// bottom sheet and completes with the value the sheet was closed with
// (an invalid QVariant when it was dismissed).
QCoro::Task<QVariant> showNalvoSheet(QString contentSource, QVariantMap contentProps = {});

// The UI kit as QML sees it (singleton "Kit"): the colour set of a view, the
// text styles and the rules of widgets/kit/KitRules.h.
//
// Light-only pages: a view draws with the light colour set when it lies
// inside an item that declares `readonly property bool kitLightOnly: true`
// (LightOnlyScaffold does), whatever theme is chosen; everywhere else it
// draws with the colour set of the theme in force. Kit components read
//     readonly property var colors: Kit.appColors(this, parent, ThemeController.isDarkMode)
// (parent and the dark flag are passed so that the binding is evaluated
// again when either changes).
class Kit : public QObject {
    Q_OBJECT
public:
    enum TextKind { ScreenTitle, Title, Section, Body, Caption, Value, Stat };
    Q_ENUM(TextKind)

    static Kit *instance();

    static bool isLightOnly(const QQuickItem *item);
    Q_INVOKABLE AppColorSet appColors(QQuickItem *item, QObject *parentDependency, bool dark) const;
    Q_INVOKABLE bool lightOnlyAt(QQuickItem *item, QObject *parentDependency) const;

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

    // Opens the sheet; `onClosed(result)` is called when it closes, unless
    // `owner` is gone by then. Returns the route id.
    Q_INVOKABLE int showNalvoSheet(const QString &contentSource, const QVariantMap &contentProps = {},
                                   QObject *owner = nullptr, const QJSValue &onClosed = QJSValue());

    static constexpr const char *sheetSource = "qrc:/Nalvo/widgets/kit/NalvoSheet.qml";

private:
    using QObject::QObject;
};
