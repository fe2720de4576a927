/*
 * Turns free text describing a meal, in English or Arabic, into food items with gram weights and
 * then into nutrition figures. parse normalizes the text, rewrites "and a half", number ranges and
 * digits glued to letters, and splits the result into phrases at punctuation and joining words.
 * parsePhrase then reads each phrase left to right, holding a pending amount and unit until a food
 * name takes them. All matching goes through one lazily built Vocabulary that indexes every food,
 * unit, number word and negation from the static tables by its normalized first word. analyzeText
 * scales each food's per-100 g values by the item's grams and sums them, and
 * completedAnalysisFields turns that analysis into a map.
 */
#include "backend/FoodTable.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// One row of the food table; key is the value stored in FoodItem::food, and Vocabulary::foodByKey
// maps it back to this row.
struct Food {
    const char *key;
    const char *en;
    const char *ar;
    const char *emoji;
    double kcal, protein, carbs, fat; // per 100 g
    double servingGrams;              // one usual portion (a plate, a cup...)
    // gramsOf uses pieceGrams when there is no unit or a piece unit, falling back to servingGrams
    // when it is 0: "2 eggs" is 2 × 50 = 100 g, while "2 salads" is 2 × 150 = 300 g.
    double pieceGrams;                // 0: not counted in pieces
    // analyzeText averages these scores over a meal, weighting each one by the item's calories.
    int healthScore;                  // 1..10
    const char *enNames;              // "|"-separated
    const char *arNames;
};

