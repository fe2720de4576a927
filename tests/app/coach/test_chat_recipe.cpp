// The coach's recipe blocks: reading, identifiers, documents, meals and
// which blocks become cards.
#include "cloud/Seed.h"
#include "models/chat/ChatRecipeCardData.h"
#include "screens/coach/widgets/cards/CardBlockBuilderState.h"
#include "screens/coach/widgets/cards/RecipeCardState.h"
#include "screens/home/MealListItemState.h"
#include "translations/AppTranslations.h"
#include "utils/ChatRecipeMapper.h"
#include "utils/MarkdownBlocks.h"

#include <QtTest>

// initTestCase fixes the en_US locale, so the text checked later, such as the fold label, is the
// English form.
class TestChatRecipe : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void identifier_data();
    void identifier();
    void signatures_data();
    void signatures();
    void identifierIgnoresCookTimeAndEmojiButNotNumberForm();
    void numberText_data();
    void numberText();
    void tryFromMap_data();
    void tryFromMap();
    void labelsAndDirection();
    void documentInKeyOrder();
    void mealAtOneAndAHalfServings();
    void blocks_data();
    void blocks();
    void streamedReply_data();
    void streamedReply();
    void pathLikeIds();
    void folding_data();
    void folding();
};

namespace {

// The tests rely on the parsed map telling 320 apart from 320.0, since the recipe identifier
// differs between them.
QVariantMap json(const QByteArray &text) { return cloud::parseSeedJson(text).toMap(); }

// This is the shared full recipe: English, two servings, two ingredients, two steps, and a
// fractional carbs value of 45.5. Stored documents and meals round it to 46, while portions keep
// 45.5.
const QByteArray kOatBowl = R"({"language":"en","title":"Oat Bowl","servings":2,"prep_time_min":5,
  "ingredients":[{"name":"Oats","amount":50,"unit":"g"},{"name":"Milk","amount":1.5,"unit":"cup"}],
  "instructions":["Mix","Heat"],"macros":{"calories":320,"carbs":45.5,"protein":12,"fat":8}})";

// qFatal aborts the whole run, because every check built on a fixture that did not parse would be
// meaningless.
ChatRecipeCardData recipe(const QByteArray &text)
{
    const auto r = ChatRecipeCardData::tryFromMap(json(text));
    if (!r) qFatal("fixture recipe did not parse");
    return *r;
}

// This searches the ordered pairs linearly and returns the first match. A missing key gives an
// invalid QVariant, which compares unequal to any expected value.
QVariant field(const records::OrderedFields &doc, const QString &key)
{
    for (const auto &[k, v] : doc)
        if (k == key) return v;
    return {};
}

} // namespace


void TestChatRecipe::initTestCase() { AppTranslations::setCurrentLocale(QLocale(QStringLiteral("en_US"))); }

// These rows pin the exact hash text for each signature. Going by the row names, they cover a
// negative result, a short result padded with zeros, the padding placed before the minus sign, and
// code units above 0xFF.
void TestChatRecipe::identifier_data()
    {
        QTest::addColumn<QString>("signature");
        QTest::addColumn<QString>("id");
        QTest::newRow("negative") << "abc" << "ai_-18e05de6fabea8b5";
        QTest::newRow("padded") << "aa" << "ai_089c4307b54596b7";
        QTest::newRow("padded before minus") << "buaa" << "ai_0-5b42641d2a0b1a";
        QTest::newRow("units above 0xFF") << QStringLiteral("سلطة") << "ai_740147a3f4b26282";
    }
void TestChatRecipe::identifier()
    {
        QFETCH(QString, signature);
        QFETCH(QString, id);
        QCOMPARE(QStringLiteral("ai_") + chatRecipeHashText(signature), id);
    }

void TestChatRecipe::signatures_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("signature");
        QTest::addColumn<QString>("id");
        // The signature joins language, lower-cased title, servings, prep time, the ingredients as
        // amount|unit|name separated by ';', the lower-cased steps separated by '¶', and the
        // macros in the order calories, carbs, protein, fat.
        QTest::newRow("full") << kOatBowl << QStringLiteral("en|oat bowl|2|5|50|g|oats;1.5|cup|milk|mix¶heat|320,45.5,12,8")
                              << "ai_-f4a585197a24356";
        // A missing language leaves the first slot empty, missing servings and prep time read
        // "null", and missing macros leave empty slots between the commas.
        QTest::newRow("title and calories") << QByteArray(R"({"title":"Oat Bowl","macros":{"calories":320}})")
                                            << "|oat bowl|null|null|||320,,," << "ai_-10bc50b34fef352a";
    }
