/*
 * Puts together the loopback backend. A BackendRouter holds the routes and scripts, and a
 * BackendJobQueue holds deferred work. Once listen succeeds, a BackendGate reads connections,
 * passes heads to the router's admit and passes whole requests to its dispatch. The route, script
 * and job methods forward unchanged to the router and the queue, and a public location route is
 * added at construction.
 */
#include "backend/BackendServer.h"

#include "cloud/Database.h"
#include "facility/Config.h"
#include "http/RoutePaths.h"

// E.g. "a/b", "..", "__x__" and an id of 1501 UTF-8 bytes are refused; "__x" and "x__" are
// accepted, since only an id with the prefix and the suffix together is reserved.
bool isValidDocumentId(const QString &id)
{
    // A NUL ends the id early for whoever reads it as a C string.
    return !id.isEmpty() && !id.contains(QLatin1Char('/')) && !id.contains(QChar(0)) && id != QLatin1String(".")
           && id != QLatin1String("..") &&
           !(id.startsWith(QLatin1String("__")) && id.endsWith(QLatin1String("__"))) && id.toUtf8().size() <= 1500;
}

BackendServer::BackendServer(cloud::Auth *accounts, cloud::Database *db, QObject *parent)
    : QObject(parent), m_db(db), m_jobs(std::make_unique<BackendJobQueue>(db)),
      m_router(std::make_unique<BackendRouter>(accounts))
{
    // Config's ip_country value, with the current name as the fallback.
    m_countryName = Config::value(QStringLiteral("ip_country"), m_countryName);
    // The handler reads m_countryName at each request, so setCountryName takes effect at once.
    addPublicGetRoute(QString::fromLatin1(locationPath), [this](const QUrlQuery &) {
        return BackendReply::json({{QStringLiteral("countryName"), m_countryName}});
    });
}

BackendServer::~BackendServer() = default;

cloud::Auth *BackendServer::accounts() const { return m_router->accounts(); }

bool BackendServer::listen(quint16 port, QString *error)
{
    BackendRouter *router = m_router.get();
    // The gate is built aside and kept only once listening succeeds, so a failed listen leaves any
    // earlier gate and port in place.
    auto gate = std::make_unique<BackendGate>(
        m_limits, [router](const BackendRequestHead &head) { return router->admit(head); },
        [router](BackendIncoming in, QTcpSocket *socket) { router->dispatch(std::move(in), socket); });
    if (!gate->listen(QHostAddress::LocalHost, port)) {
        if (error)
            *error = QStringLiteral("Cannot listen on 127.0.0.1:%1").arg(port);
        return false;
    }
    m_gate = std::move(gate);
    emit listening(baseUrl());
    // Started without waiting: listen returns while the stored jobs are read and run.
    m_jobs->resumeJobs();
    return true;
}

quint16 BackendServer::port() const
{
    return m_gate ? m_gate->serverPort() : 0;
}

QUrl BackendServer::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port()));
}

void BackendServer::addJsonRoute(const QString &path, Handler handler, RouteOptions options)
{
    m_router->addJsonRoute(path, std::move(handler), std::move(options));
}

void BackendServer::addMultipartRoute(const QString &path, Handler handler, RouteOptions options)
{
    m_router->addMultipartRoute(path, std::move(handler), std::move(options));
}

void BackendServer::addStreamRoute(const QString &path, StreamHandler handler, RouteOptions options)
{
    m_router->addStreamRoute(path, std::move(handler), std::move(options));
}

void BackendServer::addPublicGetRoute(const QString &path, PublicHandler handler)
{
    m_router->addPublicGetRoute(path, std::move(handler));
}

void BackendServer::addPageRoute(const QString &path, PageHandler handler)
{
    m_router->addPageRoute(path, std::move(handler));
}

void BackendServer::setScript(const QString &path, const Script &script) { m_router->setScript(path, script); }
void BackendServer::clearScripts() { m_router->clearScripts(); }
int BackendServer::hits(const QString &path) const { return m_router->hits(path); }

void BackendServer::addJobKind(const QString &kind, JobHandler handler) { m_jobs->addJobKind(kind, std::move(handler)); }
cloud::DocumentReference BackendServer::jobRef(const QString &id) const { return m_jobs->jobRef(id); }
void BackendServer::scheduleJob(const QString &id, int delayMs) { m_jobs->scheduleJob(id, delayMs); }
