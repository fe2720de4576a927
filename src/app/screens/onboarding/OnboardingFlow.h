#pragma once

#include "controllers/UserController.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <QUrl>
#include <QVariantMap>

class Navigator;
class QJSEngine;
class QQmlEngine;

// The questionnaire's moves (QML singleton "Onb"). A question page keeps its
// choice while it is shown; its button stores each answer with
// UserController::updateField, started without waiting (a failed write
// never stops the flow), reports the step, and opens the next page.
class OnboardingFlow : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Onb)
    QML_SINGLETON
public:
    static OnboardingFlow *instance();
    static OnboardingFlow *create(QQmlEngine *, QJSEngine *);
    // The profile the answers are written to; none: answers are not stored.
    void setUser(UserController *user) { m_user = user; }
    // Every page as the route "/onb/<Type>".
    static void registerRoutes(Navigator *nav);
    static const QStringList &pageTypes();

    // Pushes the page `type`; onbOff takes the place of the page on top.
    Q_INVOKABLE int onbTo(const QString &type, const QVariantMap &props = {});
    Q_INVOKABLE int onbOff(const QString &type, const QVariantMap &props = {});

    // The question pages' buttons, each with the answer in its stored type.
    Q_INVOKABLE void saveGender(const QString &key);
    Q_INVOKABLE void saveActivityLevel(const QString &value);
    Q_INVOKABLE void saveTrackingExperience(const QString &shownText);
    Q_INVOKABLE void saveHeightWeight(int heightCm, int weightKg);
    // Hands on the profile's current weight, or `enteredWeightKg` (the
    // height page's) while the profile holds none.
    Q_INVOKABLE void saveBirthDate(int year, int month, int day, int enteredWeightKg);
    Q_INVOKABLE void saveTargetWeight(int currentWeightKg, int targetWeightKg);
    Q_INVOKABLE void saveWeeklyChange(int currentWeightKg, int targetWeightKg, double speed);
    Q_INVOKABLE void saveDiet(const QString &value);
    Q_INVOKABLE void saveGoal(const QString &value);
    // The goal page's button: the coach pages when they exist.
    Q_INVOKABLE void leaveGoalPage();
    Q_INVOKABLE void saveWorkoutPrefs(const QString &place, const QString &split, const QString &level,
                                      const QStringList &equipment, bool bodyweightOnly);

    // The profile's goal ("" without a profile) and the key of its text in a
    // family ("onboarding.pledge_" …).
    Q_INVOKABLE QString profileGoal() const;
    Q_INVOKABLE QString goalKey(const QString &family, const QString &goal) const;

    // Pure rules for the views.
    Q_INVOKABLE double rulerOffset(int weight, double maxOffset) const;
    Q_INVOKABLE int rulerWeight(double offset) const; // -1 beyond the ends
    Q_INVOKABLE double roundSpeed(double value) const;
    Q_INVOKABLE QString speedVerdict(bool losing, double speed) const;
    Q_INVOKABLE QVariantList birthYears() const;
    Q_INVOKABLE bool isEnglish() const;
    // An app picture ("pics/…") as a URL; empty when the package has none,
    // so that views show their fallback without a load error.
    Q_INVOKABLE QUrl asset(const QString &path) const;

private:
    // Not default-constructible from outside: QML then takes instance() through create().
    explicit OnboardingFlow(QObject *parent = nullptr) : QObject(parent) {}
    QPointer<UserController> m_user;
    void write(const QString &field, const QVariant &value);
    void report(const QString &step, const QVariant &value);
    // The save rule of a one-answer page: report, start the write, move on.
    void saveAndOpen(const QString &field, const QVariant &value, const QString &next, const QVariantMap &props = {});
};
