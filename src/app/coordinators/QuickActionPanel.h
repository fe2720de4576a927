#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <QCoroTask>

#include <functional>
#include <optional>

class AssistantController;
class GuideController;
class LanguageController;
class MealInputHandler;
class MealsController;
class NavigationController;
class SettingsController;

// One tile of the quick action panel.
struct QuickAction {
    QString emoji;             // shown on the tile, and when the image cannot be drawn
    QString label;             // translated
    std::function<void()> action; // run after the panel has closed
    bool betaBadge = false;
    std::optional<QString> imageAsset;
};

// The menu of the main navigation's add button: one tile per way of adding
// something to the day, and once per user a hint from the coach. Entries,
// flags and the coach are read each time it opens.
class QuickActionPanel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList entries READ entriesValue CONSTANT)
    Q_PROPERTY(bool showCoachHint READ showCoachHint CONSTANT)
    Q_PROPERTY(QString coachName READ coachName CONSTANT)
    Q_PROPERTY(QVariant coach READ coachValue CONSTANT)
    Q_PROPERTY(QString coachHint READ coachHint CONSTANT)
public:
    static constexpr const char *source = "qrc:/Nalvo/widgets/QuickActionPanel.qml";
    static constexpr double kTileStride = 92;
    static constexpr double kTileGap = 10;

    // What the panel and its tiles reach; any may be missing (a tile then does nothing).
    struct Links {
        QPointer<MealInputHandler> input;        // the meal roads
        QPointer<NavigationController> navigation; // the coach tab
        QPointer<MealsController> meals;         // the day the dashboard shows
        QPointer<LanguageController> language;   // the coach's name
        QPointer<SettingsController> settings;   // remote flags
        QPointer<GuideController> guide;         // the one-time coach hint
        QPointer<AssistantController> assistants; // the coach's picture and name
    };

    struct Flags {
        bool isBeta = false;     // remote flag "isBeta"
        bool showSearch = false; // remote flag "showSearch"
        std::optional<QString> coachAvatar; // the chosen coach's picture
    };

    // The tiles in their order; meal tiles hand over to `input`.
    static QList<QuickAction> buildEntries(const Flags &flags, const Links &links);
    // Columns for a card width: width / 92, kept between 3 and 6.
    static int columnsFor(double width);
    static double tileWidthFor(double width);

    QuickActionPanel(QList<QuickAction> entries, bool showCoachHint, QPointer<LanguageController> language,
                     QPointer<AssistantController> assistants, QObject *parent = nullptr);

    const QList<QuickAction> &entries() const { return m_entries; }
    QVariantList entriesValue() const;
    bool showCoachHint() const { return m_showCoachHint; }
    QString coachName() const;
    // The coach whose round avatar the hint shows.
    QVariant coachValue() const;
    QString coachHint() const;
    int routeId() const { return m_routeId; }
    void setRouteId(int id) { m_routeId = id; }

    Q_INVOKABLE int columns(double width) const { return columnsFor(width); }
    Q_INVOKABLE double tileWidth(double width) const { return tileWidthFor(width); }
    // A tap on a tile: the panel closes, then the entry's action runs.
    Q_INVOKABLE void activate(int index);
    Q_INVOKABLE void dismiss();

private:
    QList<QuickAction> m_entries;
    bool m_showCoachHint = false;
    QPointer<LanguageController> m_language;
    QPointer<AssistantController> m_assistants;
    int m_routeId = 0;
};

// Builds the entries, decides about the coach hint (marking it shown at
// once) and shows the panel; completes when the panel has closed.
QCoro::Task<void> showQuickActionPanel(QuickActionPanel::Links links);
