#include "KitTestEnv.h"

#include "widgets/RoundedPictures.h"

#include <QImage>

namespace {
// A picture twice as wide as high: red on the left half, blue on the right.
QImage halves(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, x < width / 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    return image;
}
} // namespace

class RoundedPicturesTest : public QObject {
    Q_OBJECT
    KitTestEnv env;

    // Whether an emoji shows under `root`.
    static bool showsEmoji(QQuickItem *root)
    {
        if (!root || !root->isVisible()) return false;
        if (QByteArray(root->metaObject()->className()).startsWith("KitEmoji")) return true;
        for (QQuickItem *child : root->childItems())
            if (showsEmoji(child)) return true;
        return false;
    }

private slots:
    void init() { env.setUp(); }
    void cleanup() { env.tearDown(); }

    // The picture covers the size asked (a side not asked keeps its
    // proportion), centred, its corners cut away.
    void picturesCoverTheirSize_data()
    {
        QTest::addColumn<QSize>("asked");
        QTest::addColumn<QSize>("made");
        QTest::newRow("square") << QSize(52, 52) << QSize(52, 52);
        QTest::newRow("own size") << QSize() << QSize(200, 100);
        QTest::newRow("width only") << QSize(100, 0) << QSize(100, 50);
    }
    void picturesCoverTheirSize()
    {
        QFETCH(QSize, asked);
        QFETCH(QSize, made);
        const QImage image = RoundedPictures::draw(halves(200, 100), asked, 12);
        QCOMPARE(image.size(), made);
        const int w = image.width(), h = image.height();
        for (const QPoint corner : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)})
            QCOMPARE(qAlpha(image.pixel(corner)), 0);
        // Full height and width: no band is left empty; the middle is the picture's middle.
        QCOMPARE(qAlpha(image.pixel(w / 2, 0)), 255);
        QCOMPARE(qAlpha(image.pixel(0, h / 2)), 255);
        QVERIFY(qRed(image.pixel(w / 2 - 3, h / 2)) > 200 && qBlue(image.pixel(w / 2 + 3, h / 2)) > 200);
    }

    // An exercise's thumb shows its picture once read, and the weight-lifter
    // emoji instead of one that cannot be read.
    void thumbsShowThePictureOrTheEmoji()
    {
        const QString good = env.dir->filePath(QStringLiteral("good.png"));
        QVERIFY(halves(200, 100).save(good));
        const QByteArray body = "ExerciseThumb { objectName: 'good'; source: '" + QUrl::fromLocalFile(good).toString().toUtf8()
                                + "' }\nExerciseThumb { objectName: 'missing'; y: 60; source: '"
                                + QUrl::fromLocalFile(env.dir->filePath(QStringLiteral("none.png"))).toString().toUtf8() + "' }";
        QQuickItem *root = env.show(body);
        QVERIFY(root);
        QQuickItem *shown = KitTestEnv::find(root, QStringLiteral("good"));
        QQuickItem *missing = KitTestEnv::find(root, QStringLiteral("missing"));
        QVERIFY(shown && missing);
        const auto picture = [](QQuickItem *thumb) { return thumb->property("picture").value<QQuickItem *>(); };
        QTRY_VERIFY(picture(shown) && picture(shown)->property("ready").toBool());
        QVERIFY(!showsEmoji(shown));
        QTRY_VERIFY(picture(missing) && picture(missing)->property("failed").toBool());
        QTRY_VERIFY(showsEmoji(missing));
    }
};

QTEST_MAIN(RoundedPicturesTest)
#include "test_rounded_pictures.moc"
