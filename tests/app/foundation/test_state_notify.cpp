#include "support/RoadKit.h"

#include "facility/PendingWork.h"

#include <QFile>
#include <QJSValue>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlApplicationEngine>
#include <QRegularExpression>
#include <QtTest>

// Every State of the module that gets its controllers as required properties,
// made as QML makes it: created first, its controllers set afterwards, then
// completed. A view binds to a State's properties as soon as it is made, so a
// value that changes when the controllers arrive (or later) without its
// notify signal leaves the view showing the first, wrong value.
namespace {

// Types are enumerated from the module's generated type description, so a
// new State is checked without touching this test.
struct QmlTypeInfo {
    QString prototype;
    QString exported; // the QML name, when the module exports it
    bool creatable = true;
    bool hasRequired = false;
};

QStringList statesWithRequiredProperties()
{
    QFile file(QStringLiteral(NALVO_QMLTYPES));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QHash<QString, QmlTypeInfo> types;
    QmlTypeInfo current;
    QString name;
    auto flush = [&] {
        if (!name.isEmpty()) types.insert(name, current);
        current = {};
        name.clear();
    };
    static const QRegularExpression field(QStringLiteral("^\\s*(\\w+):\\s*(.*)$"));
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line == QLatin1String("    Component {")) {
            flush();
            continue;
        }
        // A property on one line: `Property { name: "user"; ...; isRequired: true }`.
        if (line.contains(QLatin1String("isRequired: true"))) current.hasRequired = true;
        const auto m = field.match(line);
        if (!m.hasMatch()) continue;
        const QString key = m.captured(1);
        QString value = m.captured(2);
        if (key == QLatin1String("name") && line.startsWith(QLatin1String("        name:")))
            name = value.remove(QLatin1Char('"'));
        else if (key == QLatin1String("prototype"))
            current.prototype = value.remove(QLatin1Char('"'));
        else if (key == QLatin1String("exports")) {
            static const QRegularExpression qmlName(QStringLiteral("\"Nalvo/(\\w+) "));
            current.exported = qmlName.match(value).captured(1);
        }
        else if ((key == QLatin1String("isCreatable") && value == QLatin1String("false"))
                 || (key == QLatin1String("isSingleton") && value == QLatin1String("true")))
            current.creatable = false;
    }
    flush();
    QStringList out;
    for (auto it = types.cbegin(); it != types.cend(); ++it) {
        if (it->exported.isEmpty() || !it->creatable) continue;
        bool required = false;
        for (QString t = it.key(); !t.isEmpty() && types.contains(t); t = types.value(t).prototype)
            required = required || types.value(t).hasRequired;
        if (required) out.append(it->exported);
    }
    out.sort();
    return out;
}

// A property's value as comparable: lists and maps by their items, a value
// type without equality (a gadget) by its properties, a script value as data.
QVariant comparable(const QVariant &v)
{
    if (!v.isValid()) return v;
    if (v.typeId() == QMetaType::QVariantList) {
        QVariantList out;
        for (const QVariant &item : v.toList()) out.append(comparable(item));
        return out;
    }
    if (v.typeId() == QMetaType::QVariantMap) {
        QVariantMap out = v.toMap();
        for (auto it = out.begin(); it != out.end(); ++it) *it = comparable(*it);
        return out;
    }
    if (v.metaType() == QMetaType::fromType<QJSValue>()) return comparable(v.value<QJSValue>().toVariant());
    if (v.metaType().isEqualityComparable()) return v;
    if (const QMetaObject *gadget = v.metaType().metaObject(); gadget && (v.metaType().flags() & QMetaType::IsGadget)) {
        QVariantMap out;
        for (int i = 0; i < gadget->propertyCount(); ++i) {
            const QMetaProperty p = gadget->property(i);
            out.insert(QString::fromLatin1(p.name()), comparable(p.readOnGadget(v.constData())));
        }
        return out;
    }
    return v.toString();
}

QVariant readOf(QObject *o, const QMetaProperty &p) { return comparable(p.read(o)); }

} // namespace

