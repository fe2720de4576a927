// The host window on the default renderer, as a new user meets it once a
// friend has posted a photo meal whose name or meal carries colour emoji:
// the wheel scrolls the page past the friend's cards to the end, the app
// stores another friend meal while they show, and the wheel brings the page
// back. The test starts itself again under glibc's checked allocator, where
// a write past the end of a glyph buffer ends the run with an abort.

#include "WidgetHost.h"
#include "WidgetModule.h"
#include "WidgetRecords.h"
#include "WidgetStore.h"
#include "store/WidgetReload.h"

#include <QBuffer>
#include <QDateTime>
#include <QGuiApplication>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

constexpr const char *kFriendKind = "NalvoFriendFoodWidget";

QList<QQuickItem *> allItems(QQuickItem *root)
{
    QList<QQuickItem *> out{root};
    for (QQuickItem *c : root->childItems()) out += allItems(c);
    return out;
}

QString photoBase64()
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(200, 120, 60));
    QBuffer jpeg;
    jpeg.open(QIODevice::WriteOnly);
    image.save(&jpeg, "JPEG");
    return QString::fromLatin1(jpeg.data().toBase64());
}

} // namespace

class TestHostEmoji : public QObject {
    Q_OBJECT
    QQuickWindow *window = nullptr;
    QQuickItem *page = nullptr;
    QQuickItem *flick = nullptr;

