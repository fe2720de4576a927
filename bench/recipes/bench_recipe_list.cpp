// One keystroke of "All Recipes" over 10k recipes (a query, two tags, a
// calorie range and a sort), beside its floor from the same run:
//
//   ListKeystroke        a letter added to or taken from the query: the visible list and its card rows
//   SubstringScanFloor   a case-insensitive substring scan of 10k prepared (lower-cased) names
//
// The budget is one frame (16 ms).

#include "screens/suggestions/RecipesListScreenState.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>

namespace {

constexpr int kSize = 10000;

QList<RecipeModel> catalogue()
{
    static const QStringList tags = {"high-protein", "low-carb", "breakfast", "lunch", "dinner", "snack", "dessert",
                                     "vegetarian", "vegan", "gulf", "levantine", "air_fryer", "keto"};
    static const QStringList words = {"chicken", "salad", "lentil", "soup", "grilled", "rice", "oats", "beef",
                                      "hummus", "wrap", "bowl", "kabsa", "tuna", "pasta", "shakshuka"};
    QRandomGenerator rng(7);
    QList<RecipeModel> out;
    for (int i = 0; i < kSize; ++i) {
        RecipeModel r;
        r.id = QStringLiteral("r%1").arg(i);
        r.nameEn = words.at(int(rng.bounded(words.size()))) + QLatin1Char(' ') + words.at(int(rng.bounded(words.size())))
                   + QLatin1Char(' ') + QString::number(i);
        r.nameAr = r.nameEn;
        r.nutrition.calories = int(rng.bounded(1200));
        r.nutrition.protein = int(rng.bounded(60));
        r.tags = {tags.at(int(rng.bounded(tags.size()))), tags.at(int(rng.bounded(tags.size())))};
        out.append(r);
    }
    return out;
}

RecipesListScreenState &screen()
{
    static RecipesListScreenState *s = [] {
        auto *list = new RecipesListScreenState;
        list->setCatalogue(catalogue());
        list->toggleTag(QStringLiteral("high-protein"));
        list->toggleTag(QStringLiteral("vegan"));
        list->setRange(150, 750);
        list->setSortOption(RecipesListScreenState::proteinHigh);
        return list;
    }();
    return *s;
}

void ListKeystroke(benchmark::State &state)
{
    RecipesListScreenState &list = screen();
    int flip = 0;
    for (auto _ : state) {
        // Filters, sorts and brings the card rows up to date.
        list.setQuery((flip++ & 1) ? QStringLiteral("chi") : QStringLiteral("chic"));
        benchmark::DoNotOptimize(list.recipes()->count());
    }
}

void SubstringScanFloor(benchmark::State &state)
{
    QStringList names;
    for (const RecipeModel &r : catalogue()) names.append(r.nameEn.toLower());
    int flip = 0;
    for (auto _ : state) {
        const QString query = (flip++ & 1) ? QStringLiteral("chi") : QStringLiteral("chic");
        int hits = 0;
        for (const QString &name : std::as_const(names)) hits += name.contains(query) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
}

} // namespace

BENCHMARK(ListKeystroke)->Unit(benchmark::kMillisecond);
BENCHMARK(SubstringScanFloor)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
