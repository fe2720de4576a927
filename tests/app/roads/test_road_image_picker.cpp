#include "MealRoads.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Logging a meal from a picture of the phone: the gallery tile of the camera
// opens the app's own picture page on the user's pictures folder; a folder
// tap goes in, a picture tap is the pick, and the meal lands on home. The
// next visit opens in that folder; its way back up stops at the pictures
// folder, and the app bar's back button leaves with nothing picked.
class ImagePickerRoad : public QObject {
    Q_OBJECT
    RoadKit kit;
    QTemporaryDir home;

    QJsonObject scenario() const
    {
        const QJsonObject camera = RoadKit::scenario(QStringLiteral("meal-camera.json"));
        QJsonObject s = RoadKit::scenario(QStringLiteral("home-day.json"));
        s.insert(QStringLiteral("camera_fixtures"), camera.value(QStringLiteral("camera_fixtures")));
        return s;
    }
    QString plate() const
    {
        const QJsonObject camera = RoadKit::scenario(QStringLiteral("meal-camera.json"));
        return QFileInfo(camera.value(QStringLiteral("camera_fixtures")).toString()).dir().filePath(QStringLiteral("plate/plate.jpg"));
    }
    bool openGallery()
    {
        if (!roads::startRoad(kit, QStringLiteral("utils.photoFood"), QStringLiteral("meals.dinner"))) return false;
        return kit.waitFor(QStringLiteral("liveView")) && kit.tap(QStringLiteral("galleryTile"))
               && kit.waitFor(QStringLiteral("imagePicker"));
    }

private slots:
    void initTestCase()
    {
        // The platform's pictures folder is the user's: a home of our own.
        QVERIFY(home.isValid());
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        QCOMPARE(pictures, home.filePath(QStringLiteral("Pictures")));
        QVERIFY(QDir().mkpath(pictures + QStringLiteral("/Dinners")));
        QVERIFY(QFile::exists(plate()));
        QVERIFY(QFile::copy(plate(), pictures + QStringLiteral("/Dinners/lentil-soup.jpg")));
        QVERIFY(QFile::copy(plate(), pictures + QStringLiteral("/breakfast.jpg")));
    }
    void cleanup() { kit.stop(); }

    void pickedPictureLandsOnHome_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("en") << QStringLiteral("en");
        QTest::newRow("ar") << QStringLiteral("ar");
    }
    void pickedPictureLandsOnHome()
    {
        QFETCH(QString, lang);
        QVERIFY(roads::openHome(kit, lang, scenario()));
        ROAD_VERIFY(kit, openGallery());
        // The page speaks the app's language.
        ROAD_VERIFY(kit, kit.waitFor(RoadKit::tr("camera.choosePicture")));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("breakfast.jpg")));
        ROAD_VERIFY(kit, !kit.find(QStringLiteral("pickerUp")));

        QVERIFY(kit.tap(QStringLiteral("Dinners")));
        QVERIFY(kit.tap(QStringLiteral("lentil-soup.jpg")));
        ROAD_VERIFY(kit, kit.waitGone(QStringLiteral("imagePicker")));
        ROAD_VERIFY(kit, kit.tap(QStringLiteral("notesField")));
        kit.type(QStringLiteral("a bowl of lentil soup"));
        QTRY_COMPARE(kit.find(QStringLiteral("notesField"))->property("text").toString(),
                     QStringLiteral("a bowl of lentil soup"));
        QVERIFY(kit.tap(QStringLiteral("saveNotes")));
        ROAD_VERIFY(kit, kit.waitGone(QStringLiteral("cameraScreen")));
        QQuickItem *row = roads::mealRow(kit, lang == QLatin1String("en") ? QStringLiteral("Lentil soup") : QStringLiteral("شوربة عدس"));
        ROAD_VERIFY(kit, row);
        QCOMPARE(roads::sectionOf(row), QStringLiteral("dinner"));

        // Back in the gallery: where the last picture came from.
        ROAD_VERIFY(kit, openGallery());
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("lentil-soup.jpg")));
        ROAD_VERIFY(kit, !kit.find(QStringLiteral("breakfast.jpg")));
        QVERIFY(kit.tap(QStringLiteral("pickerUp")));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("breakfast.jpg")));
        ROAD_VERIFY(kit, kit.waitGone(QStringLiteral("pickerUp")));

        // Leaving picks nothing: the camera stays.
        QVERIFY(kit.tap(QStringLiteral("backButton")));
        ROAD_VERIFY(kit, kit.waitGone(QStringLiteral("imagePicker")));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("liveView")));
        ROAD_VERIFY(kit, !kit.find(QStringLiteral("notesField")));
    }
};

QTEST_MAIN(ImagePickerRoad)
#include "test_road_image_picker.moc"
