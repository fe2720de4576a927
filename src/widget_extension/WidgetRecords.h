#pragma once

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class AppGroupStore;

// The data records of the five widgets, rebuilt from the shared store for
// every request, with the values their views derive from them. Each ends with
// isArabic, which alone decides the language and the direction.

struct NalvoData {
    Q_GADGET
    QML_VALUE_TYPE(nalvoData)
    Q_PROPERTY(qint64 consumed MEMBER consumed)
    Q_PROPERTY(qint64 goal MEMBER goal)
    Q_PROPERTY(qint64 protein MEMBER protein)
    Q_PROPERTY(qint64 carbs MEMBER carbs)
    Q_PROPERTY(qint64 fat MEMBER fat)
    Q_PROPERTY(qint64 proteinGoal MEMBER proteinGoal)
    Q_PROPERTY(qint64 carbsGoal MEMBER carbsGoal)
    Q_PROPERTY(qint64 fatGoal MEMBER fatGoal)
    Q_PROPERTY(qint64 streak MEMBER streak)
    Q_PROPERTY(bool isArabic MEMBER isArabic)
    Q_PROPERTY(bool over READ over)
    Q_PROPERTY(double progress READ progress)
    Q_PROPERTY(QString differenceText READ differenceText)
    Q_PROPERTY(QString leftDigits READ leftDigits)
    Q_PROPERTY(QString statusText READ statusText)
    Q_PROPERTY(QString inlineText READ inlineText)
    Q_PROPERTY(QString macroLine READ macroLine)
    Q_PROPERTY(QVariantList macros READ macros)
public:
    qint64 consumed = 0;
    qint64 goal = 2000;
    qint64 protein = 0;
    qint64 carbs = 0;
    qint64 fat = 0;
    qint64 proteinGoal = 150;
    qint64 carbsGoal = 200;
    qint64 fatGoal = 65;
    qint64 steps = 0;
    qint64 stepsGoal = 10000;
    qint64 streak = 0;
    bool isArabic = true;

    bool over() const { return consumed > goal; }
    qint64 difference() const;
    qint64 left() const;
    double progress() const;
    QString differenceText() const;
    QString leftDigits() const { return QString::number(left()); }
    QString statusText() const;
    QString inlineText() const;
    QString macroLine() const;

    // Protein, carbs and fat: {key, label, value, rest, fraction}, rest being
    // the part of the figures beside the value ("/150g", or "150g/" in Arabic).
    QVariantList macros() const;
    QString macroLabel(const QString &macro) const;
    static double macroFraction(qint64 value, qint64 goal);
    // The figures as one text, in the order the language reads them (96/150g; 150g/96).
    static QString macroFigures(qint64 value, qint64 goal, bool isArabic);

    static NalvoData sample();
    static NalvoData load(const AppGroupStore *store);
};

struct WorkoutData {
    Q_GADGET
    QML_VALUE_TYPE(workoutData)
    Q_PROPERTY(QString type MEMBER type)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(qint64 exerciseCount MEMBER exerciseCount)
    Q_PROPERTY(bool isArabic MEMBER isArabic)
    Q_PROPERTY(int state READ state)
    Q_PROPERTY(bool isWorkout READ isWorkout)
    Q_PROPERTY(QString iconName READ iconName)
    Q_PROPERTY(bool accented READ accented)
    Q_PROPERTY(QString topText READ topText)
    Q_PROPERTY(QString titleText READ titleText)
    Q_PROPERTY(QString lineText READ lineText)
    Q_PROPERTY(QString pillText READ pillText)
    Q_PROPERTY(QString arrowIcon READ arrowIcon)
public:
    enum State { Rest, NoPlan, Cardio, Workout };
    Q_ENUM(State)

    QString type = QStringLiteral("none");
    QString title;
    qint64 exerciseCount = 0;
    bool isArabic = true;

    int state() const;
    bool isWorkout() const { return state() == Cardio || state() == Workout; }
    QString iconName() const;
    bool accented() const { return isWorkout(); } // the workout accent, else the secondary text colour
    QString topText() const;
    QString titleText() const;
    // Rest and no-plan: their line; a workout: the count line, empty for no exercises.
    QString lineText() const;
    QString pillText() const;
    QString arrowIcon() const;

    static WorkoutData sample();
    static WorkoutData load(const AppGroupStore *store);
};

struct WaterData {
    Q_GADGET
    QML_VALUE_TYPE(waterData)
    Q_PROPERTY(qint64 consumed MEMBER consumed)
    Q_PROPERTY(qint64 goal MEMBER goal)
    Q_PROPERTY(bool isArabic MEMBER isArabic)
    Q_PROPERTY(double progress READ progress)
    Q_PROPERTY(QString percentText READ percentText)
    Q_PROPERTY(QString amountText READ amountText)
    Q_PROPERTY(QString goalText READ goalText)
    Q_PROPERTY(QString headerText READ headerText)
public:
    qint64 consumed = 0;
    qint64 goal = 2500;
    bool isArabic = true;

    double progress() const;
    QString percentText() const;
    QString amountText() const;
    QString goalText() const;
    QString headerText() const;

    static WaterData sample();
    // The total counts only when it belongs to the day of now.
    static WaterData load(const AppGroupStore *store, const QDateTime &now);
};

struct QuickLogData {
    Q_GADGET
    QML_VALUE_TYPE(quickLogData)
    Q_PROPERTY(bool isArabic MEMBER isArabic)
    Q_PROPERTY(QString headerText READ headerText)
    Q_PROPERTY(QVariantList tiles READ tiles)
public:
    bool isArabic = true;

    QString headerText() const;
    // The tiles from the leading edge: {icon, label, method, link}.
    QVariantList tiles() const;
    static QString link(const QString &method);

    static QuickLogData sample();
    static QuickLogData load(const AppGroupStore *store);
};

struct FriendData {
    Q_GADGET
    QML_VALUE_TYPE(friendData)
    Q_PROPERTY(QVariant photo READ photo) // the image, as the view's painter takes it
    Q_PROPERTY(bool hasImage READ hasImage)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString meal MEMBER meal)
    Q_PROPERTY(qint64 timeMs MEMBER timeMs)
    Q_PROPERTY(bool isArabic MEMBER isArabic)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(QString emptyText READ emptyText)
public:
    QImage image;
    QString name;
    QString meal;
    qint64 timeMs = 0;
    bool isArabic = true;
    QString subtitle; // the meal and the age as of the moment the entry was built

    bool hasImage() const { return !image.isNull(); }
    QVariant photo() const { return QVariant(image); }
    QString emptyText() const;
    static QString subtitleFor(const QString &meal, qint64 timeMs, bool isArabic, const QDateTime &now);

    static FriendData sample();
    static FriendData load(const AppGroupStore *store, const QDateTime &now);
    // Strict standard Base64 (no line breaks, no other characters), then any image format.
    static QImage decodeImage(const QString &base64);
};
