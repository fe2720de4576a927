#pragma once

#include "controllers/LanguageController.h"
#include "controllers/MealsController.h"
#include "controllers/SettingsController.h"
#include "controllers/ThemeController.h"
#include "models/MealModel.h"
#include "utils/AppTheme.h"

#include <QDate>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QVariant>

#include <QCoroTask>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <optional>

#include <QQuickItem>

struct DaySummaryMeal {
    QString name;
    qint64 calories = 0;
    QString imageUrl;
    QString emoji;
};

struct DaySummaryMealGroup {
    QString label;
    QString emoji;
    qint64 calories = 0;
    QList<DaySummaryMeal> meals;
};

// One rendering of the day summary card; never stored.
struct DaySummaryData {
    static constexpr int kMaxMeals = 12;
    QString dateLabel;
    qint64 calories = 0, protein = 0, carbs = 0, fat = 0;
    QList<DaySummaryMealGroup> groups;
    bool isRtl = false;
    QString calUnit;
    std::optional<QString> moreItemsLabel;

    int mealCount() const;
    // What the card draws: the groups with at most 12 meals in all, as maps
    // for the view, and the fixed chip labels and unit of the direction.
    QVariantMap toCardMap() const;
};

// The day's completed meals of each type, newest first, and the day's totals.
struct DaySummaryInput {
    QDate day;
    QMap<QString, QList<MealModel>> mealsByType;
    double calories = 0, protein = 0, carbs = 0, fat = 0;
};

// The preview sheet of the day summary and its share. The card's data are
// built again on every change of the log; the theme toggle affects only the
// card and starts from the app's theme when the sheet opens.
class DaySummaryPreviewSheet : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_NAMED_ELEMENT(DaySummaryPreviewState)
    // The day shown is `meals`' selected day; `theme` gives the starting look.
    Q_PROPERTY(MealsController *meals MEMBER m_meals REQUIRED)
    Q_PROPERTY(ThemeController *theme MEMBER m_theme REQUIRED)
    Q_PROPERTY(LanguageController *language MEMBER m_language REQUIRED)
    Q_PROPERTY(SettingsController *settings MEMBER m_settings REQUIRED)
    Q_PROPERTY(bool hasMeals READ hasMeals NOTIFY cardChanged)
    Q_PROPERTY(bool isDarkMode READ isDarkMode WRITE setDarkMode NOTIFY isDarkModeChanged)
    Q_PROPERTY(bool isSharing READ isSharing NOTIFY isSharingChanged)
    Q_PROPERTY(QVariantMap card READ card NOTIFY cardChanged)
    Q_PROPERTY(AppColorSet cardColors READ cardColors NOTIFY isDarkModeChanged)
public:
    static constexpr int kCaptureTimeoutMs = 15000;
    // How long the card's photos may take to load before the capture.
    static constexpr int kPreloadTimeoutMs = 5000;
    static constexpr std::chrono::milliseconds kImagePollMs{50};
    static constexpr const char *source = "qrc:/Nalvo/widgets/DaySummaryPreviewSheet.qml";
    static constexpr const char *filePrefix = "nelvo_day_summary_";

    explicit DaySummaryPreviewSheet(QObject *parent = nullptr);
    // Starts at once from the given controllers (any may be missing).
    DaySummaryPreviewSheet(MealsController *meals, ThemeController *theme, LanguageController *language,
                           SettingsController *settings, QObject *parent = nullptr);

    void classBegin() override {}
    void componentComplete() override { start(); }

    static DaySummaryData _buildSummaryData(const DaySummaryInput &input, bool isRtl, bool isRamadan);
    // "EEEE، d MMMM" in Arabic or English.
    static QString dateLabelOf(const QDate &day, bool isRtl);
    // The folder the day-summary images are written to before sharing.
    static QString temporaryDirectory();
    // Removes the day-summary images left in it, but `keep`.
    static void removeTemporaryImages(const QString &keep = QString());

    bool hasMeals() const { return m_hasMeals; }
    bool isDarkMode() const { return m_isDarkMode; }
    void setDarkMode(bool dark);
    bool isSharing() const { return m_isSharing; }
    QVariantMap card() const { return m_card; }
    AppColorSet cardColors() const { return AppTheme::colors(m_isDarkMode); }

    // Renders `card` and hands the PNG to the share sheet with `origin`.
    Q_INVOKABLE void share(QQuickItem *card, const QRectF &origin);
    QCoro::Task<bool> _captureAndShare(QPointer<QQuickItem> card, QRectF origin);
    // Waits, at most `limit`, until no image of `card` is loading.
    static QCoro::Task<void> _precacheThumbnails(QPointer<QQuickItem> card, std::chrono::milliseconds limit);

signals:
    void isDarkModeChanged();
    void isSharingChanged();
    void cardChanged();

private:
    void start();
    void rebuild();
    void setSharing(bool on);
    QPointer<MealsController> m_meals;
    QPointer<ThemeController> m_theme;
    QPointer<LanguageController> m_language;
    QPointer<SettingsController> m_settings;
    bool m_hasMeals = false;
    bool m_isDarkMode = false;
    bool m_isSharing = false;
    QVariantMap m_card;
};