// Common foods and dishes, values per 100 g.
const Food kFoods[] = {
    {"rice", "Rice", "رز", "🍚", 130, 2.7, 28, 0.3, 200, 0, 6,
     "rice|white rice|plain rice|basmati rice|basmati", "أرز|رز|رز أبيض|أرز أبيض|رز بسمتي"},
    {"grilled_chicken", "Grilled chicken", "دجاج مشوي", "🍗", 165, 31, 0, 3.6, 150, 0, 8,
     "chicken|grilled chicken|chicken breast|chicken breasts|roast chicken",
     "دجاج|دجاج مشوي|فراخ|فراخ مشوية|صدر دجاج|صدور دجاج|دجاجة"},
    {"fried_chicken", "Fried chicken", "دجاج مقلي", "🍗", 260, 24, 9, 14, 150, 0, 4,
     "fried chicken|broasted chicken|broast|chicken nuggets|nuggets", "دجاج مقلي|بروستد|دجاج بروستد|ناجتس"},
    {"egg", "Eggs", "بيض", "🥚", 155, 13, 1.1, 11, 100, 50, 8,
     "egg|eggs|boiled egg|boiled eggs", "بيض|بيضة|بيض مسلوق"},
    {"omelette", "Omelette", "أومليت", "🍳", 154, 11, 0.6, 12, 120, 0, 7,
     "omelette|omelet|scrambled eggs|fried egg|fried eggs", "أومليت|عجة|بيض مقلي|بيض مخفوق"},
    {"bread", "Bread", "خبز", "🍞", 265, 9, 49, 3.2, 60, 60, 5,
     "bread|pita|pita bread|arabic bread|flatbread", "خبز|عيش|خبز عربي|خبز بر"},
    {"toast", "Toast", "توست", "🍞", 313, 10, 55, 4.5, 60, 30, 5, "toast|toast bread|sandwich bread",
     "توست|خبز توست"},
    {"salad", "Green salad", "سلطة خضراء", "🥗", 20, 1.2, 3.5, 0.2, 150, 0, 10,
     "salad|green salad|garden salad|mixed salad|vegetable salad", "سلطة|سلطة خضراء|سلطة خضار|سلطة خضرا"},
    {"tabbouleh", "Tabbouleh", "تبولة", "🥗", 120, 2.5, 13, 7, 150, 0, 9, "tabbouleh|tabouleh|tabbouli", "تبولة"},
    {"fattoush", "Fattoush", "فتوش", "🥗", 90, 2, 10, 5, 150, 0, 9, "fattoush", "فتوش"},
    {"apple", "Apple", "تفاح", "🍎", 52, 0.3, 14, 0.2, 180, 180, 9, "apple|apples", "تفاح|تفاحة"},
    {"banana", "Banana", "موز", "🍌", 89, 1.1, 23, 0.3, 120, 120, 8, "banana|bananas", "موز|موزة"},
    {"orange", "Orange", "برتقال", "🍊", 47, 0.9, 12, 0.1, 130, 130, 9, "orange|oranges", "برتقال|برتقالة"},
    {"dates", "Dates", "تمر", "🌴", 282, 2.5, 75, 0.4, 24, 8, 7, "date|dates", "تمر|تمرة|تمرات|رطب"},
    {"grapes", "Grapes", "عنب", "🍇", 69, 0.7, 18, 0.2, 150, 0, 8, "grapes|grape", "عنب"},
    {"watermelon", "Watermelon", "بطيخ", "🍉", 30, 0.6, 7.6, 0.2, 280, 0, 9, "watermelon", "بطيخ|حبحب"},
    {"milk", "Milk", "حليب", "🥛", 61, 3.2, 4.8, 3.3, 250, 0, 7, "milk", "حليب"},
    {"yogurt", "Yogurt", "زبادي", "🥣", 61, 3.5, 4.7, 3.3, 170, 0, 8, "yogurt|yoghurt|laban", "زبادي|روب|لبن"},
    {"cheese", "Cheese", "جبن", "🧀", 264, 14, 4, 21, 30, 30, 5, "cheese|feta|white cheese|cheddar",
     "جبن|جبنة|جبن أبيض|جبنة بيضاء|شيدر"},
    {"labneh", "Labneh", "لبنة", "🥣", 154, 6, 4, 13, 50, 0, 6, "labneh|labne", "لبنة"},
    {"hummus", "Hummus", "حمص", "🥣", 166, 8, 14, 10, 100, 0, 8, "hummus|houmous|humus", "حمص"},
    {"falafel", "Falafel", "فلافل", "🧆", 333, 13, 32, 18, 85, 17, 4, "falafel|falafels", "فلافل|طعمية"},
    {"ful", "Ful medames", "فول مدمس", "🥣", 130, 7, 16, 4.5, 200, 0, 7, "ful|foul|ful medames|fava beans",
     "فول|فول مدمس"},
    {"shawarma", "Shawarma", "شاورما", "🌯", 220, 13, 21, 9, 250, 250, 4,
     "shawarma|shawerma|chicken shawarma|shawarma sandwich", "شاورما|شاورمة|شاورما دجاج"},
    {"kabsa", "Kabsa", "كبسة", "🍛", 170, 9, 20, 6, 400, 0, 6, "kabsa|kabsah|chicken kabsa", "كبسة|كبسة دجاج"},
    {"mandi", "Mandi", "مندي", "🍛", 180, 10, 19, 7, 400, 0, 6, "mandi|mandy", "مندي|مندي دجاج"},
    {"pasta", "Pasta", "مكرونة", "🍝", 158, 5.8, 31, 0.9, 200, 0, 6, "pasta|spaghetti|macaroni|penne|noodles",
     "مكرونة|معكرونة|باستا|سباغيتي|اسباجيتي|نودلز"},
    {"burger", "Burger", "برجر", "🍔", 250, 13, 24, 11, 220, 220, 3, "burger|burgers|hamburger|cheeseburger",
     "برجر|برغر|همبرجر|همبرغر"},
    {"pizza", "Pizza", "بيتزا", "🍕", 266, 11, 33, 10, 220, 110, 3, "pizza|pizza slice", "بيتزا"},
    {"fries", "French fries", "بطاطس مقلية", "🍟", 312, 3.4, 41, 15, 120, 0, 2, "fries|french fries|chips",
     "بطاطس مقلية|بطاطا مقلية|بطاطس مقلي|فرايز|بطاطس فرايز"},
    {"potato", "Potato", "بطاطس", "🥔", 87, 1.9, 20, 0.1, 170, 170, 7,
     "potato|potatoes|boiled potato|baked potato", "بطاطس|بطاطا|بطاطس مسلوقة"},
    {"fish", "Grilled fish", "سمك مشوي", "🐟", 128, 26, 0, 2.7, 150, 0, 9, "fish|grilled fish|white fish|hammour",
     "سمك|سمك مشوي|سمكة|هامور"},
    {"salmon", "Salmon", "سلمون", "🐟", 208, 20, 0, 13, 150, 0, 9, "salmon", "سلمون|سالمون"},
    {"tuna", "Tuna", "تونة", "🐟", 116, 26, 0, 1, 100, 0, 8, "tuna|canned tuna", "تونة"},
    {"beef", "Beef", "لحم", "🥩", 250, 26, 0, 15, 150, 0, 5, "beef|steak|beef steak|meat|minced meat",
     "لحم|لحمة|لحم بقر|ستيك|لحم مفروم"},
    {"lamb", "Lamb", "لحم غنم", "🍖", 294, 25, 0, 21, 150, 0, 5, "lamb|mutton|lamb chops",
     "لحم غنم|لحم ضأن|خروف|لحم خروف|ريش"},
    {"kofta", "Kofta", "كفتة", "🍢", 250, 17, 5, 18, 150, 40, 5, "kofta|kafta|kebab|kebabs|kabab", "كفتة|كباب"},
    {"lentil_soup", "Lentil soup", "شوربة عدس", "🍲", 70, 4, 10, 1.5, 250, 0, 9, "lentil soup|lentils",
     "شوربة عدس|عدس"},
    {"soup", "Vegetable soup", "شوربة خضار", "🍲", 40, 1.5, 6, 1.2, 250, 0, 9, "soup|vegetable soup",
     "شوربة|شوربة خضار"},
    {"oats", "Oatmeal", "شوفان", "🥣", 71, 2.5, 12, 1.5, 250, 0, 9, "oatmeal|oats|porridge", "شوفان"},
    {"orange_juice", "Orange juice", "عصير برتقال", "🧃", 45, 0.7, 10, 0.2, 250, 0, 5,
     "orange juice|juice|fresh juice", "عصير برتقال|عصير"},
    {"coffee", "Coffee", "قهوة", "☕", 2, 0.3, 0, 0, 240, 0, 7,
     "coffee|black coffee|espresso|americano|arabic coffee", "قهوة|قهوة عربية|قهوة سوداء|اسبريسو"},
    {"latte", "Latte", "لاتيه", "☕", 54, 3.4, 4.8, 2.5, 300, 0, 6, "latte|cappuccino|flat white",
     "لاتيه|لاتي|كابتشينو|كابوتشينو"},
    {"tea", "Tea", "شاي", "🍵", 1, 0, 0.3, 0, 240, 0, 8, "tea|green tea|black tea", "شاي|شاي أخضر"},
    {"sugar", "Sugar", "سكر", "🍬", 387, 0, 100, 0, 5, 5, 2, "sugar", "سكر"},
    {"olive_oil", "Olive oil", "زيت زيتون", "🫒", 884, 0, 0, 100, 14, 0, 7, "olive oil|oil", "زيت زيتون|زيت"},
    {"avocado", "Avocado", "أفوكادو", "🥑", 160, 2, 8.5, 14.7, 150, 150, 9, "avocado", "أفوكادو"},
    {"croissant", "Croissant", "كرواسون", "🥐", 406, 8, 46, 21, 60, 60, 3, "croissant|croissants",
     "كرواسون|كرواسان"},
    {"chocolate", "Chocolate", "شوكولاتة", "🍫", 546, 4.9, 61, 31, 40, 0, 2, "chocolate|chocolate bar",
     "شوكولاتة|شوكولا|شكولاتة"},
    {"cake", "Cake", "كيك", "🍰", 350, 5, 50, 15, 80, 80, 2, "cake|cupcake", "كيك|كيكة|كعكة"},
    {"cucumber", "Cucumber", "خيار", "🥒", 15, 0.7, 3.6, 0.1, 120, 120, 10, "cucumber|cucumbers", "خيار|خيارة"},
    {"tomato", "Tomato", "طماطم", "🍅", 18, 0.9, 3.9, 0.2, 120, 120, 10, "tomato|tomatoes", "طماطم|طماطة|بندورة"},
    {"sambusa", "Sambusa", "سمبوسة", "🥟", 260, 6, 25, 15, 80, 40, 3, "samosa|samosas|sambusa|sambousek",
     "سمبوسة|سمبوسك"},
    {"nuts", "Nuts", "مكسرات", "🥜", 579, 21, 22, 50, 30, 0, 8, "nuts|mixed nuts|almonds|peanuts|walnuts",
     "مكسرات|لوز|فول سوداني|جوز|فستق"},
    {"sandwich", "Sandwich", "ساندويتش", "🥪", 250, 11, 30, 9, 180, 180, 5,
     "sandwich|sandwiches|chicken sandwich|cheese sandwich", "ساندويتش|ساندوتش|سندويش|سندويتش"},
};

