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

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

QString recipeBlock(int n)
{
    QJsonArray ingredients;
    for (int i = 0; i < 8; ++i)
        ingredients.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("Ingredient %1-%2").arg(n).arg(i)},
                                       {QStringLiteral("amount"), 50 + 10 * i},
                                       {QStringLiteral("unit"), QStringLiteral("g")}});
    QJsonArray steps;
    for (int i = 0; i < 5; ++i) steps.append(QStringLiteral("Step %1 of recipe %2: stir well and wait a little.").arg(i + 1).arg(n));
    const QJsonObject recipe{{QStringLiteral("language"), QStringLiteral("en")},
                             {QStringLiteral("title"), QStringLiteral("Oat Bowl %1").arg(n)},
                             {QStringLiteral("servings"), 2},
                             {QStringLiteral("prep_time_min"), 10},
                             {QStringLiteral("cook_time_min"), 5},
                             {QStringLiteral("ingredients"), ingredients},
                             {QStringLiteral("instructions"), steps},
                             {QStringLiteral("macros"), QJsonObject{{QStringLiteral("calories"), 320.0},
                                                                    {QStringLiteral("protein"), 12},
                                                                    {QStringLiteral("carbs"), 46},
                                                                    {QStringLiteral("fat"), 9.5}}}};
    return QStringLiteral("```recipe\n") + QString::fromUtf8(QJsonDocument(recipe).toJson(QJsonDocument::Compact)) +
           QStringLiteral("\n```\n\n");
}

// Prose paragraphs, a short list now and then, up to `size` characters.
QString prose(qsizetype size, int seed)
{
    const QString words[] = {QStringLiteral("Protein"), QStringLiteral("helps"), QStringLiteral("you"),
                             QStringLiteral("recover,"), QStringLiteral("so"), QStringLiteral("aim"),
                             QStringLiteral("for"), QStringLiteral("about"), QStringLiteral("30 g"),
                             QStringLiteral("at"), QStringLiteral("each"), QStringLiteral("meal.")};
    QString out;
    int i = seed;
    while (out.size() < size) {
        if (i % 97 == 0) out += QStringLiteral("\n\n- **Water:** two more glasses\n- **Steps:** a short walk\n\n");
        out += words[i % 12];
        out += (++i % 60 == 0) ? QStringLiteral("\n\n") : QStringLiteral(" ");
    }
    return out;
}

// `salt` names the recipes: the block decoder keeps what it decoded, so each
// stream brings recipes it has not seen.
QString reply(qsizetype bytes, int salt)
{
    const QString a = recipeBlock(2 * salt), b = recipeBlock(2 * salt + 1);
    const qsizetype text = std::max<qsizetype>(bytes - a.size() - b.size(), 60);
    return prose(text / 3, 0) + QStringLiteral("\n\n") + a + prose(text / 3, 7) + QStringLiteral("\n\n") + b +
           prose(text - 2 * (text / 3), 13);
}

// Three words or a line at a time, as the coach streams.
QStringList deltas(const QString &text)
{
    QStringList out;
    QString current;
    int words = 0;
    for (const QChar c : text) {
        current += c;
        if ((c == QLatin1Char(' ') && ++words == 3) || c == QLatin1Char('\n')) {
            out << current;
            current.clear();
            words = 0;
        }
    }
    if (!current.isEmpty()) out << current;
    return out;
}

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
