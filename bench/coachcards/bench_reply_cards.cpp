// A coach reply streamed in a few words at a time, re-rendered after every
// delta as the reply bubble does: the text so far split into pieces (rows
// synced in place), then every block recognized (decode, recipe record),
// and every recipe card's identifier and saved lookup. Replies of 1, 5, 10
// and 20 KB, each with two recipe blocks (one a third in, one two thirds in).
//
//   Rerender/<KB>   the whole stream, one re-render per delta
//   CopyScan/<KB>   the same deltas, each only copying the text so far and
//                   scanning its lines for fences: the floor of any re-render
//
// Counters, per delta over three streams: median_ms, last_ms (the full
// reply) and max_ms; deltas is the number of deltas in one reply.

#include "controllers/RecipesController.h"
#include "models/chat/ChatRecords.h"
#include "screens/coach/widgets/cards/CardBlockBuilderState.h"
#include "utils/MarkdownBlocks.h"
#include "ReplyText.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using namespace replytext;

// Runs the stream, timing `render` after each delta; the counters are per delta.
void stream(benchmark::State &state, const std::function<void(const QString &)> &render)
{
    const int kb = int(state.range(0));
    static int salt = 0;
    QStringList parts;
    std::vector<double> times;
    double last = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        parts = deltas(reply(qsizetype(kb) * 1024, ++salt));
        StreamingTurn turn;
        double total = 0;
        for (const QString &part : parts) {
            clock.start();
            turn.appendDelta(part);
            render(turn.assembledText());
            const double ms = double(clock.nsecsElapsed()) / 1e6;
            times.push_back(ms);
            total += ms;
            last = ms;
        }
        state.SetIterationTime(total / 1e3);
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["max_ms"] = *std::max_element(times.begin(), times.end());
    state.counters["last_ms"] = last;
    state.counters["deltas"] = double(parts.size());
    state.counters["reply_chars"] = double(parts.join(QString()).size());
}

void Rerender(benchmark::State &state)
{
    RecipesController recipes; // unregistered: no user, an empty saved list
    int recipeCards = 0;
    MarkdownBlocks *blocks = nullptr;
    stream(state, [&](const QString &text) {
        if (!blocks || text.size() < blocks->text().size()) {
            delete blocks;
            blocks = new MarkdownBlocks;
        }
        blocks->setText(text);
        recipeCards = 0;
        for (const QVariant &v : blocks->pieces()) {
            const QVariantMap piece = v.toMap();
            if (piece.value(QStringLiteral("kind")).toString() != QLatin1String("block")) continue;
            const CardBlock block = recognizeCardBlock(piece.value(QStringLiteral("info")).toString(),
                                                       piece.value(QStringLiteral("text")).toString());
            if (!block.recipe) continue;
            const QVariant record = QVariant::fromValue(*block.recipe);
            benchmark::DoNotOptimize(recipes.isChatRecipeSaved(record.value<ChatRecipeCardData>()));
            ++recipeCards;
        }
    });
    delete blocks;
    state.counters["recipe_cards"] = recipeCards;
}

void CopyScan(benchmark::State &state)
{
    stream(state, [](const QString &text) {
        QString copy = text;
        copy.detach();
        int fences = 0;
        for (qsizetype at = 0; at < copy.size();) {
            qsizetype end = copy.indexOf(QLatin1Char('\n'), at);
            if (end < 0) end = copy.size();
            if (QStringView(copy).sliced(at, end - at).trimmed().startsWith(QLatin1String("```"))) ++fences;
            at = end + 1;
        }
        benchmark::DoNotOptimize(fences);
    });
}

} // namespace

BENCHMARK(Rerender)->Arg(1)->Arg(5)->Arg(10)->Arg(20)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(CopyScan)->Arg(1)->Arg(5)->Arg(10)->Arg(20)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
