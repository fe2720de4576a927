// Draws the seeded exercise catalogue's pictures (PNG) and demonstration
// clips (Motion-JPEG in AVI) from nothing but shapes, so the catalogue ships
// with media of our own. Run once; the output is committed.
//
//   g++ -std=c++20 -fPIC make_media.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/make_media
//   QT_QPA_PLATFORM=offscreen /tmp/make_media ../../data/seed/workouts/media < list.txt
//
// Each input line: "<file stem> <kind> <hue>", kind one of barbell, dumbbell,
// bodyweight, kettlebell, band, machine, cable, mat; a stem ending in
// "-clip" makes a clip instead of a picture.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <QtMath>

namespace {

// Draws a stick figure from the hip. bend moves the knee forward and lifts the foot; armLift
// raises the hand. At scale 1 and bend 0.4, the knee is at hip + (7.2, 46) and the foot 84 px
// below the hip.
void drawFigure(QPainter &p, QPointF hip, double bend, double armLift, double scale)
{
    QPen pen(QColor(255, 255, 255, 235), 9 * scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    const QPointF knee = hip + QPointF(18 * scale * bend, 46 * scale);
    const QPointF foot = QPointF(hip.x(), hip.y() + 92 * scale - 20 * scale * bend);
    const QPointF shoulder = hip + QPointF(-10 * scale * bend, -70 * scale);
    // With armLift 0 the hand is 36 px right of and 30 px below the shoulder. With armLift 1 it is
    // 10 px above it.
    const QPointF hand = shoulder + QPointF(36 * scale, -40 * scale * armLift + 30 * scale);
    p.drawLine(hip, knee);
    p.drawLine(knee, foot);
    p.drawLine(hip, shoulder);
    p.drawLine(shoulder, hand);
    p.setBrush(QColor(255, 255, 255, 235));
    // The head's centre is 24·scale above the shoulder. The pen and brush stay set on the painter
    // after return.
    p.drawEllipse(shoulder + QPointF(0, -24 * scale), 15 * scale, 15 * scale);
}

// Draws the equipment around at in a dark, part-opaque fill. A kind that matches none of the
// names, such as bodyweight, draws nothing.
void drawTool(QPainter &p, const QString &kind, QPointF at, double scale)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 40, 210));
    // A plate is an upright rounded bar 2r tall and r/1.5 wide, centred on c.
    const auto plate = [&](QPointF c, double r) { p.drawRoundedRect(QRectF(c.x() - r / 3, c.y() - r, r / 1.5, 2 * r), 4, 4); };
    if (kind == QLatin1String("barbell")) {
        p.drawRect(QRectF(at.x() - 110 * scale, at.y() - 4 * scale, 220 * scale, 8 * scale));
        plate(at + QPointF(-100 * scale, 0), 34 * scale);
        plate(at + QPointF(100 * scale, 0), 34 * scale);
    } else if (kind == QLatin1String("dumbbell")) {
        p.drawRect(QRectF(at.x() - 40 * scale, at.y() - 4 * scale, 80 * scale, 8 * scale));
        plate(at + QPointF(-36 * scale, 0), 20 * scale);
        plate(at + QPointF(36 * scale, 0), 20 * scale);
    } else if (kind == QLatin1String("kettlebell")) {
        p.drawEllipse(at, 30 * scale, 28 * scale);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(30, 30, 40, 210), 8 * scale));
        // Arc angles are in sixteenths of a degree, so 0 to 180·16 is the top half: the handle
        // over the bell.
        p.drawArc(QRectF(at.x() - 18 * scale, at.y() - 58 * scale, 36 * scale, 40 * scale), 0, 180 * 16);
    } else if (kind == QLatin1String("band")) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(30, 30, 40, 210), 7 * scale));
        p.drawEllipse(at, 70 * scale, 22 * scale);
    } else if (kind == QLatin1String("machine") || kind == QLatin1String("cable")) {
        p.drawRoundedRect(QRectF(at.x() - 60 * scale, at.y() - 150 * scale, 22 * scale, 170 * scale), 6, 6);
        p.drawRoundedRect(QRectF(at.x() - 60 * scale, at.y() - 150 * scale, 120 * scale, 18 * scale), 6, 6);
        // A cable machine is the machine's post and beam plus a thin line hanging from the beam's
        // far end.
        if (kind == QLatin1String("cable")) {
            p.setPen(QPen(QColor(30, 30, 40, 210), 3 * scale));
            p.drawLine(at + QPointF(50 * scale, -132 * scale), at + QPointF(50 * scale, -40 * scale));
        }
    } else if (kind == QLatin1String("mat")) {
        p.drawRoundedRect(QRectF(at.x() - 120 * scale, at.y() + 30 * scale, 240 * scale, 12 * scale), 6, 6);
    }
}

// Renders one picture or clip frame. The background runs from the hue to hue + 40, wrapped at 360,
// and every length is scaled to a 320 px tall frame.
QImage frame(const QString &kind, int hue, QSize size, double phase)
{
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor::fromHsv(hue, 150, 235));
    g.setColorAt(1, QColor::fromHsv((hue + 40) % 360, 190, 165));
    p.fillRect(img.rect(), g);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 28));
    p.drawEllipse(QPointF(size.width() * 0.82, size.height() * 0.2), size.height() * 0.45, size.height() * 0.45);
    p.drawEllipse(QPointF(size.width() * 0.1, size.height() * 0.95), size.height() * 0.35, size.height() * 0.35);
    const double scale = size.height() / 320.0;
    // The phase maps to a wave of 0 at phase 0, 1 at phase 0.5 and 0 again at phase 1. Phase 0.25
    // gives 0.5.
    const double wave = 0.5 - 0.5 * std::cos(phase * 2 * M_PI);
    // As the wave rises, the hip sinks by up to 18·scale and the tool rises by up to 30·scale.
    const QPointF hip(size.width() * 0.38, size.height() * 0.5 + 18 * scale * wave);
    drawTool(p, kind, QPointF(size.width() * 0.66, size.height() * 0.62 - 30 * scale * wave), scale);
    // The tool is drawn first so the figure lies over it. The mat pose keeps a fixed deep bend of
    // 1.6; other kinds bend by 0.4 + wave.
    drawFigure(p, hip, kind == QLatin1String("mat") ? 1.6 : 0.4 + wave, wave, scale);
    return img;
}