// Units: what one of them weighs in grams, or that it counts pieces or portions.
enum class UnitKind { Grams, Piece, Serving };
// For Grams units the quantity is multiplied by grams; Piece and Serving ignore grams and take the
// weight from the food's own pieceGrams or servingGrams, and volumes are counted as one gram per
// millilitre.
struct Unit {
    UnitKind kind;
    double grams; // Grams: grams per unit
    const char *names;
};
// Names that share a first word are compared longest first, so "ملعقة صغيرة" (5 g) wins over the
// bare "ملعقة" (15 g) even though they belong to different rows.
const Unit kUnits[] = {
    {UnitKind::Grams, 1, "g|gm|gms|gr|gram|grams|gramme|grammes|جرام|جرامات|غرام|غرامات|جم|غ|جرم"},
    {UnitKind::Grams, 1000, "kg|kgs|kilo|kilos|kilogram|kilograms|كيلو|كيلوجرام|كيلوغرام|كجم|كغ"},
    {UnitKind::Grams, 1, "ml|millilitre|millilitres|milliliter|milliliters|مل|ملي|مللي"},
    {UnitKind::Grams, 1000, "l|litre|litres|liter|liters|لتر|لترات"},
    {UnitKind::Grams, 28.35, "oz|ounce|ounces"},
    {UnitKind::Grams, 15, "spoon|spoons|tablespoon|tablespoons|tbsp|ملعقة|ملاعق|ملعقة كبيرة"},
    {UnitKind::Grams, 5, "teaspoon|teaspoons|tsp|ملعقة صغيرة"},
    {UnitKind::Grams, 30, "handful|handfuls|حفنة|كمشة"},
    {UnitKind::Piece, 0,
     "piece|pieces|pc|pcs|slice|slices|loaf|loaves|fillet|fillets|حبة|حبات|قطعة|قطع|شريحة|شرائح|رغيف|أرغفة"},
    {UnitKind::Serving, 0,
     "plate|plates|bowl|bowls|cup|cups|glass|glasses|mug|mugs|serving|servings|portion|portions|"
     "طبق|أطباق|صحن|صحون|كوب|أكواب|كاس|كاسات|كاسة|فنجان|فناجين|وجبة|حصة|زبدية|سلطانية"},
};