void TestChatRecipe::signatures()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QString, signature);
        QFETCH(QString, id);
        const ChatRecipeCardData r = recipe(payload);
        QCOMPARE(r.contentSignature(), signature);
        // The document id is checked alongside the signature, so the id is pinned for these exact
        // contents.
        QCOMPARE(chatRecipeDocId(r), id);
    }

void TestChatRecipe::identifierIgnoresCookTimeAndEmojiButNotNumberForm()
    {
        const QString base = chatRecipeDocId(recipe(R"({"title":"Oat Bowl","macros":{"calories":320}})"));
        // cook_time_min and emoji are not part of the signature, so adding them keeps the same id.
        QCOMPARE(chatRecipeDocId(recipe(R"({"title":"Oat Bowl","cook_time_min":9,"emoji":"🥣","macros":{"calories":320}})")),
                 base);
        // 320.0 is written as "320.0" in the signature, unlike 320, so the id changes.
        QVERIFY(chatRecipeDocId(recipe(R"({"title":"Oat Bowl","macros":{"calories":320.0}})")) != base);
    }

void TestChatRecipe::numberText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // A value marked real keeps ".0" when whole. Plain decimals hold down to 0.000001 and up
        // to 1e20, while 1e-7 and 1e21 switch to exponent form.
        QTest::newRow("whole real") << 450.0 << "450.0";
        QTest::newRow("fraction") << 45.5 << "45.5";
        QTest::newRow("small plain") << 0.000001 << "0.000001";
        QTest::newRow("tiny") << 1e-7 << "1e-7";
        QTest::newRow("large plain") << 1e20 << "100000000000000000000.0";
        QTest::newRow("huge") << 1e21 << "1e+21";
    }
void TestChatRecipe::numberText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(chatrecipe::numberText(records::Num::real(value)), text);
    }

void TestChatRecipe::tryFromMap_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("servings"); // -1: absent
        // The blank title makes the choice fall to title_ar or title_en. Only "en" picks English;
        // "ar", no language and "fr" all pick Arabic.
        const QByteArray pick = R"("title":" ","title_ar":"سلطة","title_en":"Salad")";
        QTest::newRow("en picks English") << "{" + pick + R"(,"language":"en"})" << true << "Salad" << QStringList() << -1;
        QTest::newRow("ar picks Arabic") << "{" + pick + R"(,"language":"ar"})" << true << QStringLiteral("سلطة") << QStringList() << -1;
        QTest::newRow("no language picks Arabic") << "{" + pick + "}" << true << QStringLiteral("سلطة") << QStringList() << -1;
        QTest::newRow("fr picks Arabic") << "{" + pick + R"(,"language":"fr"})" << true << QStringLiteral("سلطة") << QStringList() << -1;
        QTest::newRow("commas split") << QByteArray(R"({"title":"T","instructions":"Chop, Mix, Serve"})") << true << "T"
                                      << QStringList{"Chop", "Mix", "Serve"} << -1;
        // When the text contains a line feed, it splits only on line feeds and the commas stay
        // inside the steps.
        QTest::newRow("line feed wins") << QByteArray(R"({"title":"T","instructions":"Chop, then mix\nServe"})") << true
                                        << "T" << QStringList{"Chop, then mix", "Serve"} << -1;
        // Servings given as text are parsed and rounded, so "2.5" becomes 3. Text that is not a
        // number, like "two", leaves servings absent.
        QTest::newRow("servings text 2.5 rounds") << QByteArray(R"({"title":"T","servings":"2.5"})") << true << "T"
                                                  << QStringList() << 3;
        QTest::newRow("servings two absent") << QByteArray(R"({"title":"T","servings":"two"})") << true << "T"
                                             << QStringList() << -1;
        QTest::newRow("numeric title") << QByteArray(R"({"title":42})") << true << "42" << QStringList() << -1;
        // Macros that are not an object reject the whole recipe, not just the macros.
        QTest::newRow("macros as text") << QByteArray(R"({"title":"T","macros":"320 kcal"})") << false << "" << QStringList() << -1;
        // With no usable title the recipe is rejected, even though servings are present.
        QTest::newRow("no title") << QByteArray(R"({"title_ar":" ","servings":2})") << false << "" << QStringList() << -1;
    }
