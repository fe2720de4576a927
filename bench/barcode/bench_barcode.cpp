// Reading a barcode from one camera frame, as the scanner does for each frame
// it takes (the target is under 30 ms, so the preview never waits long for
// a detection).
//
//   DecodeFrame   a 1280 x 720 colour frame holding an EAN-13: converting it
//                 to grey and reading it with the five product formats
//   GreyOnly      the conversion to grey alone: the floor no reader can beat

#include "device/BarcodeDecoder.h"
#include "support/BarcodeImages.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

const QImage &frame()
{
    static const QImage f = cameraFrame(ZXing::BarcodeFormat::EAN13, QStringLiteral("2000000062006"));
    return f;
}

void DecodeFrame(benchmark::State &state)
{
    for (auto _ : state) {
        const QList<DecodedBarcode> found = BarcodeDecoder::decode(frame());
        if (found.size() != 1) state.SkipWithError("the frame's barcode was not read");
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(DecodeFrame)->Unit(benchmark::kMillisecond);

void GreyOnly(benchmark::State &state)
{
    for (auto _ : state) {
        QImage grey = frame().convertToFormat(QImage::Format_Grayscale8);
        benchmark::DoNotOptimize(grey);
    }
}
BENCHMARK(GreyOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