// Writes values little-endian, as RIFF requires.
void le32(QByteArray &b, quint32 v) { for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xff)); }
void le16(QByteArray &b, quint16 v) { b.append(char(v & 0xff)); b.append(char(v >> 8)); }
// Builds a RIFF chunk: its id, the data's length (not counting the pad byte), the data, and a zero
// byte when the length is odd. Five data bytes make a 14-byte chunk.
QByteArray chunk(const char *id, const QByteArray &data)
{
    QByteArray b(id, 4);
    le32(b, quint32(data.size()));
    b.append(data);
    if (data.size() % 2) b.append('\0');
    return b;
}
// The LIST size counts the four-byte type along with the data.
QByteArray list(const char *type, const QByteArray &data) { return chunk("LIST", QByteArray(type, 4) + data); }

// Motion-JPEG frames in the plain AVI layout every demuxer reads.
QByteArray avi(const QList<QByteArray> &jpegs, QSize size, int fps)
{
    // The largest frame sets the suggested buffer size and the maximum data rate.
    quint32 largest = 0;
    for (const QByteArray &j : jpegs) largest = qMax<quint32>(largest, j.size());
    QByteArray avih;
    // At 12 fps a frame lasts 1000000 / 12 = 83333 µs. Flag 0x10 says an idx1 index follows. The
    // header then gives the frame count and one stream.
    le32(avih, 1000000 / fps); le32(avih, largest * fps); le32(avih, 0); le32(avih, 0x10);
    le32(avih, jpegs.size()); le32(avih, 0); le32(avih, 1); le32(avih, largest);
    le32(avih, size.width()); le32(avih, size.height()); for (int i = 0; i < 4; ++i) le32(avih, 0);
    QByteArray strh("vidsMJPG", 8);
    // The rate is fps over a scale of 1, so each frame lasts 1/fps seconds. 0xffffffff leaves the
    // quality unset.
    le32(strh, 0); le16(strh, 0); le16(strh, 0); le32(strh, 0); le32(strh, 1); le32(strh, fps); le32(strh, 0);
    le32(strh, jpegs.size()); le32(strh, largest); le32(strh, 0xffffffff); le32(strh, 0);
    le16(strh, 0); le16(strh, 0); le16(strh, size.width()); le16(strh, size.height());
    QByteArray strf;
    // The bitmap header is 40 bytes, with 24 bits per pixel and MJPG compression. The image size
    // is 320 × 180 × 3 = 172800.
    le32(strf, 40); le32(strf, size.width()); le32(strf, size.height()); le16(strf, 1); le16(strf, 24);
    strf.append("MJPG", 4); le32(strf, size.width() * size.height() * 3); for (int i = 0; i < 4; ++i) le32(strf, 0);
    const QByteArray hdrl = list("hdrl", chunk("avih", avih) + list("strl", chunk("strh", strh) + chunk("strf", strf)));
    QByteArray movi;
    QByteArray idx;
    for (const QByteArray &j : jpegs) {
        // Each index offset counts from the movi list's type, so the first frame sits at 4. Flag
        // 0x10 marks every frame as a key frame.
        idx.append("00dc", 4); le32(idx, 0x10); le32(idx, quint32(4 + movi.size())); le32(idx, j.size());
        movi.append(chunk("00dc", j));
    }
    QByteArray body = QByteArray("AVI ", 4) + hdrl + list("movi", movi) + chunk("idx1", idx);
    return chunk("RIFF", body);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QTextStream in(stdin);
    while (!in.atEnd()) {
        // Lines that do not have exactly three fields are skipped. A hue that is not a number
        // reads as 0.
        const QStringList f = in.readLine().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (f.size() != 3) continue;
        const QString stem = f[0], kind = f[1];
        const int hue = f[2].toInt();
        // The output name keeps the -clip stem and adds .avi.
        if (stem.endsWith(QLatin1String("-clip"))) {
            const QSize size(320, 180);
            QList<QByteArray> jpegs;
            // Frame i has phase i/18, so 36 frames cover almost two full movements, which last 3 s
            // at the 12 fps passed below.
            const int frames = 36;
            for (int i = 0; i < frames; ++i) {
                QByteArray jpeg;
                QBuffer buf(&jpeg);
                buf.open(QIODevice::WriteOnly);
                frame(kind, hue, size, double(i) / 18.0).save(&buf, "JPEG", 70);
                jpegs.append(jpeg);
            }
            QFile file(out.filePath(stem + QStringLiteral(".avi")));
            // A file that cannot be opened ends the whole run with 1, and no later lines are
            // drawn.
            if (!file.open(QIODevice::WriteOnly)) return 1;
            file.write(avi(jpegs, size, 12));
        } else {
            // Phase 0.35 gives wave ≈ 0.5 + 0.5·0.588 ≈ 0.79, a frame near the top of the
            // movement. It is saved as <stem>.jpg at JPEG quality 82.
            frame(kind, hue, QSize(480, 320), 0.35).save(out.filePath(stem + QStringLiteral(".jpg")), "JPEG", 82);
        }
    }
    return 0;
}
