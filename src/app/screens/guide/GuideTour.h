#pragma once

#include "controllers/AssistantController.h"
#include "controllers/LanguageController.h"
#include "controllers/NavigationController.h"
#include "controllers/UserController.h"
#include "models/Assistant.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QRectF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class GlobalKey;

// Lays the spotlight tour over the whole app, on the root navigator's
// overlay; nothing when the navigator is not mounted yet.
void startGuideTour();

struct TourStep {
    enum Focus { Tab, Fab, HomeSubtab, Finale };
    Focus focus;
    int index;
    QString captionKey;
};

// A step's cut-out in scene coordinates.
struct TourSpot {
    QRectF rect;
    bool round = false;
    bool operator==(const TourSpot &) const = default;
};

// The tour layer's state: the step, what it points at, where the caption goes.
class GuideTourState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(NavigationController *navigation MEMBER m_navigation REQUIRED)
    Q_PROPERTY(LanguageController *language MEMBER m_language NOTIFY wiringChanged REQUIRED)
    Q_PROPERTY(UserController *user MEMBER m_user NOTIFY wiringChanged REQUIRED)
    Q_PROPERTY(int entryId READ entryId WRITE setEntryId NOTIFY entryIdChanged)
    Q_PROPERTY(qreal layerHeight READ layerHeight WRITE setLayerHeight NOTIFY spotChanged)
    Q_PROPERTY(int step READ step NOTIFY stepChanged)
    Q_PROPERTY(int stepCount READ stepCount CONSTANT)
    Q_PROPERTY(bool isFinale READ isFinale NOTIFY stepChanged)
    Q_PROPERTY(bool hasBack READ hasBack NOTIFY stepChanged)
    Q_PROPERTY(QString caption READ caption NOTIFY stepChanged)
    Q_PROPERTY(bool hasSpot READ hasSpot NOTIFY spotChanged)
    Q_PROPERTY(QRectF spotRect READ spotRect NOTIFY spotChanged)
    Q_PROPERTY(bool spotRound READ spotRound NOTIFY spotChanged)
    Q_PROPERTY(bool captionAtTop READ captionAtTop NOTIFY spotChanged)
    Q_PROPERTY(AssistantController *assistants READ assistants WRITE setAssistants NOTIFY wiringChanged REQUIRED)
    Q_PROPERTY(QVariant coach READ coach NOTIFY wiringChanged)
    Q_PROPERTY(QString coachName READ coachName NOTIFY wiringChanged)
    Q_PROPERTY(QString finaleGreeting READ finaleGreeting NOTIFY wiringChanged)
public:
    static const QList<TourStep> &steps();
    // The cut-out of a step given the rectangle of its target.
    static std::optional<TourSpot> spotFor(const TourStep &step, const std::optional<QRectF> &target, bool rtl);
    // The caption sits at the top when the spot's centre is below the middle.
    static bool captionAtTopFor(const std::optional<TourSpot> &spot, qreal layerHeight);
    // The key a step points at; none for the finale or a tab beyond the keys.
    static GlobalKey *keyFor(const TourStep &step, const NavigationController *navigation);
    // The scene rectangle of the view bound to a key; none when unbound or not laid out.
    static std::optional<QRectF> _rectFor(const GlobalKey *key);
    // The scrim as an SVG path: the whole layer and the cut-out (even-odd).
    static QString scrimPath(qreal width, qreal height, const TourSpot &spot);
    // A ring `d` outside the cut-out.
    static QString ringPath(const TourSpot &spot, qreal d);
    static QString finaleGreetingFor(const QString &firstWord);

    // In QML the tour starts once its controllers are set.
    explicit GuideTourState(QObject *parent = nullptr);
    // Built in C++: starts at once.
    GuideTourState(NavigationController *navigation, LanguageController *language, UserController *user,
                   AssistantController *assistants, QObject *parent = nullptr);

    void classBegin() override {}
    void componentComplete() override { begin(); }

    AssistantController *assistants() const { return m_assistants; }
    // The coach is read once, when the tour gets the catalogue.
    void setAssistants(AssistantController *assistants);

    int entryId() const { return m_entryId; }
    void setEntryId(int id);
    qreal layerHeight() const { return m_layerHeight; }
    void setLayerHeight(qreal h);
    int step() const { return m_step; }
    int stepCount() const { return steps().size(); }
    bool isFinale() const { return steps().at(m_step).focus == TourStep::Finale; }
    bool hasBack() const { return m_step > 0; }
    QString caption() const;
    bool hasSpot() const { return m_spot.has_value(); }
    QRectF spotRect() const { return m_spot ? m_spot->rect : QRectF(); }
    bool spotRound() const { return m_spot && m_spot->round; }
    bool captionAtTop() const { return captionAtTopFor(m_spot, m_layerHeight); }
    QVariant coach() const { return QVariant::fromValue(m_coach); }
    QString coachName() const;
    QString finaleGreeting() const;

    Q_INVOKABLE void next();
    Q_INVOKABLE void back();
    Q_INVOKABLE void finish(bool openGuide);
    Q_INVOKABLE QString scrim(qreal width, qreal height) const;
    Q_INVOKABLE QString ring(qreal d) const;
    // Measures the target again (after the frame that shows the switch).
    Q_INVOKABLE void measure();

signals:
    void wiringChanged();
    void entryIdChanged();
    void stepChanged();
    void spotChanged();
    void measureAfterNextFrame();

private:
    // Remembers the tab to go back to and shows the first step.
    void begin();
    void _applyStep(int i);
    bool isRtl() const { return m_language && m_language->isRTL(); }

    QPointer<NavigationController> m_navigation;
    QPointer<LanguageController> m_language;
    QPointer<UserController> m_user;
    QPointer<AssistantController> m_assistants;
    int m_entryId = 0;
    int m_step = 0;
    int m_savedTab = 0;
    int m_savedSubTab = 0;
    qreal m_layerHeight = 0;
    std::optional<TourSpot> m_spot;
    Assistant m_coach = currentAssistant(nullptr);
    bool m_finished = false;
};