void TestChatRecipe::tryFromMap()
    {
        QFETCH(QByteArray, payload);
        QFETCH(bool, usable);
        QFETCH(QString, title);
        QFETCH(QStringList, steps);
        QFETCH(int, servings);
        const auto r = ChatRecipeCardData::tryFromMap(json(payload));
        QCOMPARE(r.has_value(), usable);
        if (!r) return;
        QCOMPARE(r->title, title);
        QCOMPARE(r->steps, steps);
        QCOMPARE(r->servings.value_or(-1), servings);
    }

void TestChatRecipe::labelsAndDirection()
    {
        const ChatRecipeCardData r = recipe(R"({"title":"T","ingredients":[{"name":"Oats","amount":2.0,"unit":"g"},
            {"name":"Oats","amount":0.5},{"name":"Oats"}]})");
        // The amount label drops ".0" from a whole real, unlike numberText, so 2.0 shows as "2".
        QCOMPARE(r.ingredients.at(0).amountLabel(), "2");
        QCOMPARE(RecipeCardState::ingredientLine(r.ingredients.at(0)), QStringLiteral("2 g · Oats"));
        QCOMPARE(RecipeCardState::ingredientLine(r.ingredients.at(1)), QStringLiteral("0.5 · Oats"));
        // The line is "amount unit · name". The unit and then the amount are left out when absent,
        // down to just the name.
        QCOMPARE(RecipeCardState::ingredientLine(r.ingredients.at(2)), QStringLiteral("Oats"));
        QVERIFY(!r.macros.calories && !r.macros.carbs && !r.macros.protein && !r.macros.fat);
        QVERIFY(recipe(R"({"title":"سلطة"})").isRtl());
        // Direction follows the language field: an Arabic title with language "fr" is not
        // right-to-left.
        QVERIFY(!recipe(R"({"title":"سلطة","language":"fr"})").isRtl());
    }

void TestChatRecipe::documentInKeyOrder()
    {
        const ChatRecipeCardData r = recipe(kOatBowl);
        // The document's fields come in a fixed order. Here the thread id is absent and the user
        // is "u1".
        const records::OrderedFields doc = chatRecipeToDoc(r, chatRecipeDocId(r), std::nullopt, "u1");
        QStringList keys;
        for (const auto &f : doc) keys << f.first;
        QCOMPARE(keys, QStringList({"id", "name_ar", "name", "description_ar", "description", "category", "difficulty",
                                    "emoji", "servings", "prep_time_min", "cook_time_min", "tags", "calories",
                                    "protein_g", "carbs_g", "fat_g", "ingredients", "instructions_ar", "step_time_min",
                                    "created_by", "created_at", "updated_at", "is_public", "source", "user_id",
                                    "thread_id", "language"}));
        // The fractional 45.5 carbs are stored rounded to the integer 46.
        QCOMPARE(field(doc, "carbs_g"), QVariant(qint64(46)));
        const QVariantMap plain = records::toVariantMap(doc);
        const QVariantList ings = plain.value("ingredients").toList();
        // Ingredient amounts are stored as text: "50" and "1.5".
        QCOMPARE(ings.at(0).toMap().value("amount"), QVariant("50"));
        QCOMPARE(ings.at(1).toMap().value("amount"), QVariant("1.5"));
        // Steps are stored as a map keyed by 1-based step numbers, under instructions_ar even for
        // this English recipe.
        QCOMPARE(plain.value("instructions_ar").toMap(), (QVariantMap{{"1", "Mix"}, {"2", "Heat"}}));
        const ChatRecipeCardData bare = recipe(R"({"title":"T"})");
        // A recipe without servings is stored with 1.
        QCOMPARE(field(chatRecipeToDoc(bare, "x", "t1", "u1"), "servings"), QVariant(qint64(1)));
    }

