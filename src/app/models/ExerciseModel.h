/*
 * Declares the exercise catalogue entry as a copyable value exposed to QML, keeping each
 * language's text side by side for the accessors to choose from.
 */
#pragma once

#include "models/RecordReader.h"

#include <QObject>
#include <QString>
#include <QStringList>

// One entry of the exercise catalogue (`workouts`). Strict reader.
// Accessors take the UI language (`english`) and pick the other language's
// value when the chosen one is empty.
class ExerciseModel {
    // Q_GADGET exposes properties without making this a QObject, so the value can be copied and
    // compared with the defaulted equality below.
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString nameAr MEMBER nameAr)
    Q_PROPERTY(QString nameEn MEMBER nameEn)
    Q_PROPERTY(QString slug MEMBER slug)
    Q_PROPERTY(QString imgLink MEMBER imgLink)
    Q_PROPERTY(QString videoLink MEMBER videoLink)
    Q_PROPERTY(QString level MEMBER level)
    Q_PROPERTY(QString location MEMBER location)
    Q_PROPERTY(QString primaryPattern MEMBER primaryPattern)
    Q_PROPERTY(QString structure MEMBER structure)
    Q_PROPERTY(bool isBodyweightOnly MEMBER isBodyweightOnly)
    Q_PROPERTY(bool isTimeBased READ isTimeBased)
    Q_PROPERTY(QStringList muscles MEMBER muscles)
    Q_PROPERTY(QStringList equipment MEMBER equipment)
public:
    // The document id passed to fromFirestore, not a field read from the document.
    QString id;
    QStringList cuesAr;
    QStringList cuesEn;
    // Equipment ids; equipmentSummary only checks this list for emptiness and shows the label
    // lists instead.
    QStringList equipment;
    QStringList equipmentLabelsAr;
    QStringList equipmentLabelsEn;
    QString imgLink;
    // When true, equipmentSummary ignores the equipment list entirely.
    bool isBodyweightOnly = false;
    QString level;
    QString location;
    QStringList muscleLabelsAr;
    QStringList muscleLabelsEn;
    QStringList muscles;
    QString nameAr;
    QString nameEn;
    QString primaryMuscleAr;
    QString primaryMuscleEn;
    QString primaryPattern;
    QString shortDescriptionAr;
    QString shortDescriptionEn;
    QString slug;
    QStringList stepsAr;
    QStringList stepsEn;
    // Matches the reader's default, so a default-built model and one read without a structure
    // field agree on isTimeBased being false.
    QString structure = QStringLiteral("repetition_based");
    QString videoLink;

    static ExerciseModel fromFirestore(const QString &id, const QVariantMap &data);

    // The name in the UI language, or in English while the caller's
    // English-names preference is on.
    QString name(bool english, bool preferEnglishName) const;
    // Q_INVOKABLE so QML can call these with its own language flag.
    Q_INVOKABLE QString primaryMuscle(bool english) const;
    Q_INVOKABLE QStringList muscleLabels(bool english) const;
    Q_INVOKABLE QStringList equipmentLabels(bool english) const;
    Q_INVOKABLE QStringList cues(bool english) const;
    Q_INVOKABLE QStringList steps(bool english) const;
    Q_INVOKABLE QString shortDescription(bool english) const;
    // tr may be empty, in which case translation keys are returned untranslated.
    QString equipmentSummary(bool english, const Translate &tr) const;
    // Maps the three known level values through tr and returns any other value unchanged.
    QString levelAr(const Translate &tr) const;
    bool isTimeBased() const { return structure == QLatin1String("time_based"); }

    // Compares every field, the per-language lists included.
    bool operator==(const ExerciseModel &) const = default;
};