const char *const kEnNumbers[][2] = {
    {"a", "1"},     {"an", "1"},      {"one", "1"},     {"two", "2"},     {"three", "3"},  {"four", "4"},
    {"five", "5"},  {"six", "6"},     {"seven", "7"},   {"eight", "8"},   {"nine", "9"},   {"ten", "10"},
    {"eleven", "11"}, {"twelve", "12"}, {"half", "0.5"}, {"quarter", "0.25"}, {"couple", "2"}, {"dozen", "12"},
    {"thirteen", "13"}, {"fourteen", "14"}, {"fifteen", "15"}, {"sixteen", "16"}, {"seventeen", "17"},
    {"eighteen", "18"}, {"nineteen", "19"}, {"twenty", "20"}, {"thirty", "30"}, {"forty", "40"},
    {"fifty", "50"}, {"sixty", "60"}, {"seventy", "70"}, {"eighty", "80"}, {"ninety", "90"},
    {"hundred", "100"}, {"thousand", "1000"}, {"zero", "0"},
};
// These words are normalized before they are inserted, so lookups made with normalized input text
// find them.
const char *const kArNumbers[][2] = {
    {"واحد", "1"},   {"واحدة", "1"},  {"اثنين", "2"},  {"اثنان", "2"},  {"اتنين", "2"}, {"ثنتين", "2"},
    {"ثلاث", "3"},   {"ثلاثة", "3"},  {"تلات", "3"},   {"تلاتة", "3"},  {"أربع", "4"},  {"أربعة", "4"},
    {"خمس", "5"},    {"خمسة", "5"},   {"ست", "6"},     {"ستة", "6"},    {"سبع", "7"},   {"سبعة", "7"},
    {"ثمان", "8"},   {"ثماني", "8"},  {"ثمانية", "8"}, {"تسع", "9"},    {"تسعة", "9"},  {"عشر", "10"},
    {"عشرة", "10"},  {"نص", "0.5"},   {"نصف", "0.5"},  {"ربع", "0.25"}, {"عشرين", "20"}, {"ثلاثين", "30"},
    {"أربعين", "40"}, {"خمسين", "50"}, {"مية", "100"},  {"مئة", "100"},  {"ميتين", "200"}, {"مئتين", "200"},
    {"مئتان", "200"}, {"ألف", "1000"},  {"صفر", "0"},
};

// Words that leave the foods after them in their phrase out: "coffee
// without sugar", "قهوة بدون سكر".
const char *const kNegations[] = {"without", "no", "minus", "بدون", "بلا", "دون", "غير"};

// The marker that "and a half" / "ونص" leaves for the amount before it.
const QString kHalfMarker = QStringLiteral("_half_");

// Built once from the static tables; each lookup in foods or units is keyed by a name's first word
// and holds every name that begins with it.
struct Vocabulary {
    // Each name as its normalized words, longest names first per first word.
    QHash<QString, QList<QPair<QStringList, int>>> foods; // first word -> (words, food index)
    // Unit names share one index with each other but not with the foods, and parsePhrase decides
    // between a unit match and a food match.
    QHash<QString, QList<QPair<QStringList, int>>> units; // first word -> (words, unit index)
    // Maps a normalized number word to its value, for example "twenty" to 20.
    QHash<QString, double> numbers;
    // Maps a food key to its index in kFoods, so that a FoodItem can be traced back to its
    // nutrition row.
    QHash<QString, int> foodByKey;
    // Stored normalized so they compare directly against the normalized words of a phrase.
    QStringList negations;
};

// The list is re-sorted after every append so it stays longest-first; the sort is stable, so names
// of equal length keep table order, and matchAt keeps the earliest of them because it only
// replaces a match with a strictly longer one.
void addNames(QHash<QString, QList<QPair<QStringList, int>>> &into, const char *names, int index)
{
    for (const QString &name : QString::fromUtf8(names).split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const QStringList words = FoodTable::normalize(name).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty()) continue;
        auto &list = into[words.first()];
        list.append({words, index});
        std::stable_sort(list.begin(), list.end(),
                         [](const auto &a, const auto &b) { return a.first.size() > b.first.size(); });
    }
}

// The static local is initialized once, on first use, and C++ guarantees that this initialization
// runs only once even across threads; normalize does not call back into vocabulary, so building it
// cannot recurse.
const Vocabulary &vocabulary()
{
    static const Vocabulary v = [] {
        Vocabulary out;
        for (int i = 0; i < int(std::size(kFoods)); ++i) {
            addNames(out.foods, kFoods[i].enNames, i);
            addNames(out.foods, kFoods[i].arNames, i);
            out.foodByKey.insert(QString::fromLatin1(kFoods[i].key), i);
        }
        for (int i = 0; i < int(std::size(kUnits)); ++i) addNames(out.units, kUnits[i].names, i);
        // English number words are inserted without normalize because they are already lowercase
        // single words, which normalize would leave unchanged.
        for (const auto &n : kEnNumbers) out.numbers.insert(QString::fromLatin1(n[0]), QByteArray(n[1]).toDouble());
        for (const auto &n : kArNumbers)
            out.numbers.insert(FoodTable::normalize(QString::fromUtf8(n[0])), QByteArray(n[1]).toDouble());
        for (const char *w : kNegations) out.negations << FoodTable::normalize(QString::fromUtf8(w));
        return out;
    }();
    return v;
}

// The forms a word may stand for, most literal first: the word, without the
// Arabic article, without a leading "و" (and) or "ب" (with).
struct Form {
    // One candidate spelling of an input word, as matchAt and numberAt try it.
    QString word;
    // Set on forms that drop the leading letter; parse uses it to start a new phrase, and matchAt
    // accepts such forms only for a name's first word.
    bool conjunction = false; // a leading "و"/"ب" was taken off
};
// The article is removed only while at least two letters remain. For example, "والرز" yields
// itself, "الرز" and "رز", and the last two carry the conjunction flag.
QList<Form> formsOf(const QString &word)
{
    static const QString al = QStringLiteral("ال");
    QList<Form> forms{{word, false}};
    if (word.startsWith(al) && word.size() > 3) forms.append({word.mid(2), false});
    if ((word.startsWith(QChar(0x0648)) || word.startsWith(QChar(0x0628))) && word.size() > 2) {
        const QString rest = word.mid(1);
        forms.append({rest, true});
        if (rest.startsWith(al) && rest.size() > 3) forms.append({rest.mid(2), true});
    }
    return forms;
}