void TestChatRecipe::mealAtOneAndAHalfServings()
    {
        const MealModel meal = chatRecipeToMeal(recipe(kOatBowl), "2026-12-10", "lunch", "note", "serving", "u1", 1.5);
        // The meal keeps the per-serving 320 calories and the rounded 46 carbs, with the 1.5 as
        // its quantity; scaling happens through the portion.
        QCOMPARE(meal.calories, records::Num::integer(320));
        QCOMPARE(meal.carbs, records::Num::integer(46));
        QCOMPARE(meal.quantity, records::Num::real(1.5));
        QCOMPARE(meal.date, QStringLiteral("2026-12-10"));
        QVERIFY(meal.portion);
        QCOMPARE(meal.portion->servingsTotal, records::Num::real(2.0));
        QCOMPARE(meal.portion->amount, records::Num::real(1.5));
        QCOMPARE(meal.portion->perValue("carbs"), 45.5);
        // calories() scales the per-serving value by the amount: 320 × 1.5 = 480.
        QCOMPARE(meal.portion->calories(), 480);
        // The log row multiplies 45.5, not the stored 46: 68 g, not 69 g.
        MealListItemState row;
        // The meal goes through toFirestore and fromFirestore first, so the portion has to survive
        // storage for the row to scale correctly.
        row.setMeal(QVariant::fromValue(MealModel::fromFirestore("m", meal.toFirestore())));
        // Protein is 12 × 1.5 = 18, carbs 45.5 × 1.5 = 68.25, which rounds to 68 (46 × 1.5 would
        // be 69), and fat is 8 × 1.5 = 12.
        QCOMPARE((QList<qint64>{row.calories(), row.protein(), row.carbs(), row.fat()}), (QList<qint64>{480, 18, 68, 12}));
        const MealModel bare = chatRecipeToMeal(recipe(R"({"title":"T"})"), "d", "snack", "", "", "u1", 1);
        QCOMPARE(bare.portion->servingsTotal, records::Num::real(1.0));
    }

void TestChatRecipe::blocks_data()
    {
        QTest::addColumn<QString>("info");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("key");
        // Only the lower-case info "recipe", optionally with a "language-" prefix, is recognized.
        // A capital letter, a plural, an array body, an unfinished object or an empty info string
        // all stay plain code.
        QTest::newRow("recipe") << "recipe" << QByteArray(R"({"title":"T"})") << int(CardBlock::Recipe) << "";
        QTest::newRow("language- prefix") << "language-recipe" << QByteArray(R"({"title":"T"})") << int(CardBlock::Recipe) << "";
        QTest::newRow("capital R") << "Recipe" << QByteArray(R"({"title":"T"})") << int(CardBlock::None) << "";
        QTest::newRow("plural") << "recipes" << QByteArray(R"({"title":"T"})") << int(CardBlock::None) << "";
        QTest::newRow("array body") << "recipe" << QByteArray(R"([{"title":"T"}])") << int(CardBlock::None) << "";
        QTest::newRow("half streamed") << "recipe" << QByteArray(R"({"title":"T","ingr)") << int(CardBlock::None) << "";
        QTest::newRow("indented") << "" << QByteArray(R"({"title":"T"})") << int(CardBlock::None) << "";
        // A meal id must be a string; the numeric 42 gives no card. The key is "meal-" followed by
        // the id.
        QTest::newRow("numeric meal id") << "meal" << QByteArray(R"({"id":42})") << int(CardBlock::None) << "";
        QTest::newRow("meal") << "meal" << QByteArray(R"({"id":"m1"})") << int(CardBlock::Meal) << "meal-m1";
        // The plan date is trimmed, so a blank date leaves the key ending in "-". workout_day is
        // recognized as a plan too.
        QTest::newRow("blank date") << "plan" << QByteArray(R"({"plan_id":"p1","date":"  "})") << int(CardBlock::Plan) << "plan-p1-";
        QTest::newRow("workout day") << "workout_day" << QByteArray(R"({"plan_id":"p1","date":" 2026-12-14 "})")
                                     << int(CardBlock::Plan) << "plan-p1-2026-12-14";
    }
void TestChatRecipe::blocks()
    {
        QFETCH(QString, info);
        QFETCH(QByteArray, payload);
        QFETCH(int, kind);
        QFETCH(QString, key);
        const CardBlock block = recognizeCardBlock(info, QString::fromUtf8(payload));
        QCOMPARE(int(block.kind), kind);
        QCOMPARE(block.key(), key);
    }

