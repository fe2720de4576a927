#include "StartRefusalState.h"

#include "store/KeyValueStore.h"
#include "translations/AppTranslations.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

StartRefusalState::StartRefusalState(Kind kind, QString message, const QString &dataDir, QObject *parent)
    : QObject(parent), m_message(std::move(message))
{
    // Read only: a refused folder is left as it was, and an unreadable
    // store reads as empty.
    const KeyValueStore light(QDir(dataDir).filePath(QStringLiteral("light_store.json")));
    const bool english = light.value(QStringLiteral("language_code")).toString() == QLatin1String("en_US");
    const QLocale locale = english ? QLocale(QLocale::English, QLocale::UnitedStates) : QLocale(QLocale::Arabic, QLocale::SaudiArabia);
    m_rightToLeft = !english;
    m_dark = light.value(QStringLiteral("is_dark_mode")).toBool();
    static const char *const leads[] = {"common.start_refused_folder", "common.start_refused_lock",
                                        "common.start_refused_files"};
    m_title = AppTranslations::lookup(QStringLiteral("common.start_refused_title"), locale);
    m_lead = AppTranslations::lookup(QString::fromLatin1(leads[kind]), locale);
    m_closeText = AppTranslations::lookup(QStringLiteral("common.close"), locale);
}

bool StartRefusalState::wanted(bool screenshot)
{
    const QString platform = QGuiApplication::platformName();
    return !screenshot && platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

QQuickWindow *StartRefusalState::show(Kind kind, const QString &message, const QString &dataDir)
{
    // An engine of its own: the app's may be half made, or not made at all.
    auto *engine = new QQmlEngine;
    engine->addImportPath(QStringLiteral("qrc:/"));
    auto *state = new StartRefusalState(kind, message, dataDir, engine);
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/Nalvo/StartRefusal.qml")));
    auto *window = qobject_cast<QQuickWindow *>(
        component.createWithInitialProperties({{QStringLiteral("refusal"), QVariant::fromValue(state)}}));
    if (!window) {
        qWarning().noquote() << "The refusal window could not be made:" << component.errorString();
        delete engine;
        return nullptr;
    }
    static_cast<QObject *>(window)->setParent(engine); // goes with the engine
    QObject::connect(window, &QWindow::visibleChanged, engine, [engine](bool visible) {
        if (!visible) engine->deleteLater();
    });
    window->show();
    return window;
}
