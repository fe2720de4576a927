// Preparing a meal photo for upload: a 12 MP camera JPEG (quality 85)
// re-encoded at quality 85 towards 1080 x 1080, as the meal camera does
// before it uploads (the target is under 1 s, with the event loop free).
//
//   Normalise        the re-encoding, read to written
//   DecodeOnly       decoding the same file at full size, for comparison: the
//                    re-encoding reads it already reduced (libjpeg's scaled
//                    decoding), so it comes in under this
//   NormaliseOffLoop the re-encoding on its worker while the event loop runs a
//                    5 ms timer; max_loop_gap_ms is the longest wait between
//                    two ticks

#include "device/JpegEncoder.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <QCoroTask>

#include <benchmark/benchmark.h>

namespace {

QTemporaryDir &dir()
{
    static QTemporaryDir d;
    return d;
}

// A 4000 x 3000 picture with detail everywhere, like a photo of a plate.
const QString &photo()
{
    static const QString path = [] {
        QImage image(4000, 3000, QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient g(0, 0, 4000, 3000);
        g.setColorAt(0, QColor(170, 120, 80));
        g.setColorAt(1, QColor(240, 230, 210));
        p.fillRect(image.rect(), g);
        QRandomGenerator rng(3);
        for (int i = 0; i < 4000; ++i) {
            p.setBrush(QColor::fromRgb(rng.generate()));
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPointF(rng.bounded(4000), rng.bounded(3000)), rng.bounded(5, 60), rng.bounded(5, 60));
        }
        p.end();
        const QString file = dir().filePath(QStringLiteral("photo.jpg"));
        QImageWriter writer(file, "jpeg");
        writer.setQuality(85);
        writer.write(image);
        return file;
    }();
    return path;
}

void Normalise(benchmark::State &state)
{
    const QString out = dir().filePath(QStringLiteral("out.jpg"));
    for (auto _ : state) {
        if (!JpegEncoder::compressNow(photo(), out, JpegOptions{85, 1080, 1080}))
            state.SkipWithError("the photo was not re-encoded");
    }
    state.counters["bytes_out"] = double(QFileInfo(out).size());
}
BENCHMARK(Normalise)->Unit(benchmark::kMillisecond);

void DecodeOnly(benchmark::State &state)
{
    for (auto _ : state) {
        QImageReader reader(photo());
        reader.setAutoTransform(true);
        QImage image = reader.read();
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(DecodeOnly)->Unit(benchmark::kMillisecond);

void NormaliseOffLoop(benchmark::State &state)
{
    const QString out = dir().filePath(QStringLiteral("loop.jpg"));
    qint64 worstGap = 0;
    for (auto _ : state) {
        QElapsedTimer sinceTick;
        sinceTick.start();
        QTimer ticks;
        ticks.setInterval(5);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            worstGap = std::max(worstGap, sinceTick.restart());
        });
        ticks.start();
        QCoro::waitFor(JpegEncoder::compress(photo(), out, JpegOptions{85, 1080, 1080}));
    }
    state.counters["max_loop_gap_ms"] = double(worstGap);
}
BENCHMARK(NormaliseOffLoop)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    photo();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