// Plural and dual endings: the stems a word may come from and the count the
// ending says (2 for an Arabic dual, 0 for none).
QList<QPair<QString, double>> stemsOf(const QString &word)
{
    // Stems are tried in order and matchAt stops at the first stem that matches. English
    // "tomatoes" yields "tomato" (from -es) before "tomatoe" (from -s); plural endings give a
    // count of 0, so the amount comes from a number or defaults to 1.
    QList<QPair<QString, double>> stems;
    const auto ends = [&](const char *suffix) { return word.endsWith(QString::fromUtf8(suffix)); };
    const int n = int(word.size());
    // The length guards keep very short words such as "تين" from being cut down to one or two
    // letters.
    if (n >= 5 && (ends("تين") || ends("تان"))) {
        stems.append({word.left(n - 3) + QChar(0x0647), 2}); // بيضتين -> بيضه
        stems.append({word.left(n - 3), 2});
    }
    if (n >= 5 && (ends("ين") || ends("ان"))) stems.append({word.left(n - 2), 2}); // رغيفين -> رغيف
    if (n >= 4 && ends("ات")) {
        stems.append({word.left(n - 2) + QChar(0x0647), 0}); // حبات -> حبه
        stems.append({word.left(n - 2), 0});
    }
    if (n >= 4 && word.endsWith(QLatin1String("ies"))) stems.append({word.left(n - 3) + QLatin1Char('y'), 0});
    if (n >= 4 && word.endsWith(QLatin1String("es"))) stems.append({word.left(n - 2), 0});
    if (n >= 3 && word.endsWith(QLatin1Char('s'))) stems.append({word.left(n - 1), 0});
    return stems;
}

// The result of matchAt; a length of 0 means that nothing matched and index stays -1.
struct Match {
    int index = -1; // food or unit
    int length = 0; // words taken
    // Nonzero only when the first word matched through a dual ending; parsePhrase uses it as the
    // amount when none was given.
    double count = 0; // a dual ending's count
    // The first word matched only after its leading "و" or "ب" was removed.
    bool conjunction = false;
};

// The longest name of `table` that starts at word i.
Match matchAt(const QHash<QString, QList<QPair<QStringList, int>>> &table, const QStringList &words, int i)
{
    // Literal forms are tried before stems, and the search stops at the first form that gives any
    // match, so an exact spelling beats a stripped or stemmed one. Only the first word is stemmed
    // or stripped of a conjunction; the later words of a multi-word name must equal the name's
    // words either as written or without the article.
    Match best;
    const auto tryFirst = [&](const QString &first, double count, bool conjunction) {
        const auto it = table.constFind(first);
        if (it == table.cend()) return;
        for (const auto &[name, index] : *it) {
            // Skips names that are no longer than the match already found, and names that would
            // run past the end of the phrase.
            if (name.size() <= best.length || i + name.size() > words.size()) continue;
            bool all = true;
            for (int k = 1; k < name.size() && all; ++k) {
                bool any = false;
                for (const Form &f : formsOf(words[i + k])) any = any || (!f.conjunction && f.word == name[k]);
                all = any;
            }
            if (all) best = {index, int(name.size()), count, conjunction};
        }
    };
    for (const Form &f : formsOf(words[i])) {
        tryFirst(f.word, 0, f.conjunction);
        if (best.length) return best;
    }
    for (const Form &f : formsOf(words[i])) {
        for (const auto &[stem, count] : stemsOf(f.word)) {
            tryFirst(stem, count, f.conjunction);
            if (best.length) return best;
        }
    }
    return best;
}

// Plain numerals are read first, and infinity or NaN results are rejected. Next, "3/4" gives 0.75,
// while a zero denominator falls through. Last, the number words are looked up through formsOf, so
// "وثلاث" still reads as 3. A leading minus survives here ("-500" gives -500) and is refused later
// by sensible.
std::optional<double> numberAt(const QString &word)
{
    bool ok = false;
    const double v = word.toDouble(&ok);
    if (ok && std::isfinite(v)) return v;
    static const QRegularExpression fraction(QStringLiteral("^(\\d+)/(\\d+)$"));
    if (const auto m = fraction.match(word); m.hasMatch()) {
        const double d = m.captured(2).toDouble();
        if (d > 0) return m.captured(1).toDouble() / d;
    }
    for (const Form &f : formsOf(word)) {
        const auto it = vocabulary().numbers.constFind(f.word);
        if (it != vocabulary().numbers.cend()) return *it;
    }
    return std::nullopt;
}

// "2 slices pizza" gives 2 × 110 = 220 g, "2 plates pizza" gives 2 × 220 = 440 g, "200 g rice"
// gives 200 g, and a bare "rice" with no unit gives 1 × 200 = 200 g because rice has no piece
// weight.
double gramsOf(const Food &food, double quantity, const Unit *unit)
{
    if (!unit) return quantity * (food.pieceGrams > 0 ? food.pieceGrams : food.servingGrams);
    switch (unit->kind) {
    case UnitKind::Grams: return quantity * unit->grams;
    case UnitKind::Piece: return quantity * (food.pieceGrams > 0 ? food.pieceGrams : food.servingGrams);
    case UnitKind::Serving: return quantity * food.servingGrams;
    }
    return 0;
}

// Counts are bounded by kMaxQuantity, every amount by kMaxItemGrams. None of
// a food ("0 eggs") is an amount; less than none is not.
bool sensible(double quantity, const Unit *unit, double grams)
{
    // A weighed amount is exempt from the count bound, because "500 g" is a quantity of 500.
    // signbit also rejects a negative zero.
    const bool weighed = unit && unit->kind == UnitKind::Grams;
    return !std::signbit(quantity) && (weighed || quantity <= FoodTable::kMaxQuantity) && !std::signbit(grams) &&
           grams <= FoodTable::kMaxItemGrams;
}