    // The friend's views made so far (one per family), each with its lines.
    QList<QQuickItem *> friendViews() const
    {
        QList<QQuickItem *> out;
        for (QQuickItem *card : allItems(page))
            if (card->objectName() == QLatin1String("hostCard")
                && card->property("modelData").toMap().value(QStringLiteral("kind")).toString() == QLatin1String(kFriendKind))
                if (auto *view = card->property("item").value<QQuickItem *>()) out.append(view);
        return out;
    }
    bool onScreen(QQuickItem *item) const
    {
        const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        return r.intersects(QRectF(QPointF(), window->size()));
    }
    static QString lineOf(QQuickItem *view, const QString &name)
    {
        for (QQuickItem *i : allItems(view))
            if (i->objectName() == name && i->isVisible()) return i->property("text").toString();
        return {};
    }
    // One notch of the wheel at the middle of the window.
    void wheel(int notches)
    {
        const QPointF at(window->width() / 2, window->height() / 2);
        const int step = notches > 0 ? -120 : 120;
        for (int i = 0; i < std::abs(notches); ++i) {
            QWheelEvent event(at, window->mapToGlobal(at), QPoint(), QPoint(0, step), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QTest::lastMouseTimestamp += 30;
            event.setTimestamp(QTest::lastMouseTimestamp);
            QCoreApplication::sendEvent(window, &event);
        }
    }
    bool still() const { return !flick->property("moving").toBool(); }
    // The window has drawn what it shows now.
    bool drawn(QSignalSpy &swapped)
    {
        swapped.clear();
        window->update();
        return swapped.wait(10000);
    }

private slots:
    void scrolledPastAFriendsEmoji_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("meal");
        QTest::addColumn<QString>("nextMeal"); // stored by the app while the cards show

        QTest::newRow("a meal with an emoji") << "en" << "Sara" << QStringLiteral("🐟 Salmon") << QStringLiteral("🥗 Chicken salad");
        QTest::newRow("the emoji alone") << "en" << "Sara" << QStringLiteral("🐟") << QStringLiteral("🐟");
        QTest::newRow("arabic, emoji in the name") << "ar" << QStringLiteral("سارة 🌸") << QStringLiteral("🐟 سلمون")
                                                   << QStringLiteral("👨‍👩‍👧 🇸🇦 👍🏽 ❤️ عشاء");
    }
    void scrolledPastAFriendsEmoji()
    {
        QFETCH(QString, lang);
        QFETCH(QString, name);
        QFETCH(QString, meal);
        QFETCH(QString, nextMeal);
        WidgetModule::load();
        QTemporaryDir dir;
        const auto store = WidgetStore::open(dir.path());
        const qint64 posted = QDateTime::currentMSecsSinceEpoch() - 5 * 60 * 1000;
        QVERIFY(store && store->set({{"lang", lang}, {"friendFoodImage", photoBase64()}, {"friendName", name},
                                     {"friendMeal", meal}, {"friendTimeMs", posted}}));
        WidgetHost host({dir.path(), QStringLiteral("/nonexistent/nalvo")});
        QSignalSpy reloaded(&host, &WidgetHost::kindReloaded);

        // As the program opens it.
        QQmlEngine engine;
        QQuickWindow shown;
        window = &shown;
        shown.resize(390, 844);
        QString error;
        page = WidgetModule::createHost(engine, &host, shown, &error);
        QVERIFY2(page, qPrintable(error));
        flick = page->findChild<QQuickItem *>(QStringLiteral("hostScroll"));
        QVERIFY(flick);
        QSignalSpy swapped(&shown, &QQuickWindow::frameSwapped);
        shown.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shown));

        // Down to the end a notch at a time, each step drawn: the friend's
        // cards are made as they come on screen and drawn while they pass.
        int drawnWithFriend = 0;
        while (!flick->property("atYEnd").toBool()) {
            const qreal before = flick->property("contentY").toReal();
            wheel(1);
            QTRY_VERIFY(still() && flick->property("contentY").toReal() > before);
            QVERIFY(drawn(swapped));
            for (QQuickItem *view : friendViews())
                if (onScreen(view)) ++drawnWithFriend;
        }
        QVERIFY(drawnWithFriend > 0);
        const QList<QQuickItem *> views = friendViews();
        QCOMPARE(views.size(), 2);
        for (QQuickItem *view : views) {
            QCOMPARE(lineOf(view, QStringLiteral("friendName")), name);
            QVERIFY2(lineOf(view, QStringLiteral("friendSubtitle")).startsWith(meal + QStringLiteral(" · ")),
                     qPrintable(lineOf(view, QStringLiteral("friendSubtitle"))));
        }

        // Back up to the friend's cards; the app stores another friend meal
        // and asks for the kind to be drawn again while they show.
        while (!onScreen(friendViews().value(0, page))) {
            const qreal before = flick->property("contentY").toReal();
            wheel(-1);
            QTRY_VERIFY(still() && flick->property("contentY").toReal() < before);
            QVERIFY(drawn(swapped));
        }
        QVERIFY(store->set({{"friendMeal", nextMeal}}));
        reloaded.clear();
        QVERIFY(WidgetReload::reload(WidgetStore::folder(dir.path()), QString::fromLatin1(kFriendKind)));
        QTRY_VERIFY(reloaded.contains(QVariantList{QString::fromLatin1(kFriendKind)}));
        QTRY_COMPARE(friendViews().size(), 2);
        QTRY_VERIFY(lineOf(friendViews().at(0), QStringLiteral("friendSubtitle")).startsWith(nextMeal));
        QVERIFY(drawn(swapped));

        // And on to the top.
        while (!flick->property("atYBeginning").toBool()) {
            const qreal before = flick->property("contentY").toReal();
            wheel(-1);
            QTRY_VERIFY(still() && flick->property("contentY").toReal() < before);
            QVERIFY(drawn(swapped));
        }
        window = nullptr;
    }
};

int main(int argc, char **argv)
{
    // Under glibc's checked allocator, freed memory filled: a write past a
    // block's end shows at the next allocation instead of passing unseen.
    if (!qEnvironmentVariableIsSet("NALVO_CHECKED_MALLOC")) {
        setenv("NALVO_CHECKED_MALLOC", "1", 1);
        const QByteArray preload = qgetenv("LD_PRELOAD");
        setenv("LD_PRELOAD", (preload.isEmpty() ? QByteArray("libc_malloc_debug.so.0")
                                                : preload + " libc_malloc_debug.so.0").constData(), 1);
        setenv("GLIBC_TUNABLES", "glibc.malloc.check=3:glibc.malloc.perturb=171:glibc.malloc.tcache_count=0", 1);
        execv("/proc/self/exe", argv);
        std::perror("test_host_emoji: could not start again under the checked allocator");
        return 1;
    }
    QGuiApplication app(argc, argv);
    TestHostEmoji test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_host_emoji.moc"
