/*
 * Drives a forgotten-password reset end to end. The app starts signed out under RoadKit, and the
 * forgot-password sheet is filled in. The reset link is then read from the single .eml file in the
 * data folder's outbox. That link is fetched and posted with a plain QNetworkAccessManager,
 * outside the app's screens, and a second fetch must get 400. Last, the log-in sheet must refuse
 * the old password and accept the new one.
 */
#include "support/RoadKit.h"

#include <QDir>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QtTest>

// A forgotten password, end to end: the reset sheet sends the mail, the
// mail's link sets a new password, and the log-in sheet takes it.
class PasswordResetRoad : public QObject {
    Q_OBJECT
    RoadKit kit;
    QNetworkAccessManager http;


    // Sara's account and home, signed out.
    static QJsonObject signedOut()
    {
        QJsonObject home = RoadKit::scenario(QStringLiteral("home-day.json"));
        home.remove(QStringLiteral("signIn"));
        // Replacing in the serialized text reaches every "$uid", nested ones too; the replacement
        // is not rescanned, so the kept "$uid" prefix cannot loop.
        const QByteArray text = QJsonDocument(home).toJson().replace("$uid", "$uid:sara@example.com");
        return QJsonDocument::fromJson(text).object();
    }

    // The link of the one reset mail in the data folder's outbox.
    QUrl mailedLink() const
    {
        const QDir outbox(kit.dataDir() + QStringLiteral("/outbox"));
        const QStringList mails = outbox.entryList({QStringLiteral("*.eml")}, QDir::Files);
        // No mail or several both give an empty URL, which the caller's waitUntil treats as not
        // ready yet.
        if (mails.size() != 1) return {};
        QFile mail(outbox.filePath(mails.first()));
        if (!mail.open(QIODevice::ReadOnly)) return {};
        // Takes the first http or https URL in the raw mail and stops at whitespace.
        const auto match = QRegularExpression(QStringLiteral("https?://\\S+")).match(QString::fromUtf8(mail.readAll()));
        return match.hasMatch() ? QUrl(match.captured()) : QUrl();
    }

    // Status and body of a finished request.
    std::pair<int, QString> finish(QNetworkReply *reply)
    {
        QSignalSpy done(reply, &QNetworkReply::finished);
        // A reply that has already finished will not emit finished again, so it skips the wait. A
        // 10-second timeout gives status 0 and an empty body, which fails the caller's compare.
        if (!reply->isFinished() && !done.wait(10000)) return {0, {}};
        // Deletion is deferred to the event loop, so the attribute and body read below are still
        // valid.
        reply->deleteLater();
        return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), QString::fromUtf8(reply->readAll())};
    }

    bool logIn(const QString &password)
    {
        if (!kit.tap(RoadKit::tr("auth.login")) || !kit.tap(QStringLiteral("emailField"))) return false;
        kit.type(QStringLiteral("sara@example.com"));
        if (!kit.tap(QStringLiteral("passwordField"))) return false;
        kit.type(password);
        return kit.tap(QStringLiteral("submitButton"));
    }

private slots:
    void cleanup() { kit.stop(); }

    void resetByTheMailedLink()
    {
        QVERIFY(kit.start(signedOut()));
        QVERIFY(kit.tap(RoadKit::tr("auth.login")));
        QVERIFY(kit.tap(RoadKit::tr("auth.forgot_password")));
        ROAD_VERIFY(kit, kit.waitFor(RoadKit::tr("auth.forgot_password_description")));
        QVERIFY(kit.tap(QStringLiteral("emailField")));
        kit.type(QStringLiteral("sara@example.com"));
        QVERIFY(kit.tap(QStringLiteral("submitButton")));
        ROAD_VERIFY(kit, kit.waitFor(RoadKit::tr("auth.reset_link_sent")));
        QUrl link;
        // The assignment inside the lambda keeps the link from the poll that succeeded.
        QVERIFY(kit.waitUntil([&] { return !(link = mailedLink()).isEmpty(); }));
        QVERIFY(kit.tap(QStringLiteral("closeSheet")));
        // Waits until the sheet's route is gone so later taps land on the main screen.
        ROAD_VERIFY(kit, kit.waitUntil([this] { return kit.routes() == 0; }));

        // The link shows the form; posting it sets the new password.
        const auto [shownStatus, form] = finish(http.get(QNetworkRequest(link)));
        QCOMPARE(shownStatus, 200);
        QVERIFY(form.contains(QStringLiteral("sara@example.com")));
        QUrlQuery fields;
        // Fully decoded here, then encoded once by toString at the post, so escapes are not
        // doubled.
        fields.addQueryItem(QStringLiteral("code"), QUrlQuery(link).queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded));
        fields.addQueryItem(QStringLiteral("password"), QStringLiteral("fresh-pass9"));
        // Same path without the query; the code travels in the form body instead.
        QNetworkRequest post(link.adjusted(QUrl::RemoveQuery));
        post.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
        const auto [setStatus, done] = finish(http.post(post, fields.toString(QUrl::FullyEncoded).toUtf8()));
        QCOMPARE(setStatus, 200);
        QVERIFY2(done.contains(QStringLiteral("password was changed")), qPrintable(done));
        // The link works once.
        QCOMPARE(finish(http.get(QNetworkRequest(link))).first, 400);

        // The old password is refused; the new one signs in.
        QVERIFY(logIn(QStringLiteral("secret12")));
        // The wrong-password error proves the old secret no longer signs in.
        ROAD_VERIFY(kit, kit.waitFor(RoadKit::tr("auth.error_wrong_password")));
        QVERIFY(kit.tap(QStringLiteral("closeSheet")));
        ROAD_VERIFY(kit, kit.waitUntil([this] { return kit.routes() == 0; }));
        QVERIFY(logIn(QStringLiteral("fresh-pass9")));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("homeScreen")));
    }
};

QTEST_MAIN(PasswordResetRoad)
#include "test_road_password_reset.moc"