// The unit stored in a FoodItem; it is empty when the amount is a bare count.
QString unitName(const Unit *unit)
{
    if (!unit) return {};
    switch (unit->kind) {
    case UnitKind::Grams: return QStringLiteral("g");
    case UnitKind::Piece: return QStringLiteral("piece");
    case UnitKind::Serving: return QStringLiteral("serving");
    }
    return {};
}

// One phrase: its words, read left to right. An amount and a unit apply to
// the food that follows them; an amount left at the end of the phrase
// ("rice 200 g") applies to the food before it when that one had none.
void parsePhrase(const QStringList &words, QList<FoodItem> &out)
{
    // The pending quantity and unit belong to the next food that matches. push always clears them,
    // even when sensible refuses the item and nothing is appended.
    const Vocabulary &v = vocabulary();
    std::optional<double> quantity;
    const Unit *unit = nullptr;
    int lastWithoutAmount = -1; // index in `out` of this phrase's last food without an amount
    const auto push = [&](int foodIndex, double count) {
        const Food &food = kFoods[foodIndex];
        double q = quantity.value_or(count > 0 ? count : 1);
        const double grams = gramsOf(food, q, unit);
        if (sensible(q, unit, grams)) {
            out.append({QString::fromLatin1(food.key), q, unitName(unit), grams});
            // Only a food with no amount, no unit and no dual count can later take a trailing
            // amount; any other push clears that candidate.
            lastWithoutAmount = quantity || unit || count > 0 ? -1 : int(out.size()) - 1;
        }
        quantity.reset();
        unit = nullptr;
    };
    bool negated = false;  // after "without": the foods that follow are left out
    bool afterNumber = false;
    for (int i = 0; i < words.size();) {
        const QString &w = words[i];
        // afterNumber is set only by spelled-out number words, so digits never join the following
        // number into one amount.
        const bool wasNumber = std::exchange(afterNumber, false);
        if (w == kHalfMarker) {
            // "one _half_" gives 1.5, and a marker with no amount before it gives 1.5 as well.
            quantity = quantity.value_or(1) + 0.5;
            ++i;
            continue;
        }
        if (v.negations.contains(w)) {
            negated = true;
            quantity.reset();
            unit = nullptr;
            ++i;
            continue;
        }
        if (const auto n = numberAt(w)) {
            // Number words build one amount: "two hundred", "twenty five",
            // "two hundred fifty", "ثلاث مية".
            const bool word = !w.front().isDigit() && w.front() != QLatin1Char('-');
            afterNumber = word;
            const bool article = w == QLatin1String("a") || w == QLatin1String("an");
            // The power of ten just above the number: 5 gives 10, 25 gives 100, and anything below
            // 1 gives 0, which blocks the additive step.
            const double magnitude = *n >= 1 ? std::pow(10, std::floor(std::log10(*n)) + 1) : 0;
            // "half a pizza": the quantity stays 0.5, and pizza becomes 0.5 × 110 = 55 g.
            if (article && quantity) {
                // "a"/"an" never replaces an amount already read ("half a pizza").
            } else if (quantity && (*n == 100 || *n == 1000) && *quantity < *n && (wasNumber || word)) {
                // "two hundred" gives 2 × 100 = 200 and "ثلاث مية" gives 300. With digits alone,
                // "5 100" reads as 100, because neither condition on number words holds.
                quantity = *quantity * *n;
            } else if (wasNumber && word && quantity && magnitude > 0 && *n < *quantity &&
                       std::fmod(*quantity, magnitude) == 0) {
                // "twenty five": 20 mod 10 is 0 and 5 < 20, so the result is 25. "two hundred
                // fifty": 200 mod 100 is 0, so the result is 250. "twenty twenty" fails the size
                // test and falls through to replace the amount.
                quantity = *quantity + *n;
            } else {
                // Any other number replaces the pending amount, so in a range such as "1 - 2" the
                // upper end is the one kept.
                quantity = *n;
            }
            ++i;
            continue;
        }
        const Match u = matchAt(v.units, words, i);
        const Match f = matchAt(v.foods, words, i);
        // When a unit and a food match equally many words, the unit wins; a longer food name such
        // as "pizza slice" still beats the unit "slice".
        if (u.length && u.length >= f.length) {
            unit = &kUnits[u.index];
            // A dual unit such as "رغيفين" supplies 2 when no amount came before it.
            if (u.count > 0 && !quantity) quantity = u.count;
            i += u.length;
            continue;
        }
        if (f.length) {
            // The negation lasts to the end of the phrase: in "coffee without sugar milk" neither
            // sugar nor milk is logged, and any amount pending for them is dropped.
            if (negated) {
                quantity.reset();
                unit = nullptr;
            } else {
                push(f.index, f.count);
            }
            i += f.length;
            continue;
        }
        // An unknown word leaves the pending amount in place, so "2 big eggs" is still 2 eggs, or
        // 100 g.
        ++i; // a word we do not know
    }
    // A trailing amount belongs to the food before it.
    if ((quantity || unit) && lastWithoutAmount >= 0) {
        // "eggs 3": eggs were pushed as 1 × 50 g, and the trailing 3 rewrites the item to 150 g.
        // If the new amount is not sensible, the food is removed instead of being kept at its
        // default.
        FoodItem &item = out[lastWithoutAmount];
        const Food &food = kFoods[v.foodByKey.value(item.food)];
        const double q = quantity.value_or(1);
        const double grams = gramsOf(food, q, unit);
        if (sensible(q, unit, grams))
            item = {item.food, q, unitName(unit), grams};
        else
            out.removeAt(lastWithoutAmount);
    }
}

