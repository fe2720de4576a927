#pragma once

#include <QFont>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <optional>

class LocationService;
class MealInputHandler;
class MealsController;
class NavigationController;
class UserController;

// The root view's logic: the entry gate, the life cycle and widget links.
class NelvoAppState : public QObject {
    Q_OBJECT
    Q_PROPERTY(Gate gate READ gate NOTIFY gateChanged)
    // What went wrong loading the profile, for the log and diagnostics only:
    // users read a plain sentence.
    Q_PROPERTY(QString gateError READ gateError NOTIFY gateChanged)
    Q_PROPERTY(QUrl gatePage READ gatePage NOTIFY gateChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    // Set by a gate page that makes itself a little between frames (the main
    // navigation) until it is whole: the root view keeps the page before it
    // on screen meanwhile. The root view clears it before it makes a page.
    Q_PROPERTY(bool gatePageMaking MEMBER m_gatePageMaking NOTIFY gatePageMakingChanged)
public:
    // What the home page shows. ProfileLoading and ProfileError belong to the
    // gate alone: profile writes (UserController's isLoading/errorMessage)
    // never take the app away from the user.
    enum Gate { Waiting, SignedOut, ProfileLoading, ProfileError, Welcome, Onboarding, Main };
    Q_ENUM(Gate)

    // What the gate and the links act on. The gate follows `user`; a link
    // waits for the log and the meal roads (`meals`, `input`).
    struct Controllers {
        UserController *user = nullptr;
        MealsController *meals = nullptr;
        MealInputHandler *input = nullptr;
        NavigationController *navigation = nullptr;
        LocationService *location = nullptr;
    };
    explicit NelvoAppState(const Controllers &controllers, QObject *parent = nullptr);

    Gate gate() const { return m_gate; }
    QString gateError() const { return m_gateError; }
    QUrl gatePage() const { return pageFor(m_gate); }
    // The page the home slot shows in each state.
    static QUrl pageFor(Gate gate);
    // The text styles a gate's page draws in its first frame, with the texts
    // it shows in each (in the current language), so that their fonts and
    // glyphs can be made before the page is.
    struct TextStyle {
        int pixelSize;
        QFont::Weight weight;
        QStringList texts;
    };
    static QList<TextStyle> textStylesFor(Gate gate);
    QString title() const { return QStringLiteral("نالفو"); }

    // Computes the gate from the sign-in state and the profile's observables.
    static Gate computeGate(bool authKnown, bool signedIn, bool profileLoaded, const QString &profileError,
                            bool hasProfile, bool isOnboarded);

    void start();             // the root view's state is created
    void onResumed();         // back in the foreground

    // Widget links.
    bool handleWidgetUri(const QUrl &uri);
    void afterReady(std::function<void()> action, int attempts = 0);
    bool isReady() const;

    // Screenshots: keep the gate in one state whatever happens.
    void holdGate(Gate gate);

    Q_INVOKABLE void retryProfile();
    Q_INVOKABLE void signOut();

signals:
    void gateChanged();
    void gatePageMakingChanged();

private:
    void recompute();
    void refreshLocation();
    void openMealLogging(const QString &method);

    Gate m_gate = Waiting;
    std::optional<Gate> m_heldGate;
    QString m_gateError;
    bool m_gatePageMaking = false;
    bool m_authKnown = false;
    bool m_signedIn = false;
    QPointer<UserController> m_user;
    QPointer<MealsController> m_meals;
    QPointer<MealInputHandler> m_input;
    QPointer<NavigationController> m_navigation;
    QPointer<LocationService> m_location;
};
