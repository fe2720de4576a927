#include "support/RoadKit.h"

#include "cloud/Auth.h"
#include "cloud/Database.h"
#include "cloud/Storage.h"
#include "controllers/ThemeController.h"
#include "facility/DataDir.h"
#include "facility/Registry.h"
#include "store/KeyValueStore.h"

#include <QBuffer>
#include <QDirIterator>
#include <QImage>
#include <QRandomGenerator>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

// The settings of a returning user, by touch: language and theme switch
// the whole app; log out and log in again lands on home showing today; a
// deleted account is gone from the cloud and cannot sign in again.
class SettingsRoad : public QObject {
    Q_OBJECT
    RoadKit kit;


    bool openHome()
    {
        return kit.startHome(RoadKit::scenario(QStringLiteral("home-day.json")));
    }
    bool openSettings()
    {
        return kit.tap(QStringLiteral("profileAvatar")) && kit.waitFor(RoadKit::tr("settings.title"));
    }
    // Scrolls the settings up, a third of the screen at a time, until `name` shows.
    QQuickItem *reach(const QString &name)
    {
        for (int i = 0; i < 12 && !kit.find(name); ++i) {
            const QPointF middle(kit.window()->width() / 2.0, kit.window()->height() * 0.6);
            kit.drag(middle, QPointF(0, -kit.window()->height() / 3.0));
        }
        return kit.waitFor(name);
    }

private slots:
    void cleanup() { kit.stop(); }