// "and a half" adds half to the amount before it ("one and a half cups", "a
// cup and a half of milk") unless it starts an amount of its own: after a
// food and before a unit or food ("rice and a half cup of milk").
QString markHalves(const QString &text, const QRegularExpression &re)
{
    // Each match becomes the marker when the amount it follows ends just before it (a number, or a
    // unit among the last three words), or when no unit or food follows it. Otherwise the match is
    // left as it is, so its "and" later splits the phrase and "a half cup of milk" is read as 0.5
    // × 250 = 125 g.
    QString out;
    qsizetype from = 0;
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QStringList before = text.left(m.capturedStart()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QStringList after = text.mid(m.capturedEnd()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool afterAmount = !before.isEmpty() && numberAt(before.last());
        for (qsizetype i = std::max<qsizetype>(0, before.size() - 3); i < before.size() && !afterAmount; ++i)
            afterAmount = i + matchAt(vocabulary().units, before, int(i)).length == before.size();
        const bool startsAmount = !after.isEmpty() && (matchAt(vocabulary().units, after, 0).length ||
                                                       matchAt(vocabulary().foods, after, 0).length);
        out += text.mid(from, m.capturedStart() - from);
        // The regexes consume the whitespace in front of the match, so the marker gets a space of
        // its own to stay a separate word.
        out += afterAmount || !startsAmount ? QLatin1Char(' ') + kHalfMarker : m.captured(0);
        from = m.capturedEnd();
    }
    return out + text.mid(from);
}

// Rounds to one decimal: 12.34 gives 12.3.
double round1(double v) { return std::round(v * 10) / 10; }

} // namespace

QString FoodTable::normalize(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text.toLower()) {
        const char16_t c = ch.unicode();
        if ((c >= 0x064B && c <= 0x0652) || c == 0x0670 || c == 0x0640 || c == 0x0621) continue; // marks, tatweel, hamza
        if (c >= 0x0660 && c <= 0x0669) out += QChar(u'0' + (c - 0x0660));
        else if (c >= 0x06F0 && c <= 0x06F9) out += QChar(u'0' + (c - 0x06F0));
        else if (c == 0x066B) out += QLatin1Char('.');                              // Arabic decimal separator
        else if (c == 0x2212) out += QLatin1Char('-');                              // minus sign
        else if (c == 0x066C) continue;                                             // Arabic thousands separator
        else if (c == 0x0623 || c == 0x0625 || c == 0x0622 || c == 0x0671) out += QChar(0x0627); // alef forms
        else if (c == 0x0629) out += QChar(0x0647);                                 // taa marbuta -> haa
        else if (c == 0x0649) out += QChar(0x064A);                                 // alef maqsura -> yaa
        else if (c == 0x0624) out += QChar(0x0648);                                 // waw with hamza
        else if (c == 0x0626) out += QChar(0x064A);                                 // yaa with hamza
        else out += ch;
    }
    return out.simplified();
}

// The order matters: halves and "hundred and" must be rewritten before the boundary split, which
// would otherwise cut their "and" and leave the amounts in separate phrases.
QList<FoodItem> FoodTable::parse(const QString &text)
{
    QString t = normalize(text);
    // "and a half" / "ونص" add half to the amount before them.
    static const QRegularExpression enHalf(QStringLiteral("\\s+(?:and|&)\\s+a\\s+half\\b"));
    static const QRegularExpression arHalf(QStringLiteral("(?:^|\\s)و\\s?نص(?:ف)?(?=\\s|$|[,،.;؛])"));
    t = markHalves(t, enHalf);
    t = markHalves(t, arHalf);
    // "two hundred and fifty" is one amount, not two phrases.
    static const QRegularExpression hundredAnd(QStringLiteral("\\b(hundred|thousand)\\s+and\\s+(?=\\w)"));
    t.replace(hundredAnd, QStringLiteral("\\1 "));
    // A dash between numbers is a range ("1-2"); one glued to the front of a
    // number is its sign ("-500 g"), and a negative amount is refused.
    static const QRegularExpression range(QStringLiteral("(\\d)\\s*-\\s*(?=\\d)"));
    // "1-2 eggs" becomes "1 - 2 eggs"; the lone dash is an unknown word, and the pending amount
    // ends as 2. A dash with no digit before it stays attached, so "-500" reaches numberAt as a
    // negative number.
    t.replace(range, QStringLiteral("\\1 - "));
    // Digits and letters written together ("200g", "٢٠٠جم") are two words.
    static const QRegularExpression digitLetter(QStringLiteral("(\\d)(?=[^\\d\\s.,/])"));
    static const QRegularExpression letterDigit(QStringLiteral("([^\\d\\s.,/_-])(?=\\d)"));
    // Dots, commas and slashes are excluded so that "1.5", "1,000" and "1/2" stay whole words;
    // letterDigit also excludes "-" so a sign stays glued to its number.
    t.replace(digitLetter, QStringLiteral("\\1 "));
    t.replace(letterDigit, QStringLiteral("\\1 "));
    // Phrase boundaries: punctuation (a point only outside a number) and the
    // joining words of both languages.
    static const QRegularExpression boundary(QStringLiteral(
        "[,،;؛+&\\n()!?؟]|(?<!\\d)\\.|\\.(?!\\d)|\\b(?:and|with|plus|then|also)\\b|(?:^|\\s)(?:مع|و|ثم)(?=\\s)"));
    QList<FoodItem> out;
    for (const QString &chunk : t.split(boundary, Qt::SkipEmptyParts)) {
        // A word that starts with "و" (and) or "ب" (with) before a known food
        // or amount starts a new phrase: "رز ودجاج" is rice, then chicken.
        QStringList phrase;
        const QStringList words = chunk.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // A food reached through a leading "و" or "ب" always starts a new phrase; a unit does so
        // only when no food matches at the same word. So "رز ودجاج" becomes two phrases, and each
        // food keeps its own amount.
        for (int i = 0; i < words.size(); ++i) {
            const Match f = matchAt(vocabulary().foods, words, i);
            const Match u = matchAt(vocabulary().units, words, i);
            const bool startsNew = (f.length && f.conjunction) || (u.length && u.conjunction && !f.length);
            if (startsNew && !phrase.isEmpty()) {
                parsePhrase(phrase, out);
                phrase.clear();
            }
            phrase.append(words[i]);
        }
        if (!phrase.isEmpty()) parsePhrase(phrase, out);
    }
    return out;
}

