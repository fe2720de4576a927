#pragma once

#include "controllers/LanguageController.h"
#include "controllers/SettingsController.h"
#include "controllers/WorkoutPlansController.h"
#include "models/ExerciseModel.h"
#include "utils/KeyedMapModel.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// Choosing exercises from the live catalogue: search, three filters, a card
// per exercise, a preview, and in multi-select mode a selection confirmed
// at once. Swapping an exercise hides it and ranks the rest by likeness.
class ExercisePickerScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(WorkoutPlansController *plans READ plans WRITE setPlans REQUIRED)
    Q_PROPERTY(LanguageController *language READ language WRITE setLanguage REQUIRED)
    Q_PROPERTY(SettingsController *settings READ settings WRITE setSettings REQUIRED)
    Q_PROPERTY(QString titleKey MEMBER m_titleKey NOTIFY argumentsChanged)
    Q_PROPERTY(bool multiSelect MEMBER m_multiSelect NOTIFY argumentsChanged)
    Q_PROPERTY(QStringList alreadyAddedIds MEMBER m_alreadyAddedIds NOTIFY argumentsChanged)
    Q_PROPERTY(QStringList relatedMuscles MEMBER m_relatedMuscles NOTIFY argumentsChanged)
    Q_PROPERTY(QString relatedLabel MEMBER m_relatedLabel NOTIFY argumentsChanged)
    Q_PROPERTY(QVariant replacing READ replacingValue WRITE setReplacing NOTIFY argumentsChanged)
    Q_PROPERTY(int routeId MEMBER m_routeId)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
    Q_PROPERTY(bool bodyweightOnly READ bodyweightOnly NOTIFY changed)
    Q_PROPERTY(bool related READ related NOTIFY changed)
    Q_PROPERTY(bool hasMuscle READ hasMuscle NOTIFY changed)
    Q_PROPERTY(QString muscleChipLabel READ muscleChipLabel NOTIFY changed)
    Q_PROPERTY(QVariantList muscleOptions READ muscleOptions NOTIFY changed)
    Q_PROPERTY(bool showFocusChip READ showFocusChip NOTIFY argumentsChanged)
    Q_PROPERTY(KeyedMapModel *results READ results CONSTANT)
    Q_PROPERTY(int resultCount READ resultCount NOTIFY changed)
    Q_PROPERTY(int selectionCount READ selectionCount NOTIFY changed)
public:
    // The filters of one moment.
    struct Filter {
        QString query;
        std::optional<QString> muscle;
        bool bodyweightOnly = false;
        bool related = false;
        QStringList relatedMuscles;
        std::optional<ExerciseModel> replacing;
    };
    // "front_delts" → "Front Delts".
    static QString formatMuscle(const QString &key);
    // Likeness to the replaced exercise, 280 at most.
    static int score(const ExerciseModel &candidate, const ExerciseModel &replacing);
    // The exercises the filter keeps, in the order the list shows them.
    static QList<ExerciseModel> filtered(const QList<ExerciseModel> &catalog, const Filter &filter, bool english);
    // Primary-muscle keys with their labels, the first exercise of a key
    // naming it, sorted by label.
    static QList<QPair<QString, QString>> muscleOptionsOf(const QList<ExerciseModel> &catalog, bool english);
    // The selected ids still in the catalogue, in selection order.
    static QList<ExerciseModel> confirmedSelection(const QStringList &selectedIds, const QList<ExerciseModel> &catalog);

    // What a caller passes; `replacing` present means swap mode.
    struct Options {
        QString titleKey;
        bool multiSelect = false;
        QStringList alreadyAddedIds;
        QStringList relatedMuscles;
        QString relatedLabel;
        std::optional<ExerciseModel> replacing;
    };
    // Pushes the picker and waits: the chosen exercises (one in
    // single-select mode), empty when the user went back.
    static QCoro::Task<QList<ExerciseModel>> pick(Options options);

    explicit ExercisePickerScreenState(QObject *parent = nullptr);

    WorkoutPlansController *plans() const { return m_plans; }
    void setPlans(WorkoutPlansController *plans);
    LanguageController *language() const { return m_language; }
    void setLanguage(LanguageController *language);
    SettingsController *settings() const { return m_settings; }
    void setSettings(SettingsController *settings);

    void classBegin() override {}
    void componentComplete() override;

    QVariant replacingValue() const { return m_replacing ? QVariant::fromValue(*m_replacing) : QVariant(); }
    // An ExerciseModel, or the id (or slug) of a catalogue exercise.
    void setReplacing(const QVariant &value);
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    bool bodyweightOnly() const { return m_bodyweightOnly; }
    bool related() const { return m_related; }
    bool hasMuscle() const { return m_muscle.has_value(); }
    QString muscleChipLabel() const;
    QVariantList muscleOptions() const;
    bool showFocusChip() const { return !m_relatedMuscles.isEmpty() && !m_relatedLabel.isEmpty(); }
    KeyedMapModel *results() const { return m_results; }
    int resultCount() const { return m_results->rowCount(); }
    const QStringList &selectedIds() const { return m_selectedIds; }
    int selectionCount() const { return int(m_selectedIds.size()); }
    Filter filter() const;

    Q_INVOKABLE void clearQuery() { setQuery(QString()); }
    Q_INVOKABLE void toggleRelated();
    Q_INVOKABLE void toggleBodyweight();
    // "" for all muscles.
    Q_INVOKABLE void setMuscle(const QString &key);
    Q_INVOKABLE void openMuscleSheet();
    Q_INVOKABLE void toggle(const QString &id);
    Q_INVOKABLE void clearSelection();
    Q_INVOKABLE void confirmSelection();
    // Single-select: closes the picker with this exercise.
    Q_INVOKABLE void choose(const QString &id);
    Q_INVOKABLE void openPreview(const QString &id);
    // The muscle sheet's and the preview's answers.
    void muscleChosen(const QVariant &result);
    void previewAction(const QString &id);

signals:
    void argumentsChanged();
    void changed();

private:
    void rebuild();
    std::optional<ExerciseModel> byId(const QString &id) const;
    QString muscleLabel(const QString &key) const;
    void finish(const QVariant &result);

    QPointer<WorkoutPlansController> m_plans;
    QPointer<LanguageController> m_language;
    QPointer<SettingsController> m_settings;
    QString m_titleKey;
    bool m_multiSelect = false;
    QStringList m_alreadyAddedIds;
    QStringList m_relatedMuscles;
    QString m_relatedLabel;
    std::optional<ExerciseModel> m_replacing;
    QString m_replacingId;
    int m_routeId = 0;
    bool m_complete = false;

    QString m_query;
    std::optional<QString> m_muscle;
    bool m_bodyweightOnly = false;
    bool m_related = false;
    QStringList m_selectedIds;
    QList<QPair<QString, QString>> m_muscleOptions;
    KeyedMapModel *m_results;
};
