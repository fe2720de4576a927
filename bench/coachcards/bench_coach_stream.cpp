// The coach's reply streaming into the chat screen, per piece, beside its
// floor (the same pieces appended to one plain Text), runs interleaved so a
// loaded machine weighs on both alike: bench_reply_frames run in `chat` and
// in `plain` mode on one signed-in data folder, replies of 1 and 20 KB of the
// same mix (a short recipe block in every KB).
// Per mode and size: the wall to the frame that shows a piece, the UI
// thread's CPU to that frame and over the piece's whole gap (from the
// previous piece's frame: work left for later included), the longest single
// UI-thread step, the pieces over 16.7 ms of each; the 20 KB pieces against
// the 1 KB ones; and the first recipe card on its own (the pieces from its
// making to its showing whole: their largest gap and step, and their sum).
// Figures are median [min..max] over the runs of each run's figure.
//   bench_coach_stream [RUNS [KB...]]        (RUNS 5, sizes 1 20)
//   e.g.  uptime; taskset -c 5 build/bench/coachcards/bench_coach_stream 5
// BENCH_KEEP_DATA=1 keeps the prepared folder, for bench_reply_frames by hand.
#include "home/LogGenerator.h"
#include "support/Spawn.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using bench::median;
using bench::spread;

struct Piece {
    double ms = 0, cpu = 0, gap = 0, step = 0, wallStep = 0;
    bool card = false;
};

// One run's pieces of one size.
using Pieces = std::vector<Piece>;

std::map<int, Pieces> parse(const bench::Run &run, std::map<int, std::string> *mix)
{
    std::map<int, Pieces> out;
    for (const std::string &line : run.lines) {
        std::istringstream words(line);
        std::string head;
        words >> head;
        if (head == "size") {
            int kb = 0;
            std::string rest;
            words >> kb;
            std::getline(words, rest);
            (*mix)[kb] = rest;
        } else if (head == "piece") {
            int kb = 0;
            Piece p;
            std::string w;
            words >> kb >> p.ms;
            while (words >> w) {
                if (w == "cpu") words >> p.cpu;
                else if (w == "gap") words >> p.gap;
                else if (w == "step") words >> p.step;
                else if (w == "wallstep") words >> p.wallStep;
                else if (w == "card") p.card = true;
            }
            out[kb].push_back(p);
        }
    }
    return out;
}