    void languageAndThemeSwitch()
    {
        QVERIFY(openHome());
        QVERIFY(openSettings());
        QVERIFY(kit.tap(reach(QStringLiteral("languageRow"))));
        QVERIFY(kit.tap(QStringLiteral("العربية")));
        ROAD_VERIFY(kit, kit.waitUntil([this] { return kit.routes() == 1; })); // the sheet closed
        // Every text follows at once, and the choice stays for the next start.
        ROAD_VERIFY(kit, kit.waitFor(RoadKit::tr(QStringLiteral("settings.title"))));
        QCOMPARE(RoadKit::tr("settings.title"), QStringLiteral("الإعدادات"));
        QCOMPARE(LightStore::instance()->value(QStringLiteral("language_code")).toString(), QStringLiteral("ar_SA"));

        auto *theme = Registry::find<ThemeController>();
        QVERIFY(theme && !theme->isDarkMode());
        QVERIFY(kit.tap(reach(QStringLiteral("darkModeSwitch"))));
        ROAD_VERIFY(kit, kit.waitUntil([theme] { return theme->isDarkMode(); }));
        ROAD_VERIFY(kit, kit.waitFor(RoadKit::tr("settings.on")));
        QVERIFY(kit.tap(reach(QStringLiteral("darkModeSwitch"))));
        ROAD_VERIFY(kit, kit.waitUntil([theme] { return !theme->isDarkMode(); }));
        ROAD_VERIFY(kit, kit.waitFor(RoadKit::tr("settings.off")));

        QVERIFY(kit.restart());
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("homeScreen")));
        QCOMPARE(RoadKit::tr("settings.title"), QStringLiteral("الإعدادات"));
    }

    // Home shows another day; after logging out and in, it shows today.
    void logOutAndInOpensToday()
    {
        QVERIFY(openHome());
        const QString today = QStringLiteral("Oats with banana and honey"), yesterday = QStringLiteral("Mandi rice with lamb");
        ROAD_VERIFY(kit, kit.waitFor(today));
        QVERIFY(kit.tap(QStringLiteral("day_2026-02-28")));
        ROAD_VERIFY(kit, kit.waitFor(yesterday));
        ROAD_VERIFY(kit, kit.waitGone(today));

        QVERIFY(openSettings());
        QVERIFY(kit.tap(reach(QStringLiteral("logoutRow"))));
        QVERIFY(kit.tap(QStringLiteral("confirmYes")));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("languagePill")));

        QVERIFY(kit.tap(RoadKit::tr("auth.login")));
        QVERIFY(kit.tap(QStringLiteral("emailField")));
        kit.type(QStringLiteral("sara@example.com"));
        QVERIFY(kit.tap(QStringLiteral("passwordField")));
        kit.type(QStringLiteral("secret12"));
        QVERIFY(kit.tap(QStringLiteral("submitButton")));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("homeScreen")));
        ROAD_VERIFY(kit, kit.waitFor(today));
        QVERIFY(!kit.find(yesterday));
    }

    // Files of the data folder whose path names `uid` or whose content holds
    // it (as UTF-8 or UTF-16 text) or holds `photo`.
    static QStringList filesNaming(const QString &uid, const QByteArray &photo)
    {
        const QByteArray utf8 = uid.toUtf8();
        const QByteArray utf16(reinterpret_cast<const char *>(uid.utf16()), uid.size() * 2);
        QStringList files;
        for (QDirIterator it(DataDir::path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
            QFile file(it.next());
            if (file.fileName().contains(uid)) {
                files << file.fileName();
                continue;
            }
            if (!file.open(QIODevice::ReadOnly)) continue;
            const QByteArray content = file.readAll();
            if (content.contains(utf8) || content.contains(utf16) || content.contains(photo)) files << file.fileName();
        }
        return files;
    }
    // A photo no other file holds by chance.
    static QByteArray noisePhoto()
    {
        QImage image(48, 48, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, QRandomGenerator::global()->generate() | 0xff000000u);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    // Cancelled, the dialog changes nothing; confirmed, the welcome page shows,
    // the profile and meals are gone and the e-mail no longer signs in.
    void deleteAccountLeavesNothing()
    {
        QVERIFY(openHome());
        const QString uid = cloud::Auth::instance()->currentUser()->uid;
        auto mealsOf = [uid] {
            return QCoro::waitFor(cloud::Database::instance()->collection("meals").whereEqualTo("userId", uid).get()).size();
        };
        QVERIFY(mealsOf() > 0);
        // Her lunch's photo, uploaded as the camera names it and shown on
        // home: the image cache keeps a copy under an address that holds her id.
        const QByteArray photo = noisePhoto();
        const QString photoPath = QStringLiteral("meal_images/") + uid + QStringLiteral("_lunch.png");
        QCoro::waitFor(cloud::Storage::instance()->putData(photoPath, photo));
        QCoro::waitFor(cloud::Database::instance()->doc("meals/home-l1").update({{"imageUrl", photoPath}}));
        const QString cache = DataDir::path() + QStringLiteral("/image_cache");
        ROAD_VERIFY(kit, kit.waitUntil([&] {
            const QStringList files = filesNaming(uid, photo);
            return std::any_of(files.cbegin(), files.cend(), [&](const QString &f) { return f.startsWith(cache); });
        }));
        QVERIFY(openSettings());
        QVERIFY(kit.tap(reach(QStringLiteral("deleteAccountRow"))));
        QVERIFY(kit.tap(QStringLiteral("confirmNo")));
        ROAD_VERIFY(kit, kit.waitUntil([this] { return kit.routes() == 1; }));
        QVERIFY(cloud::Auth::instance()->currentUser());

        QVERIFY(kit.tap(reach(QStringLiteral("deleteAccountRow"))));
        QVERIFY(kit.tap(QStringLiteral("confirmYes")));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("languagePill")));
        QVERIFY(!cloud::Auth::instance()->currentUser());
        QVERIFY(!QCoro::waitFor(cloud::Database::instance()->doc("users/" + uid).get()).exists());
        QCOMPARE(mealsOf(), 0);
        // Soon no file of the data folder names her or holds her photo: not
        // the database's log (emptied once the deletion is through), not the
        // push identity, not the light store, not the image cache.
        QVERIFY2(kit.waitUntil([&] { return filesNaming(uid, photo).isEmpty(); }),
                 qPrintable(filesNaming(uid, photo).join(QLatin1Char(' '))));

        QVERIFY(kit.tap(RoadKit::tr("auth.login")));
        QVERIFY(kit.tap(QStringLiteral("emailField")));
        kit.type(QStringLiteral("sara@example.com"));
        QVERIFY(kit.tap(QStringLiteral("passwordField")));
        kit.type(QStringLiteral("secret12"));
        QVERIFY(kit.tap(QStringLiteral("submitButton")));
        ROAD_VERIFY(kit, kit.waitFor(RoadKit::tr("auth.error_user_not_found")));
    }
};

QTEST_MAIN(SettingsRoad)
#include "test_road_settings.moc"
