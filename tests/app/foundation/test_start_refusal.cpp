// Why a start was refused, in a small window of its own: the app's words in
// the language the data folder names, the reason as printed, and a button
// that closes it. The folder's light store is only read.

#include "StartRefusalState.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

class TestStartRefusal : public QObject {
    Q_OBJECT
private slots:
    void shownUntilClosed_data()
    {
        QTest::addColumn<QByteArray>("lightStore"); // empty: none
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("English") << QByteArray(R"({"language_code": "en_US", "is_dark_mode": true})")
                                 << "Nelvo could not start" << false;
        QTest::newRow("Arabic") << QByteArray(R"({"language_code": "ar_SA"})") << "تعذّر تشغيل نالفو" << true;
        QTest::newRow("no language named: the app's own") << QByteArray() << "تعذّر تشغيل نالفو" << true;
    }

    void shownUntilClosed()
    {
        QFETCH(QByteArray, lightStore);
        QFETCH(QString, title);
        QFETCH(bool, rightToLeft);
        QTemporaryDir dir;
        const QString storePath = QDir(dir.path()).filePath(QStringLiteral("light_store.json"));
        if (!lightStore.isEmpty()) {
            QFile f(storePath);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(lightStore);
        }
        const QString message = QStringLiteral("The account file %1/auth.sqlite is damaged: 1 problem (first: Page 3: "
                                               "btreeInitPage() returns error code 11). It has been left unchanged.")
                                    .arg(dir.path());

        QPointer<QQuickWindow> window = StartRefusalState::show(StartRefusalState::Files, message, dir.path());
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->title(), title);
        const auto text = [&](const char *name) {
            QQuickItem *item = window->findChild<QQuickItem *>(QLatin1String(name));
            return item ? item->property("text").toString() : QString();
        };
        QCOMPARE(text("refusalTitle"), title);
        QCOMPARE(text("refusalMessage"), message);
        QQuickItem *close = window->findChild<QQuickItem *>(QStringLiteral("refusalClose"));
        QVERIFY(close);
        const QPointF centre = close->mapToScene(QPointF(close->width() / 2, close->height() / 2));
        // The button sits at the end the text starts from.
        QCOMPARE(centre.x() < window->width() / 2, rightToLeft);

        QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
        QTRY_VERIFY(!window); // closed, and gone with its engine
        QCOMPARE(QFileInfo::exists(storePath), !lightStore.isEmpty());
        if (!lightStore.isEmpty()) {
            QFile f(storePath);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), lightStore);
        }
    }
};

QTEST_MAIN(TestStartRefusal)
#include "test_start_refusal.moc"
