// Ranking recipes for what is left of today, on catalogues of 1k and 10k
// recipes, each beside its floor from the same run:
//
//   SortByFit         RecipeFit::sortByFit of the whole catalogue
//   SortDoublesFloor  sorting as many precomputed doubles (the floor)
//   NutritionRebuild  the plans tab's nutrition half: fits-now, the four
//                     meal slots and the collection counts

#include "screens/suggestions/MealSuggestionScreenState.h"
#include "services/RecipeFit.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace {

// all holds every recipe. categories[0] to [4] hold the recipes drawn into each of five groups,
// each group sorted by rating, highest first.
struct Catalogue {
    QList<RecipeModel> all;
    QList<RecipeModel> categories[5];
};

const Catalogue &catalogue(int size)
{
    // A catalogue is built once per size and kept for the run, so the three benchmarks at one size
    // share it. std::map keeps the references, and SortByFit's pointers, valid.
    static std::map<int, Catalogue> made;
    auto it = made.find(size);
    if (it != made.end()) return it->second;
    static const QStringList tags = {"high-protein", "low-carb", "breakfast", "lunch", "dinner", "snack",
                                     "dessert", "vegetarian", "vegan", "gulf", "levantine", "air_fryer", "keto"};
    // The fixed seed makes each size's catalogue the same on every run.
    QRandomGenerator rng(42);
    Catalogue c;
    for (int i = 0; i < size; ++i) {
        RecipeModel r;
        r.id = QStringLiteral("r%1").arg(i);
        r.nameEn = r.id;
        r.nutrition.calories = int(rng.bounded(1400));
        r.nutrition.protein = int(rng.bounded(60));
        r.rating = rng.bounded(5.0);
        r.tags = {tags.at(int(rng.bounded(tags.size()))), tags.at(int(rng.bounded(tags.size())))};
        // This draws 0 to 5; 5 leaves the recipe out of every category, about one in six.
        const int category = int(rng.bounded(6));
        if (category < 5) c.categories[category].append(r);
        c.all.append(r);
    }
    for (auto &list : c.categories)
        std::stable_sort(list.begin(), list.end(), [](const auto &a, const auto &b) { return a.rating > b.rating; });
    return made.emplace(size, std::move(c)).first->second;
}

void SortByFit(benchmark::State &state)
{
    const Catalogue &c = catalogue(int(state.range(0)));
    QList<const RecipeModel *> pointers;
    for (const RecipeModel &r : c.all) pointers.append(&r);
    for (auto _ : state) benchmark::DoNotOptimize(RecipeFit::sortByFit(pointers, 700, 2000.0, 0.6));
}

void SortDoublesFloor(benchmark::State &state)
{
    const Catalogue &c = catalogue(int(state.range(0)));
    std::vector<double> scores;
    for (const RecipeModel &r : c.all) scores.push_back(RecipeFit::_score(r, 2000.0, 700, 0.6));
    for (auto _ : state) {
        // The scores are copied inside the loop so that each iteration sorts unsorted scores
        // again.
        std::vector<double> copy = scores;
        std::stable_sort(copy.begin(), copy.end(), std::greater<double>());
        benchmark::DoNotOptimize(copy.data());
    }
}

void NutritionRebuild(benchmark::State &state)
{
    using Screen = MealSuggestionScreenState;
    const Catalogue &c = catalogue(int(state.range(0)));
    // The list order is all first, then the five categories in order.
    const Screen::Catalogue lists{&c.all, &c.categories[0], &c.categories[1], &c.categories[2], &c.categories[3],
                                  &c.categories[4]};
    Screen::Eaten eaten;
    // These are the calories and protein already eaten today.
    eaten.calories = 900;
    eaten.protein = 60;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Screen::_fitsNow(c.all, Screen::Goals(), eaten));
        benchmark::DoNotOptimize(Screen::_slots(lists, 2000));
        benchmark::DoNotOptimize(Screen::_collections(c.all));
    }
}

} // namespace

BENCHMARK(SortByFit)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(SortDoublesFloor)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(NutritionRebuild)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
