/*
 * Checks StepSpans::total, which totals steps over a millisecond window from overlapping samples,
 * against a table of hand-worked cases and against plainTotal, a brute-force reference, on random
 * inputs. The rules both follow: the window must be non-empty, time covered by several samples
 * counts once at the fastest pace over it, zero-length samples count at their instant with the
 * largest count per instant, reversed samples are dropped, and a window no sample touches has no
 * total. Table times are seconds, scaled to milliseconds by s() and by the tests.
 */
#include "health/StepSpans.h"

#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

using health::StepSample;
using health::StepSpans;
using Samples = std::vector<StepSample>;
// Registers the sample list so QTest data columns can carry it.
Q_DECLARE_METATYPE(Samples)

namespace {

// Seconds to milliseconds.
StepSample s(qint64 start, qint64 end, double count) { return {start * 1000, end * 1000, count}; }

// The total walked the plain way: the window cut at every sample edge, each
// piece taken at the fastest pace of the samples over it, each moment inside
// at the largest count told of it.
std::optional<double> plainTotal(const Samples &samples, qint64 from, qint64 to)
{
    // An empty or reversed window has no total, even when samples lie in it.
    if (from >= to) return std::nullopt;
    bool touched = false;
    std::vector<qint64> cuts{from, to};
    std::vector<std::pair<qint64, double>> moments;
    for (const StepSample &x : samples) {
        if (x.start == x.end) {
            // The window is half-open: a moment at from counts, one at to does not.
            if (x.start >= from && x.start < to) {
                touched = true;
                moments.push_back({x.start, x.count});
            }
            continue;
        }
        if (x.end < x.start) continue;
        // Touching needs positive overlap, so a sample ending exactly at from leaves the window
        // untouched.
        if (std::min(x.end, to) > std::max(x.start, from)) touched = true;
        // Every sample edge strictly inside the window becomes a cut, so each piece between two
        // cuts is either wholly covered by a sample or not at all.
        for (const qint64 at : {x.start, x.end})
            if (at > from && at < to) cuts.push_back(at);
    }
    if (!touched) return std::nullopt;
    double total = 0;
    std::sort(moments.begin(), moments.end());
    // Moments are sorted by time and each run at one instant adds only its largest count: 3 and 4
    // at 5 s plus 1 at 7 s give 5.
    for (size_t i = 0; i < moments.size(); ++i) {
        double most = moments[i].second;
        while (i + 1 < moments.size() && moments[i + 1].first == moments[i].first) most = std::max(most, moments[++i].second);
        total += most;
    }
    std::sort(cuts.begin(), cuts.end());
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        const qint64 a = cuts[i], b = cuts[i + 1];
        // Copies and shared edges give equal cuts; the zero-width piece between them would add
        // nothing.
        if (a == b) continue;
        // -1 marks a piece no sample covers, a gap that adds nothing; a covering sample of 0 steps
        // still sets pace 0.
        double pace = -1;
        for (const StepSample &x : samples)
            if (x.start < x.end && x.start <= a && x.end >= b) pace = std::max(pace, x.count / double(x.end - x.start));
        if (pace >= 0) total += pace * double(b - a);
    }
    return total;
}

} // namespace

