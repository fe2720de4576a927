#include "store/KeyValueStore.h"
#include "widgets/ImagePickerState.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The gallery page's logic: what a folder lists and in which order, moving
// between folders, the folder it remembers, and a folder that is not there.
class TestImagePicker : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<KeyValueStore> settings;
    QString root;

    void file(const QString &relative, qint64 ageSeconds = 0)
    {
        const QString path = QDir(root).filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.setFileTime(base.addSecs(-ageSeconds), QFileDevice::FileModificationTime));
    }
    void folder(const QString &relative) { QVERIFY(QDir(root).mkpath(relative)); }

    std::unique_ptr<ImagePickerState> open(const QString &pictures)
    {
        auto state = std::make_unique<ImagePickerState>(pictures, settings.get());
        state->start();
        return state;
    }
    static bool listed(ImagePickerState &state) { return QTest::qWaitFor([&] { return !state.loading(); }, 5000); }
    static QStringList names(const ImagePickerState &state)
    {
        QStringList out;
        for (const QVariantMap &row : state.entries()->rows()) out << row.value("name").toString();
        return out;
    }
    QString keyOf(const ImagePickerState &state, const QString &name)
    {
        for (const QVariantMap &row : state.entries()->rows())
            if (row.value("name").toString() == name) return row.value("key").toString();
        return {};
    }

    const QDateTime base = QDateTime::currentDateTime().addDays(-1);

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        root = dir->filePath("Pictures");
        QVERIFY(QDir().mkpath(root));
        settings = std::make_unique<KeyValueStore>(dir->filePath("prefs.json"));
    }
    void cleanup()
    {
        settings.reset();
        dir.reset();
    }

    // Folders first by name (case and digits read as a person reads them),
    // then pictures newest first, the same moment by name; hidden entries
    // and files that are not pictures stay out.
    void listsFoldersThenPicturesNewestFirst()
    {
        file("old.jpg", 7200);
        file("NEW.PNG", 0);
        file("middle.webp", 3600);
        file("same-b.bmp", 5000);
        file("same-a.jpeg", 5000);
        file("notes.txt", 0);
        file("clip.mp4", 0);
        file(".secret.jpg", 0);
        folder("trips 10");
        folder("trips 9");
        folder("album");
        folder(".thumbnails");

        auto state = open(root);
        QVERIFY(listed(*state));
        QCOMPARE(names(*state), (QStringList{"album", "trips 9", "trips 10", "NEW.PNG", "middle.webp", "same-a.jpeg",
                                             "same-b.bmp", "old.jpg"}));
        QVERIFY(!state->missing());
        QVERIFY(!state->empty());
        QVERIFY(state->atRoot());
        QVERIFY(!state->canGoUp());
    }

    void picturesByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("picture");
        QTest::newRow("jpg") << "a.jpg" << true;
        QTest::newRow("upper case") << "A.JPEG" << true;
        QTest::newRow("png") << "a.png" << true;
        QTest::newRow("webp") << "a.webp" << true;
        QTest::newRow("bmp") << "a.bmp" << true;
        QTest::newRow("text") << "a.txt" << false;
        QTest::newRow("video") << "a.mov" << false;
        QTest::newRow("no suffix") << "jpg" << false;
        QTest::newRow("suffix in the middle") << "a.jpg.txt" << false;
        QTest::newRow("hidden") << ".a.jpg" << false;
    }
    void picturesByName()
    {
        QFETCH(QString, name);
        QFETCH(bool, picture);
        QCOMPARE(ImagePickerState::isPicture(name), picture);
    }

    // Into a subfolder and back up, never above the pictures folder; a
    // folder left before its listing came shows the one entered last.
    void walksFoldersWithinThePicturesFolder()
    {
        file("top.jpg");
        file("album/inner.png");
        file("album/deeper/deep.jpg");
        auto state = open(root);
        QVERIFY(listed(*state));

        state->open(keyOf(*state, "album"));
        QVERIFY(listed(*state));
        QCOMPARE(state->folderName(), QString("album"));
        QCOMPARE(names(*state), (QStringList{"deeper", "inner.png"}));
        QVERIFY(state->canGoUp());
        QCOMPARE(state->parentName(), QString()); // the pictures folder

        state->open(keyOf(*state, "deeper"));
        QVERIFY(listed(*state));
        QCOMPARE(state->parentName(), QString("album"));
        state->up();
        state->up();
        QVERIFY(listed(*state));
        QVERIFY(state->atRoot());
        QCOMPARE(names(*state), (QStringList{"album", "top.jpg"}));

        state->up();
        QVERIFY(state->atRoot());
        QVERIFY(!state->loading());
        QCOMPARE(state->folder(), QDir::cleanPath(root));
    }

    // A picture picked is the answer; its folder is where the next picker
    // opens. A remembered folder since removed opens the pictures folder;
    // one outside it opens there and may be left upwards.
    void remembersTheFolderOfTheLastPick()
    {
        file("album/dinner.jpg");
        {
            auto state = open(root);
            QVERIFY(listed(*state));
            state->open(keyOf(*state, "album"));
            QVERIFY(listed(*state));
            QSignalSpy picked(state.get(), &ImagePickerState::picked);
            state->open(keyOf(*state, "dinner.jpg"));
            QCOMPARE(picked.size(), 1);
            QCOMPARE(picked.at(0).at(0).toUrl(), QUrl::fromLocalFile(QDir(root).filePath("album/dinner.jpg")));
        }
        // Written to the file, not only held.
        KeyValueStore reread(dir->filePath("prefs.json"));
        QCOMPARE(reread.value(ImagePickerState::lastFolderKey).toString(), QDir(root).filePath("album"));

        auto again = open(root);
        QVERIFY(listed(*again));
        QCOMPARE(again->folderName(), QString("album"));
        QCOMPARE(names(*again), QStringList{"dinner.jpg"});

        QVERIFY(QDir(QDir(root).filePath("album")).removeRecursively());
        auto gone = open(root);
        QVERIFY(listed(*gone));
        QVERIFY(gone->atRoot());

        const QString elsewhere = dir->filePath("Downloads/shots");
        QVERIFY(QDir().mkpath(elsewhere));
        settings->setValue(ImagePickerState::lastFolderKey, elsewhere);
        auto outside = open(root);
        QVERIFY(listed(*outside));
        QCOMPARE(outside->folder(), elsewhere);
        QVERIFY(outside->canGoUp());
        outside->up();
        QVERIFY(listed(*outside));
        QCOMPARE(outside->folder(), dir->filePath("Downloads"));
    }

    // No pictures folder: a clear "not found", not an endless spinner or an
    // empty folder; an empty folder says so.
    void missingAndEmptyFolders()
    {
        auto missing = open(dir->filePath("NoSuchFolder"));
        QVERIFY(listed(*missing));
        QVERIFY(missing->missing());
        QVERIFY(!missing->empty());
        QCOMPARE(missing->entries()->count(), 0);
        QVERIFY(!missing->canGoUp());

        auto noRoot = open(QString());
        QVERIFY(listed(*noRoot));
        QVERIFY(noRoot->missing());

        file("notes.txt");
        auto empty = open(root);
        QVERIFY(listed(*empty));
        QVERIFY(empty->empty());
        QVERIFY(!empty->missing());
    }
};

QTEST_MAIN(TestImagePicker)
#include "test_image_picker.moc"