// Per-run figures of one mode and size.
struct Series {
    std::vector<double> n, ms, msOver, cpu, cpuMax, gap, gapP95, gapMax, gapOver, stepMax, stepOver;
    std::vector<double> cardPieces, cardGapMax, cardGapSum, cardStepMax;
    void add(const Pieces &pieces)
    {
        if (pieces.empty()) return;
        std::vector<double> m, c, g, st;
        Pieces card;
        for (const Piece &p : pieces) {
            m.push_back(p.ms);
            c.push_back(p.cpu);
            g.push_back(p.gap);
            st.push_back(p.step);
            if (p.card) card.push_back(p);
        }
        const auto over = [](const std::vector<double> &v) {
            return double(std::count_if(v.begin(), v.end(), [](double x) { return x > 16.7; }));
        };
        std::vector<double> sorted = g;
        std::sort(sorted.begin(), sorted.end());
        n.push_back(double(pieces.size()));
        ms.push_back(median(m));
        msOver.push_back(over(m));
        cpu.push_back(median(c));
        cpuMax.push_back(*std::max_element(c.begin(), c.end()));
        gap.push_back(median(g));
        gapP95.push_back(sorted[std::min(sorted.size() - 1, size_t(0.95 * double(sorted.size())))]);
        gapMax.push_back(sorted.back());
        gapOver.push_back(over(g));
        stepMax.push_back(*std::max_element(st.begin(), st.end()));
        stepOver.push_back(over(st));
        if (!card.empty()) {
            double most = 0, sum = 0, step = 0;
            for (const Piece &p : card) {
                most = std::max(most, p.gap);
                sum += p.gap;
                step = std::max(step, p.step);
            }
            cardPieces.push_back(double(card.size()));
            cardGapMax.push_back(most);
            cardGapSum.push_back(sum);
            cardStepMax.push_back(step);
        }
    }
    void print(const char *mode, int kb) const
    {
        std::printf("%-5s %2d KB  pieces %s\n", mode, kb, spread(n, "%.0f").c_str());
        std::printf("    to its frame: wall %s ms (over 16.7: %s), cpu %s ms (largest %s)\n", spread(ms, "%.2f").c_str(),
                    spread(msOver, "%.0f").c_str(), spread(cpu, "%.2f").c_str(), spread(cpuMax).c_str());
        std::printf("    piece CPU (gap): median %s ms, p95 %s, largest %s, over 16.7: %s\n", spread(gap, "%.2f").c_str(),
                    spread(gapP95, "%.2f").c_str(), spread(gapMax).c_str(), spread(gapOver, "%.0f").c_str());
        std::printf("    longest UI-thread step: cpu %s ms, steps over 16.7: %s\n", spread(stepMax).c_str(),
                    spread(stepOver, "%.0f").c_str());
        if (!cardPieces.empty())
            std::printf("    first recipe card: %s pieces, largest piece CPU %s ms, longest step %s ms, CPU in all %s ms\n",
                        spread(cardPieces, "%.0f").c_str(), spread(cardGapMax).c_str(), spread(cardStepMax).c_str(),
                        spread(cardGapSum).c_str());
    }
};

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    std::vector<std::string> sizes;
    for (int i = 2; i < argc; ++i) sizes.push_back(argv[i]);
    if (sizes.empty()) sizes = {"1", "20"};
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_QUICK_BACKEND", "software", 1);
    QTemporaryDir root;
    if (std::getenv("BENCH_KEEP_DATA")) {
        root.setAutoRemove(false);
        std::fprintf(stderr, "data in %s\n", qPrintable(root.path()));
    }
    const std::string dir = (root.path() + QStringLiteral("/coach")).toStdString();
    const QString file = root.path() + QStringLiteral("/coach.json");
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly)) return 1;
        out.write(QJsonDocument(benchlog::scenario(0, QDate::currentDate())).toJson(QJsonDocument::Compact));
    }
    if (bench::spawn({NALVO_BIN, "--data-dir", dir, "--scenario", file.toStdString(), "--exit-on-first-frame"}).readyMs < 0) {
        std::fprintf(stderr, "could not prepare the data folder\n");
        return 1;
    }
    std::map<std::string, std::map<int, Series>> series;
    std::map<int, std::string> mix;
    for (int r = 0; r < runs; ++r)
        for (const char *mode : {"chat", "plain"}) {
            std::vector<std::string> args = {REPLY_FRAMES_BIN, dir, mode};
            args.insert(args.end(), sizes.begin(), sizes.end());
            const bench::Run run = bench::spawn(args, {});
            if (!run.ok) std::fprintf(stderr, "a %s run failed\n", mode);
            for (const auto &[kb, pieces] : parse(run, &mix)) series[mode][kb].add(pieces);
        }
    std::printf("runs %d; median [min..max] over the runs of each run's figure\n", runs);
    for (const auto &[kb, text] : mix) std::printf("reply %d KB:%s\n", kb, text.c_str());
    for (const char *mode : {"chat", "plain"})
        for (const auto &[kb, s] : series[mode]) s.print(mode, kb);
    const auto &chat = series["chat"];
    if (chat.size() >= 2) {
        const Series &small = chat.begin()->second, &large = chat.rbegin()->second;
        std::printf("chat: median piece CPU %d KB / %d KB: %.2fx; to the frame %.2fx\n", chat.rbegin()->first,
                    chat.begin()->first, median(large.gap) / median(small.gap), median(large.cpu) / median(small.cpu));
    }
    return 0;
}