// What a view bound to every property of a State shows: each value as read
// when the view was made, read again only when its notify signal comes.
class BoundView : public QObject {
    Q_OBJECT
public:
    BoundView(QObject *state, const QList<QMetaProperty> &properties) : m_state(state), m_properties(properties)
    {
        const QMetaMethod refresh = metaObject()->method(metaObject()->indexOfSlot("refresh()"));
        QSet<int> connected;
        for (const QMetaProperty &p : properties) {
            shown.append(readOf(state, p));
            if (p.hasNotifySignal() && !connected.contains(p.notifySignalIndex())) {
                connected.insert(p.notifySignalIndex());
                connect(state, p.notifySignal(), this, refresh);
            }
        }
    }
    QList<QVariant> shown;

public slots:
    void refresh()
    {
        for (int i = 0; i < m_properties.size(); ++i)
            if (m_properties[i].notifySignalIndex() == senderSignalIndex()) shown[i] = readOf(m_state, m_properties[i]);
    }

private:
    QObject *m_state;
    QList<QMetaProperty> m_properties;
};

class TestStateNotify : public QObject {
    Q_OBJECT
    RoadKit kit;

private slots:
    void cleanup() { kit.stop(); }

    // Made as QML makes them, with a signed-in user's data loaded: after the
    // controllers have arrived and what they started has answered, a view
    // made with the State shows what the State says.
    void valuesAnnounceTheirControllers_data()
    {
        QTest::addColumn<QString>("scenario");
        // A coach and chats; meals, a plan and a chat's cards; friends; a
        // weight history; a week of workouts.
        for (const char *s : {"coach-home-morning.json", "chat-cards.json", "friends-social.json", "analytics-trends.json",
                              "plans-week.json"})
            QTest::newRow(s) << QString::fromLatin1(s);
    }
    void valuesAnnounceTheirControllers()
    {
        QFETCH(QString, scenario);
        const QStringList types = statesWithRequiredProperties();
        QVERIFY2(types.size() > 20, NALVO_QMLTYPES);
        QVERIFY(types.contains(QStringLiteral("WorkoutTeaserState")));

        QJsonObject setup = RoadKit::scenario(scenario);
        setup.remove(QStringLiteral("route"));
        QVERIFY(kit.startHome(setup));
        QQmlEngine *engine = kit.runtime()->engine();

        QStringList faults;
        for (const QString &type : types) {
            QQmlComponent component(engine);
            component.setData("import Nalvo\n" + type.toUtf8() + " {}\n",
                              QUrl(QStringLiteral("qrc:/statenotify/") + type + ".qml"));
            QObject *state = component.beginCreate(engine->rootContext());
            QVERIFY2(state, qPrintable(type + ": " + component.errorString()));

            // The controllers, as the QML singletons of their type names.
            const QMetaObject *meta = state->metaObject();
            QList<QMetaProperty> read;
            QVariantMap controllers;
            for (int i = 0; i < meta->propertyCount(); ++i) {
                const QMetaProperty p = meta->property(i);
                if (!p.isRequired()) {
                    if (p.isReadable()) read.append(p);
                    continue;
                }
                QString typeName = QString::fromLatin1(p.metaType().name());
                typeName.remove(QLatin1Char('*'));
                const int id = qmlTypeId("Nalvo", 1, 0, qPrintable(typeName));
                QObject *controller = id >= 0 ? engine->singletonInstance<QObject *>(id) : nullptr;
                QVERIFY2(controller, qPrintable(type + "." + p.name() + ": no singleton " + typeName));
                controllers.insert(QString::fromLatin1(p.name()), QVariant::fromValue(controller));
            }

            // The view reads before the controllers arrive.
            BoundView view(state, read);
            component.setInitialProperties(state, controllers);
            component.completeCreate();
            QVERIFY2(!component.isError(), qPrintable(type + ": " + component.errorString()));
            QCoreApplication::processEvents();
            kit.waitUntil([] { return PendingWork::idle(); }, 5000);

            for (int i = 0; i < read.size(); ++i) {
                const QVariant now = readOf(state, read[i]);
                if (now != view.shown[i])
                    faults.append(QStringLiteral("%1.%2 is %3 but a view shows %4: %5 was not emitted")
                                      .arg(type, QString::fromLatin1(read[i].name()), QDebug::toString(now),
                                           QDebug::toString(view.shown[i]),
                                           read[i].hasNotifySignal() ? QString::fromLatin1(read[i].notifySignal().name())
                                                                     : QStringLiteral("no notify signal (CONSTANT)")));
            }
            delete state;
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("\n") + faults.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestStateNotify)
#include "test_state_notify.moc"
