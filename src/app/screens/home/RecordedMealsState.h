#pragma once

#include "controllers/LanguageController.h"
#include "controllers/MealsController.h"
#include "controllers/SettingsController.h"
#include "coordinators/MealInputHandler.h"
#include "utils/KeyedListModel.h"
#include "utils/NextTurn.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QVariantList>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

class MealListModel;

struct MealSection {
    QString mealType;
    QString labelKey;
    QString emoji;
    qint64 calories = 0;
    qint64 protein = 0;
    qint64 carbs = 0;
    qint64 fat = 0;
    QString summary;                 // the header's totals line, in the current language
    bool expanded = true;            // the view's own: kept across changes
    MealListModel *meals = nullptr;  // owned by the sections model
};

// The four meal-type sections, keyed by meal type: their labels, totals and
// expanded flags, and the meals of each.
class MealSectionsModel : public KeyedListModel<MealSection> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("held by RecordedMealsState")
public:
    enum Roles {
        MealTypeRole = Qt::UserRole + 1, LabelKeyRole, EmojiRole, CaloriesRole, ProteinRole, CarbsRole, FatRole,
        ExpandedRole, MealsRole, SummaryRole
    };

    explicit MealSectionsModel(QObject *parent = nullptr) : KeyedListModel(parent) {}

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Labels and totals of the sections; each keeps its meals and expanded flag.
    void setSections(QList<MealSection> sections);
    // The totals line of a section as its header shows it.
    static QString summaryOf(qint64 calories, qint64 protein, qint64 carbs, qint64 fat);
    MealListModel *mealsOf(const QString &mealType) const;
    Q_INVOKABLE void setExpanded(int row, bool expanded);
    // The meal log the rows' deletions write to.
    void setStore(MealsController *store);

protected:
    QString keyOf(const MealSection &s) const override { return s.mealType; }
    bool update(MealSection &held, MealSection &incoming) override;
    void arrived(MealSection &s) override;
    void left(MealSection &s) override;

private:
    QPointer<MealsController> m_store;
};

// The meals tab: the selected day's meals in four meal-type sections, each
// with its totals, and the options of the how-to-add sheet.
class RecordedMealsState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(MealsController *meals READ meals WRITE setMeals REQUIRED)
    Q_PROPERTY(SettingsController *settings READ settings WRITE setSettings REQUIRED)
    Q_PROPERTY(MealInputHandler *inputs MEMBER m_inputs REQUIRED)
    // The sections' texts follow its language.
    Q_PROPERTY(LanguageController *language READ language WRITE setLanguage)
    Q_PROPERTY(MealSectionsModel *sections READ sections CONSTANT)
public:
    struct Option {
        QString emoji;
        QString titleKey;
        QString subtitleKey;
        bool betaBadge = false;
        // The road's arguments for MealInputHandler::showMealTypeDialog.
        bool isCamera = true;
        bool isBarcode = false;
        bool isSearch = false;
        bool isManualEntry = false;
    };
    // The sheet's options for the remote flags "showSearch" and "isBeta".
    static QList<Option> foodInputOptions(bool showSearch, bool isBeta);
    // The label key and emoji of a section (Ramadan renames two of them).
    static QPair<QString, QString> sectionLabel(const QString &mealType, bool ramadan);

    explicit RecordedMealsState(QObject *parent = nullptr);

    // --- controllers, set where the state is created
    MealsController *meals() const { return m_meals; }
    void setMeals(MealsController *c) { m_meals = c; m_sections->setStore(c); wire(); }
    SettingsController *settings() const { return m_settings; }
    void setSettings(SettingsController *c) { m_settings = c; wire(); }
    LanguageController *language() const { return m_language; }
    void setLanguage(LanguageController *c) { m_language = c; wire(); }
    void classBegin() override { m_building = true; }
    void componentComplete() override { m_building = false; wire(); }

    MealSectionsModel *sections() const { return m_sections; }

    // The add button of a section: back to the first page, then the sheet.
    Q_INVOKABLE void showAddMealOptions(const QString &mealType);
    Q_INVOKABLE QVariantList foodInputOptionsForView() const;
    // An option of the sheet was chosen for a section's meal type.
    Q_INVOKABLE void chooseFoodInput(int index, const QString &mealType);
    Q_INVOKABLE void recompute();
    // Once the view is on screen: the texts and emoji of the days the strip
    // reaches are drawn off screen in idle time, a few at a time, so a first
    // visit to a day loads no glyph while its frame waits. Again whenever the
    // meals change.
    Q_INVOKABLE void prepareNearbyDays();
    bool preparing() const { return !m_daysToPrepare.isEmpty(); }
    static constexpr int kChangesPerCollect = 8;
    static constexpr int kCollectIdleMs = 500;

signals:
    // The view opens the sheet when it hears this.
    void addMealOptionsRequested(const QString &mealType);

private:
    // Follows the controllers set so far and refreshes (once, after QML set them all).
    void wire();
    void askRecompute() { m_recomputeSoon.ask(); }
    QList<QMetaObject::Connection> m_wires;
    bool m_building = false;
    QPointer<MealInputHandler> m_inputs;
    QPointer<MealsController> m_meals;
    QPointer<SettingsController> m_settings;
    QPointer<LanguageController> m_language;
    MealSectionsModel *m_sections;
    QString m_shownDay; // the day the rows show

    // A section's totals and summary line for `day` (label and meals not set).
    MealSection totalsOf(const QString &type, const QString &day) const;
    void prepareSome();
    void prepareDay(const QString &day);
    bool m_prepareNearby = false;
    QTimer m_prepareTimer;
    NextTurn m_recomputeSoon{this, [this] { recompute(); }};
    QStringList m_daysToPrepare;
    QSet<QString> m_prepared; // style and text of what was drawn
    bool m_preparedNew = false; // drawn since the last collection
    // Each day change leaves a little script garbage (its rows' texts); after
    // a few, it is collected once the taps pause, not in one of the next.
    void collectAfterChanges();
    QTimer m_collectTimer;
    int m_changesSinceCollect = 0;
};
