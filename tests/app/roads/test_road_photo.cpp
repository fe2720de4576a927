#include "MealRoads.h"

#include "device/ImagePicker.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

// Logging a meal by photo: the add button, "Photo your food", a meal type,
// then the shutter over the camera (frames played from a fixture folder) or
// a picture from the gallery, a note typed in the notes sheet and Save. The
// camera closes once the backend took the photo; the backend finishes the
// meal from its note and home shows it with its figures.
class PhotoRoad : public QObject {
    Q_OBJECT
    RoadKit kit;

private slots:
    void cleanup()
    {
        kit.stop();
        ImagePicker::resetForTests();
    }

    void photoWithNoteLandsOnHome_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("calories");
        QTest::addColumn<QList<int>>("macros");
        QTest::newRow("shutter") << "shutter" << "2 eggs and a slice of bread" << "Eggs, Bread" << 314
                                 << QList<int>{18, 31, 13};
        QTest::newRow("gallery") << "galleryTile" << "a bowl of lentil soup" << "Lentil soup" << 175
                                 << QList<int>{10, 25, 4};
    }

    void photoWithNoteLandsOnHome()
    {
        QFETCH(QString, button);
        QFETCH(QString, note);
        QFETCH(QString, name);
        QFETCH(int, calories);
        QFETCH(QList<int>, macros);

        const QJsonObject camera = RoadKit::scenario(QStringLiteral("meal-camera.json"));
        QJsonObject scenario = RoadKit::scenario(QStringLiteral("home-day.json"));
        scenario.insert(QStringLiteral("camera_fixtures"), camera.value(QStringLiteral("camera_fixtures")));
        const QString plate = QFileInfo(camera.value(QStringLiteral("camera_fixtures")).toString())
                                  .dir()
                                  .filePath(QStringLiteral("plate/plate.jpg"));
        QVERIFY(QFileInfo::exists(plate));
        ImagePicker::setFixturePath(plate);

        QVERIFY(roads::openHome(kit, QStringLiteral("en"), scenario));
        ROAD_VERIFY(kit, roads::startRoad(kit, QStringLiteral("utils.photoFood"), QStringLiteral("meals.dinner")));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("liveView")));

        QVERIFY(kit.tap(button));
        ROAD_VERIFY(kit, kit.tap(QStringLiteral("notesField")));
        kit.type(note);
        QTRY_COMPARE(kit.find(QStringLiteral("notesField"))->property("text").toString(), note);
        QVERIFY(kit.tap(QStringLiteral("saveNotes")));
        ROAD_VERIFY(kit, kit.waitGone(QStringLiteral("cameraScreen")));

        QQuickItem *row = roads::mealRow(kit, name);
        ROAD_VERIFY(kit, row);
        QCOMPARE(roads::sectionOf(row), QStringLiteral("dinner"));
        QVERIFY2(roads::rowShows(row, calories, macros), qPrintable(roads::textsIn(row).join(" | ")));
    }
};

QTEST_MAIN(PhotoRoad)
#include "test_road_photo.moc"