void TestChatRecipe::streamedReply_data()
{
    QTest::addColumn<QString>("fence");
    QTest::newRow("backticks") << "```";
    QTest::newRow("tildes") << "~~~~";
}
// A reply streamed in one character at a time: the recipe block shows as
// code holding what has arrived of its payload until the object is
// complete, then as the card, which never turns back into code; the text
// above keeps its row, and the block its own from its fence line on.
void TestChatRecipe::streamedReply()
{
    QFETCH(QString, fence);
    // simplified() collapses the raw literal's line breaks, so the payload is a single line.
    const QString payload = QString::fromUtf8(kOatBowl).simplified();
    const QString before = QStringLiteral("Try this:\n\n") + fence + QStringLiteral("recipe\n");
    const QString reply = before + payload + QLatin1Char('\n') + fence + QStringLiteral("\nEnjoy");
    // The recipe object is complete when its closing brace arrives, before the newline and closing
    // fence that follow it.
    const qsizetype complete = before.size() + payload.size();
    MarkdownBlocks blocks;
    QPersistentModelIndex blockRow;
    bool card = false;
    // The loop starts once the opening fence and info line are in, so there is always a block
    // piece to check.
    for (qsizetype n = before.size(); n <= reply.size(); ++n) {
        blocks.setText(reply.left(n));
        const QList<MarkdownPiece> pieces = splitMarkdownBlocks(reply.left(n));
        const QString at = QStringLiteral("after %1 characters").arg(n);
        QVERIFY2(pieces.size() >= 2, qPrintable(at));
        QCOMPARE(pieces[0], (MarkdownPiece{MarkdownPiece::Text, QStringLiteral("Try this:"), {}}));
        QCOMPARE(pieces[1].kind, MarkdownPiece::Block);
        QCOMPARE(pieces[1].info, QStringLiteral("recipe"));
        const CardBlock block = recognizeCardBlock(pieces[1].info, pieces[1].text);
        // The flag is sticky, so a later pass that stopped recognizing the card would fail the
        // next-but-one check.
        card = card || block.kind == CardBlock::Recipe;
        // The card must appear exactly when the object completes, not earlier and not only at the
        // closing fence.
        QVERIFY2(card == (n >= complete), qPrintable(at));
        QVERIFY2(!card || block.kind == CardBlock::Recipe, qPrintable(at + " the card turned back into code"));
        // While still shown as code, the block holds a prefix of the payload: just what has
        // arrived so far.
        if (!card) QVERIFY2(payload.startsWith(pieces[1].text), qPrintable(at));
        auto *model = qobject_cast<QAbstractItemModel *>(blocks.model());
        // The persistent index is taken on the first pass. If MarkdownBlocks reset its model
        // instead of updating rows in place, the index would go invalid and the row check would
        // fail.
        if (!blockRow.isValid()) blockRow = model->index(1, 0);
        QCOMPARE(blockRow.row(), 1);
        QCOMPARE(blockRow.data(MarkdownPieceModel::TextRole).toString(), pieces[1].text);
    }
    // At the end there are three pieces: the text above, the block, and "Enjoy".
    QCOMPARE(blocks.pieces().size(), 3);
}

void TestChatRecipe::pathLikeIds()
    {
        // Empty, ".", "..", and any id containing a slash are refused. A dot inside a name, as in
        // "m1.x", is accepted.
        for (const QString id : {"", ".", "..", "a/b", "../x"}) QVERIFY2(!isSafeDocumentId(id), qPrintable(id));
        QVERIFY(isSafeDocumentId("m1.x"));
    }

void TestChatRecipe::folding_data()
    {
        QTest::addColumn<QByteArray>("steps");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("toggle");
        QTest::newRow("two") << QByteArray(R"(["a","b"])") << 2 << false;
        // Past the limit only two steps show and a toggle appears. With two steps there is no fold
        // text.
        QTest::newRow("five") << QByteArray(R"(["a","b","c","d","e"])") << 2 << true;
    }
void TestChatRecipe::folding()
    {
        QFETCH(QByteArray, steps);
        QFETCH(int, shown);
        QFETCH(bool, toggle);
        RecipeCardState card;
        card.setRecipe(QVariant::fromValue(recipe(R"({"title":"T","instructions":)" + steps + "}")));
        QCOMPARE(card.shownSteps().size(), shown);
        QCOMPARE(!card.foldText().isEmpty(), toggle);
        if (!toggle) return;
        // The label counts the hidden steps: 5 − 2 = 3.
        QCOMPARE(card.foldText(), QStringLiteral("Show 3 more steps"));
        // Toggling shows all five steps, and toggling again folds back to two.
        card.toggleFold();
        QCOMPARE(card.shownSteps().size(), 5);
        card.toggleFold();
        QCOMPARE(card.shownSteps().size(), 2);
    }

QTEST_GUILESS_MAIN(TestChatRecipe)
#include "test_chat_recipe.moc"
