/*
 * Serves the reset page reached from the mail link. Both GET and POST first verify the code with
 * the accounts; GET then shows the form and POST confirms the new password. Every answer is a full
 * HTML page built by page(). A bad or expired code gets a readable 400 page, a weak password gets
 * the form again with the reason, and any other account error propagates out of the handler. The
 * route is added only when the server has accounts, and the page's absolute address is handed to
 * them each time the server starts listening.
 */
#include "backend/PasswordResetPage.h"

#include "backend/BackendServer.h"
#include "cloud/Auth.h"

#include <QPointer>

namespace {

BackendReply page(int status, const QString &body)
{
    const QString html = QStringLiteral(
        "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
        "<meta name=\"referrer\" content=\"no-referrer\"><title>Nelvo: reset your password</title>"
        "<style>body{font-family:sans-serif;max-width:24em;margin:3em auto;padding:0 1em}"
        "input,button{font-size:1em;padding:.5em;margin:.3em 0;width:100%;box-sizing:border-box}</style>"
        "</head><body><h1>Reset your password</h1>%1</body></html>")
                             .arg(body);
    return {status, html.toUtf8(), "text/html; charset=utf-8"};
}

// The text is HTML-escaped here, so callers pass it raw, email and error messages included.
QString paragraph(const QString &text) { return QStringLiteral("<p>%1</p>").arg(text.toHtmlEscaped()); }

BackendReply form(const QString &code, const QString &email, const QString &problem = {})
{
    // Status 400 when a problem is shown, else 200; the first arg call fills %1 and %2, and the
    // second fills %3 with the minimum length the input asks for.
    return page(problem.isEmpty() ? 200 : 400,
                (problem.isEmpty() ? QString() : paragraph(problem)) +
                    paragraph(QStringLiteral("Choose a new password for %1.").arg(email)) +
                    QStringLiteral("<form method=\"post\" action=\"%1\">"
                                   "<input type=\"hidden\" name=\"code\" value=\"%2\">"
                                   "<label>New password<input type=\"password\" name=\"password\" minlength=\"%3\" "
                                   "autocomplete=\"new-password\" required></label>"
                                   "<button type=\"submit\">Set the password</button></form>")
                        .arg(QString::fromLatin1(passwordResetPath), code.toHtmlEscaped())
                        .arg(cloud::Auth::MinPasswordLength));
}

// The code's own failures are the user's to read; anything else is not.
BackendReply refused(const cloud::AuthError &e)
{
    const bool codeFault = e.code() == QLatin1String("invalid-action-code") ||
                           e.code() == QLatin1String("expired-action-code");
    // Any other code is rethrown as the current exception, so this may only be called while a
    // catch handler is active.
    if (!codeFault) throw;
    return page(400, paragraph(e.message() + QStringLiteral(" Ask for a new mail in Nelvo.")));
}

QCoro::Task<BackendReply> handle(QPointer<cloud::Auth> accounts, BackendPageRequest request)
{
    // A POST takes the code from its form body, a GET from the query string.
    const QString code = (request.post ? request.form : request.query)
                             .queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
    if (!accounts) co_return page(503, paragraph(QStringLiteral("Nelvo's accounts are not available.")));
    QString email;
    try {
        // The code is checked on every request, so a GET never shows a form for a dead code and a
        // POST never reaches the confirm step with one.
        email = accounts->verifyPasswordResetCode(code);
    } catch (const cloud::AuthError &e) {
        co_return refused(e);
    }
    if (!request.post) co_return form(code, email);

    const QString password = request.form.queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded);
    try {
        auto confirmPasswordReset = accounts->confirmPasswordReset(code, password);
        co_await confirmPasswordReset;
    } catch (const cloud::AuthError &e) {
        if (e.code() == QLatin1String("weak-password")) co_return form(code, email, e.message());
        co_return refused(e);
    }
    co_return page(200, paragraph(QStringLiteral("Your password was changed. Sign in to Nelvo with the new one.")));
}

} // namespace

void addPasswordResetPage(BackendServer &server)
{
    QPointer<cloud::Auth> accounts(server.accounts());
    if (!accounts) return;
    server.addPageRoute(QString::fromLatin1(passwordResetPath), [accounts](BackendPageRequest request) {
        return handle(accounts, std::move(request));
    });
    QObject::connect(&server, &BackendServer::listening, accounts, [accounts](const QUrl &base) {
        if (accounts) accounts->setPasswordResetPage(base.resolved(QUrl(QString::fromLatin1(passwordResetPath))));
    });
}
