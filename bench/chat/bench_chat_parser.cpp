// The coach's reply parser on a long reply: 10,000 text deltas (Arabic and
// English, CRLF line endings, a keep-alive now and then, tool events and a
// done event), fed in chunks of 1, 7, 512 and 4096 bytes, logs silenced.
//
//   Parse/<chunk>       parseSseStream's parser over the whole body
//   MemchrFloor/<chunk> the same bytes split into lines with memchr only: the
//                       floor no line-based parser can go under
//   OneHugeLine         one 1 MB data line fed byte by byte (linear, or the
//                       partial line is copied again and again)
//
// Throughput is in the bytes_per_second column.

#include "services/SseParser.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QLoggingCategory>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

QByteArray makeStream()
{
    const char *const en[] = {"Protein helps ", "you recover, ", "so aim for ", "about 30 g ", "at each meal. "};
    const char *const ar[] = {"البروتين يساعدك ", "على التعافي، ", "فاستهدف ", "نحو ٣٠ غ ", "في كل وجبة. "};
    QByteArray out;
    out.reserve(1 << 20);
    out += "event: tool_start\r\ndata: {\"name\":\"getMeals\",\"args\":{\"date\":\"2026-03-01\"}}\r\n\r\n";
    out += "event: tool_end\r\ndata: {\"name\":\"getMeals\",\"ok\":true,\"summary_en\":\"Read 3 meals\"}\r\n\r\n";
    for (int i = 0; i < 10000; ++i) {
        out += "data: {\"delta\":\"";
        out += (i % 2) ? ar[i % 5] : en[i % 5];
        out += "\"}\r\n\r\n";
        if (i % 500 == 0) out += ": keep-alive\r\n\r\n";
    }
    out += "event: done\r\ndata: {\"usage\":{\"percent\":40,\"capReached\":false}}\r\n\r\n";
    return out;
}

const QByteArray &stream()
{
    static const QByteArray s = makeStream();
    return s;
}

void Parse(benchmark::State &state)
{
    const QByteArray &body = stream();
    const qsizetype chunk = state.range(0);
    qint64 events = 0;
    for (auto _ : state) {
        SseParser parser;
        for (qsizetype at = 0; at < body.size(); at += chunk)
            events += parser.feed(QByteArrayView(body).sliced(at, std::min(chunk, body.size() - at))).size();
        events += parser.finish().size();
    }
    state.SetBytesProcessed(state.iterations() * body.size());
    state.counters["events"] = double(events) / double(state.iterations());
}

// Lines split with memchr on LF (CR stripped), partial lines carried over
// chunks as the parser does, nothing else.
void MemchrFloor(benchmark::State &state)
{
    const QByteArray &body = stream();
    const qsizetype chunk = state.range(0);
    qint64 lines = 0;
    for (auto _ : state) {
        QByteArray partial;
        for (qsizetype at = 0; at < body.size(); at += chunk) {
            const char *p = body.constData() + at;
            const char *end = p + std::min(chunk, body.size() - at);
            while (p < end) {
                const char *lf = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
                if (!lf) {
                    partial.append(p, end - p);
                    break;
                }
                QByteArrayView line(p, lf - p);
                if (!partial.isEmpty()) {
                    partial.append(line.data(), line.size());
                    line = partial;
                }
                if (line.endsWith('\r')) line.chop(1);
                benchmark::DoNotOptimize(line.data());
                ++lines;
                partial.clear();
                p = lf + 1;
            }
        }
    }
    state.SetBytesProcessed(state.iterations() * body.size());
    state.counters["lines"] = double(lines) / double(state.iterations());
}

void OneHugeLine(benchmark::State &state)
{
    const QByteArray body = "data: {\"delta\":\"" + QByteArray(1 << 20, 'a') + "\"}\n\n";
    for (auto _ : state) {
        SseParser parser;
        qint64 events = 0;
        for (qsizetype at = 0; at < body.size(); ++at) events += parser.feed(QByteArrayView(body).sliced(at, 1)).size();
        events += parser.finish().size();
        benchmark::DoNotOptimize(events);
    }
    state.SetBytesProcessed(state.iterations() * body.size());
}

} // namespace

BENCHMARK(Parse)->Arg(1)->Arg(7)->Arg(512)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK(MemchrFloor)->Arg(1)->Arg(7)->Arg(512)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK(OneHugeLine)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("nalvo.sse.info=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