class StepSpansTest : public QObject {
    Q_OBJECT
private slots:
    void totals_data()
    {
        QTest::addColumn<Samples>("samples");
        QTest::addColumn<qint64>("from"); // seconds
        QTest::addColumn<qint64>("to");
        // -1 stands for no total, since a total of 0 is a valid answer.
        QTest::addColumn<double>("total"); // -1: none
        QTest::newRow("no samples") << Samples{} << 0LL << 100LL << -1.0;
        QTest::newRow("empty window") << Samples{s(0, 100, 100)} << 50LL << 50LL << -1.0;
        QTest::newRow("inside") << Samples{s(10, 20, 100)} << 0LL << 100LL << 100.0;
        QTest::newRow("window cuts a sample") << Samples{s(0, 100, 100)} << 25LL << 50LL << 25.0;
        QTest::newRow("window inside one stretch of many")
            << Samples{s(0, 10, 10), s(10, 20, 20), s(20, 30, 30), s(30, 40, 40)} << 12LL << 17LL << 10.0;
        // Paces are 1, 2, 3 and 4 a second; the window keeps 5 s of the first and last: 5 + 20 +
        // 30 + 20.
        QTest::newRow("window cuts the first and the last")
            << Samples{s(0, 10, 10), s(10, 20, 20), s(20, 30, 30), s(30, 40, 40)} << 5LL << 35LL << 5.0 + 20 + 30 + 20;
        QTest::newRow("ends where the window starts") << Samples{s(0, 10, 10)} << 10LL << 20LL << -1.0;
        QTest::newRow("starts where the window ends") << Samples{s(20, 30, 10)} << 10LL << 20LL << -1.0;
        QTest::newRow("window in a gap") << Samples{s(0, 10, 10), s(30, 40, 10)} << 12LL << 28LL << -1.0;
        QTest::newRow("samples of 0 are a total") << Samples{s(0, 10, 0)} << 0LL << 10LL << 0.0;
        QTest::newRow("adjacent") << Samples{s(0, 10, 10), s(10, 20, 40)} << 5LL << 15LL << 25.0;
        // Up to 30 s the pace is 1, and from 30 to 90 s the second sample's 2 wins, giving 30 +
        // 120.
        QTest::newRow("overlapping, the faster wins the shared time")
            << Samples{s(0, 60, 60), s(30, 90, 120)} << 0LL << 100LL << 30.0 + 120;
        // The nested sample's 5 a second beats 1 for its 10 s: 90 s at 1 plus 50.
        QTest::newRow("nested faster") << Samples{s(0, 100, 100), s(20, 30, 50)} << 0LL << 100LL << 90.0 + 50;
        QTest::newRow("nested slower") << Samples{s(0, 100, 200), s(20, 30, 5)} << 0LL << 100LL << 200.0;
        QTest::newRow("three copies count once") << Samples{s(0, 10, 30), s(0, 10, 30), s(0, 10, 30)} << 0LL << 10LL << 30.0;
        QTest::newRow("copies of a moment count the largest")
            << Samples{s(5, 5, 3), s(5, 5, 4), s(7, 7, 1)} << 0LL << 10LL << 5.0;
        QTest::newRow("a moment at the window's end is outside") << Samples{s(10, 10, 3)} << 0LL << 10LL << -1.0;
        QTest::newRow("a moment at the window's start is inside") << Samples{s(0, 0, 3)} << 0LL << 10LL << 3.0;
        QTest::newRow("a moment beside a walk adds") << Samples{s(0, 10, 10), s(5, 5, 2)} << 0LL << 10LL << 12.0;
        QTest::newRow("a reversed sample is left out") << Samples{s(10, 0, 10)} << 0LL << 10LL << -1.0;
    }
    void totals()
    {
        QFETCH(Samples, samples);
        QFETCH(qint64, from);
        QFETCH(qint64, to);
        QFETCH(double, total);
        const std::optional<double> got = StepSpans(samples).total(from * 1000, to * 1000);
        const std::optional<double> plain = plainTotal(samples, from * 1000, to * 1000);
        // Each row is checked against both, so the table also pins down the reference the random
        // test relies on.
        QCOMPARE(got.has_value(), total >= 0);
        QCOMPARE(plain.has_value(), total >= 0);
        if (got) {
            QVERIFY2(std::abs(*got - total) < 1e-9, qPrintable(QString::number(*got)));
            QVERIFY(std::abs(*plain - total) < 1e-9);
        }
    }

    // Random samples that overlap, nest, touch and repeat, and random windows:
    // the laid-out totals agree with the plain ones.
    void agreesWithThePlainTotal_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("span"); // seconds the samples lie in
        for (const quint32 seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u})
            QTest::addRow("seed %u, few and crowded", seed) << seed << 8 << 60;
        for (const quint32 seed : {11u, 12u, 13u, 14u})
            QTest::addRow("seed %u, many", seed) << seed << 400 << 3600;
        QTest::addRow("sparse") << 21u << 50 << 86400;
    }
    void agreesWithThePlainTotal()
    {
        QFETCH(quint32, seed);
        QFETCH(int, samples);
        QFETCH(int, span);
        QRandomGenerator random(seed);
        for (int round = 0; round < 50; ++round) {
            Samples input;
            for (int i = 0; i < samples; ++i) {
                const qint64 start = random.bounded(span) * 1000;
                // Whole seconds so that edges meet, some moments, some copies.
                const int kind = random.bounded(10);
                // One draw in ten repeats an earlier sample, so copies are common.
                if (kind == 0 && !input.empty()) {
                    input.push_back(input[size_t(random.bounded(int(input.size())))]);
                    continue;
                }
                // Lengths run from 1 to span/4 + 1 whole seconds, or 0 for a moment; for span 60,
                // 1 to 16 s.
                const qint64 length = kind == 1 ? 0 : (1 + random.bounded(span / 4 + 1)) * 1000;
                // The pace stays below 5 a second, with a moment counted as one second.
                const double count = kind == 2 ? 0 : random.bounded(5.0) * double(std::max<qint64>(length, 1000)) / 1000;
                input.push_back({start, start + length, count});
            }
            const StepSpans spans(input);
            for (int w = 0; w < 20; ++w) {
                // Windows reach 10 s past each end of the span; every third from is moved by under
                // a second so window edges can fall between sample edges.
                qint64 from = (random.bounded(span + 20) - 10) * 1000 + (w % 3 == 0 ? random.bounded(1000) : 0);
                qint64 to = (random.bounded(span + 20) - 10) * 1000;
                if (w % 5 == 0) std::swap(from, to); // some empty or reversed windows
                const std::optional<double> got = spans.total(from, to);
                const std::optional<double> plain = plainTotal(input, from, to);
                QCOMPARE(got.has_value(), plain.has_value());
                // The allowance is scaled by the total, so large sums get room for rounding that
                // grows with them.
                if (got) QVERIFY2(std::abs(*got - *plain) <= 1e-9 * std::max(1.0, *plain),
                                  qPrintable(QStringLiteral("%1 against %2").arg(*got, 0, 'g', 17).arg(*plain, 0, 'g', 17)));
            }
        }
    }
};

// Runs the tests under a QCoreApplication without a GUI.
QTEST_GUILESS_MAIN(StepSpansTest)
#include "test_step_spans.moc"