// Returns the food keys in table order.
QStringList FoodTable::foodKeys()
{
    QStringList keys;
    for (const Food &f : kFoods) keys << QString::fromLatin1(f.key);
    return keys;
}

// Returns nothing when no food is recognized. Any lang other than "en" selects the Arabic names.
// Component figures are rounded per item, while the totals are summed unrounded and rounded once,
// so the totals can differ slightly from the sum of the components.
std::optional<FoodAnalysis> FoodTable::analyzeText(const QString &text, const QString &lang)
{
    const QList<FoodItem> items = parse(text);
    if (items.isEmpty()) return std::nullopt;
    const bool english = lang == QLatin1String("en");
    const Vocabulary &v = vocabulary();
    FoodAnalysis result;
    QStringList names;
    double scoreWeight = 0, scoreSum = 0, topCalories = -1;
    for (const FoodItem &item : items) {
        const Food &food = kFoods[v.foodByKey.value(item.food)];
        const double k = item.grams / 100.0;
        FoodComponent c;
        c.name = QString::fromUtf8(english ? food.en : food.ar);
        c.calories = std::round(food.kcal * k);
        c.protein = round1(food.protein * k);
        c.carbs = round1(food.carbs * k);
        c.fat = round1(food.fat * k);
        result.components.append(c);
        // A food logged twice appears once in the name but twice in the components and the totals.
        if (!names.contains(c.name)) names << c.name;
        result.calories += food.kcal * k;
        result.protein += food.protein * k;
        result.carbs += food.carbs * k;
        result.fat += food.fat * k;
        // The meal looks like its biggest part.
        if (c.calories > topCalories) {
            topCalories = c.calories;
            result.emoji = QString::fromUtf8(food.emoji);
        }
        // The floor of 1 keeps near-zero items such as tea in the average and keeps scoreWeight
        // above zero. Salad at 30 kcal scoring 10 with fries at 374 kcal scoring 2 gives 1048 /
        // 404 ≈ 2.59, which rounds to 3.
        const double weight = std::max(c.calories, 1.0);
        scoreSum += food.healthScore * weight;
        scoreWeight += weight;
    }
    // The Arabic separator leaves "و" attached to the next name, as Arabic writes it.
    result.name = names.join(english ? QStringLiteral(", ") : QStringLiteral(" و"));
    result.calories = std::round(result.calories);
    result.protein = round1(result.protein);
    result.carbs = round1(result.carbs);
    result.fat = round1(result.fat);
    result.healthScore = std::clamp(int(std::lround(scoreSum / scoreWeight)), 1, 10);
    return result;
}

// With CalorieFormat::Whole the calories become integers through llround; otherwise they stay
// doubles. Macronutrients always keep their one-decimal values.
QVariantMap completedAnalysisFields(const FoodAnalysis &a, CalorieFormat calories)
{
    const auto kcal = [calories](double value) -> QVariant {
        return calories == CalorieFormat::Whole ? QVariant(qint64(std::llround(value))) : QVariant(value);
    };
    QVariantList components;
    for (const FoodComponent &c : a.components)
        components.append(QVariantMap{{QStringLiteral("name"), c.name},
                                      {QStringLiteral("calories"), kcal(c.calories)},
                                      {QStringLiteral("protein"), c.protein},
                                      {QStringLiteral("carbs"), c.carbs},
                                      {QStringLiteral("fat"), c.fat}});
    // error_message is an explicit null rather than an absent key, and health_score is sent as a
    // 64-bit integer.
    return {{QStringLiteral("status"), QStringLiteral("completed")},
            {QStringLiteral("error_message"), QVariant::fromValue(nullptr)},
            {QStringLiteral("name"), a.name},
            {QStringLiteral("emoji"), a.emoji},
            {QStringLiteral("calories"), kcal(a.calories)},
            {QStringLiteral("protein"), a.protein},
            {QStringLiteral("carbs"), a.carbs},
            {QStringLiteral("fat"), a.fat},
            {QStringLiteral("components"), components},
            {QStringLiteral("health_score"), qint64(a.healthScore)}};
}
