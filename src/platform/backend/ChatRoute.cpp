/*
 * Adds the chat service's two routes, a streamed chat reply and a read of today's message
 * allowance, both taking the token from a Bearer header. chat checks the request, the thread's
 * owner and the daily cap, then commits the count, the thread and the user's message in one batch.
 * It builds a reply from today's completed meals and the user's goals, adding a recipe, the latest
 * meal or the plan, or saves a memory. The reply streams as tool events, delta pieces and a final
 * done, once the model's message is stored. The server's ChatResponder child holds the limit and
 * the test settings.
 */
#include "backend/ChatRoute.h"

#include "backend/BackendServer.h"
#include "backend/MealFigures.h"
#include "http/RoutePaths.h"
#include "cloud/Database.h"
#include "facility/Clock.h"
#include "facility/Config.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QRegularExpression>
#include <QTimeZone>
#include <QCoroTimer>

#include <cmath>

namespace {

const QString kUsage = QStringLiteral("chat_usage");

// The allowance resets at 21:00 UTC, midnight in Riyadh (UTC+3).
QString usageDay() { return Clock::now().toUTC().addSecs(3 * 3600).date().toString(Qt::ISODate); }

// E.g. at 22:00 UTC today's 21:00 has passed, so the reset is tomorrow's 21:00; at 20:00 UTC it is
// today's.
QDateTime nextReset()
{
    const QDateTime now = Clock::now().toUTC();
    QDateTime at(now.date(), QTime(21, 0), QTimeZone::utc());
    return at > now ? at : at.addSecs(24 * 3600);
}

struct Usage {
    int used = 0;
    int limit = 1;
    // Capped at 100 and guarded against a limit of 0: 3 used of 4 gives 75, and 5 used of 4 gives
    // 100.
    int percent() const { return int(std::min<qint64>(100, qint64(used) * 100 / std::max(1, limit))); }
    // Reached when used equals the limit, so with a limit of 1 the first message is allowed and
    // the second is refused.
    bool capped() const { return used >= limit; }
};

QCoro::Task<Usage> readUsage(cloud::Database *db, QString uid, int limit)
{
    // One counter document per user and usage day, named uid_day, so each day starts at zero; a
    // missing document reads as 0 used.
    auto read = db->collection(kUsage).doc(uid + QLatin1Char('_') + usageDay()).get();
    const cloud::DocumentSnapshot snap = co_await read;
    co_return Usage{snap.exists() ? int(snap.get(QStringLiteral("count")).toLongLong()) : 0, limit};
}

QJsonObject capAnswer(const Usage &u)
{
    return {{QStringLiteral("capped"), u.capped()},
            {QStringLiteral("percent"), u.percent()},
            {QStringLiteral("resetsAt"), nextReset().toSecsSinceEpoch()},
            {QStringLiteral("used"), u.used},
            {QStringLiteral("limit"), u.limit}};
}

QJsonObject wireUsage(const Usage &u)
{
    return {{QStringLiteral("percent"), u.percent()},
            {QStringLiteral("capReached"), u.capped()},
            {QStringLiteral("resetsAt"), nextReset().toString(Qt::ISODateWithMs)}};
}

// Anything that does not convert to a number counts as 0.
double num(const QVariant &v) { return v.canConvert<double>() ? v.toDouble() : 0.0; }

struct DayTotals {
    int meals = 0;
    double calories = 0, protein = 0, carbs = 0, fat = 0;
    QString lastMealId;
};

struct Goals {
    double calories = 2000, protein = 150, carbs = 200, fat = 65;
    QString currentPlanId;
};

QCoro::Task<DayTotals> readToday(cloud::Database *db, QString uid)
{
    const QString today = Clock::today().toString(QStringLiteral("yyyy-MM-dd"));
    auto query = db->collection(QStringLiteral("meals"))
                     .whereEqualTo(QStringLiteral("userId"), uid)
                     .whereEqualTo(QStringLiteral("date"), today)
                     .get();
    const cloud::QuerySnapshot snap = co_await query;
    DayTotals t;
    qint64 latest = -1;
    for (const cloud::DocumentSnapshot &d : snap.docs()) {
        const QVariantMap m = d.data();
        if (m.value(QStringLiteral("status")).toString() != QLatin1String("completed")) continue;
        // A missing quantity counts as one serving; each figure is the per-serving value times
        // this quantity.
        const double q = m.contains(QStringLiteral("quantity")) ? num(m.value(QStringLiteral("quantity"))) : 1.0;
        // Rounded once, at the end, as the app's readers do.
        const QVariantMap per = m.value(QStringLiteral("portion")).toMap().value(QStringLiteral("per")).toMap();
        const auto figure = [&](const QString &key) {
            const QVariant exact = per.value(key);
            // The exact per-serving value is passed only when the portion's per map holds one for
            // this key.
            return mealfigures::exactPerServing(num(m.value(key)),
                                                exact.isValid() ? std::optional(num(exact)) : std::nullopt) * q;
        };
        ++t.meals;
        t.calories += figure(QStringLiteral("calories"));
        t.protein += figure(QStringLiteral("protein"));
        t.carbs += figure(QStringLiteral("carbs"));
        t.fat += figure(QStringLiteral("fat"));
        const qint64 at = m.value(QStringLiteral("timestamp")).value<cloud::Timestamp>().toMillis();
        // Because of >=, a later document with an equal timestamp takes the place of an earlier
        // one, so ties go to the last one read.
        if (at >= latest) {
            latest = at;
            t.lastMealId = d.id();
        }
    }
    co_return t;
}

QCoro::Task<Goals> readGoals(cloud::Database *db, QString uid)
{
    auto read = db->collection(QStringLiteral("users")).doc(uid).get();
    const cloud::DocumentSnapshot snap = co_await read;
    Goals g;
    const QVariantMap p = snap.exists() ? snap.data() : QVariantMap();
    const auto goal = [&p](const char *key, double &into) {
        const double v = num(p.value(QString::fromLatin1(key)));
        // Missing, zero or negative goals keep the defaults of Goals.
        if (v > 0) into = v;
    };
    goal("dailyCalories", g.calories);
    goal("dailyProtein", g.protein);
    goal("dailyCarbs", g.carbs);
    goal("dailyFat", g.fat);
    g.currentPlanId = p.value(QStringLiteral("currentPlanId")).toString();
    co_return g;
}

QString r0(double v) { return QString::number(mealfigures::whole(v)); }

QString figuresText(const DayTotals &t, const Goals &g, bool en)
{
    // A calorie goal of 0 shows 0 % rather than dividing by zero.
    const QString pct = r0(g.calories > 0 ? t.calories * 100 / g.calories : 0);
    // As home says it: the goal less the eaten figure shown beside it.
    const QString left = QString::number(std::max<qint64>(0, mealfigures::left(g.calories, t.calories)));
    if (en) {
        // The second argument adds the plural s: "1 completed meal" but "2 completed meals".
        QString s = t.meals == 0 ? QStringLiteral("No completed meals are logged for today yet.\n\n")
                                 : QStringLiteral("Today's log has %1 completed meal%2.\n\n")
                                       .arg(t.meals)
                                       .arg(t.meals == 1 ? "" : "s");
        s += QStringLiteral("- **Calories:** %1 of %2 kcal (%3 %), %4 kcal left\n")
                 .arg(r0(t.calories), r0(g.calories), pct, left);
        s += QStringLiteral("- **Protein:** %1 of %2 g\n- **Carbs:** %3 of %4 g\n- **Fat:** %5 of %6 g")
                 .arg(r0(t.protein), r0(g.protein), r0(t.carbs), r0(g.carbs), r0(t.fat), r0(g.fat));
        return s;
    }
    // The Arabic text gives the same figures in the same order as the English one.
    QString s = t.meals == 0 ? QStringLiteral("لا توجد وجبات مكتملة في سجل اليوم بعد.\n\n")
                             : QStringLiteral("في سجل اليوم %1 من الوجبات المكتملة.\n\n").arg(t.meals);
    s += QStringLiteral("- **السعرات:** %1 من %2 سعرة (%3 %)، يتبقى %4 سعرة\n").arg(r0(t.calories), r0(g.calories), pct, left);
    s += QStringLiteral("- **البروتين:** %1 من %2 غ\n- **الكربوهيدرات:** %3 من %4 غ\n- **الدهون:** %5 من %6 غ")
             .arg(r0(t.protein), r0(g.protein), r0(t.carbs), r0(g.carbs), r0(t.fat), r0(g.fat));
    return s;
}

enum class Ask { Figures, Remember, Recipe, Meal, Plan };

Ask askOf(const QString &message, QString *fact)
{
    // Matches a leading remember word in English or Arabic, in any case; whatever follows the
    // separators is the fact.
    static const QRegularExpression remember(QStringLiteral("^\\s*(?:remember|تذكر|تذكّر)\\b[\\s:,،]*(.*)$"),
                                             QRegularExpression::CaseInsensitiveOption |
                                                 QRegularExpression::DotMatchesEverythingOption |
                                                 QRegularExpression::UseUnicodePropertiesOption);
    const auto m = remember.match(message);
    if (m.hasMatch()) {
        *fact = m.captured(1).trimmed();
        if (fact->startsWith(QLatin1String("that "), Qt::CaseInsensitive)) *fact = fact->mid(5).trimmed();
        if (fact->startsWith(QStringLiteral("أن "))) *fact = fact->mid(3).trimmed();
        // A bare "remember" with nothing after it falls through to the keyword checks below.
        if (!fact->isEmpty()) return Ask::Remember;
    }
    const QString lower = message.toLower();
    // Checked in this order, so "meal plan" is a Plan and "plan a recipe" is a Recipe; any other
    // message asks for the figures.
    if (lower.contains(QLatin1String("recipe")) || lower.contains(QStringLiteral("وصفة"))) return Ask::Recipe;
    if (lower.contains(QLatin1String("plan")) || lower.contains(QStringLiteral("خطة"))) return Ask::Plan;
    if (lower.contains(QLatin1String("meal")) || lower.contains(QStringLiteral("وجبة"))) return Ask::Meal;
    return Ask::Figures;
}

QByteArray compact(const QJsonObject &o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

// A catalogue recipe as a card's recipe object, the one closest to what is
// left of today's calories; none when the catalogue is empty.
QCoro::Task<std::optional<QJsonObject>> pickRecipe(cloud::Database *db, double caloriesLeft, bool en)
{
    auto read = db->collection(QStringLiteral("recipes")).get();
    const cloud::QuerySnapshot snap = co_await read;
    std::optional<QJsonObject> best;
    double bestGap = 0;
    for (const cloud::DocumentSnapshot &d : snap.docs()) {
        const QVariantMap r = d.data();
        // Values per serving, at the top of the document.
        const auto value = [&r](const char *key) { return num(r.value(QString::fromLatin1(key))); };
        const double kcal = value("calories");
        const QString title = r.value(en ? QStringLiteral("name") : QStringLiteral("name_ar")).toString();
        // A recipe with no title in the asked language is skipped.
        if (title.isEmpty()) continue;
        const double gap = std::fabs(kcal - caloriesLeft);
        // Only a strictly smaller gap replaces the best, so ties keep the first one read: with 600
        // kcal left, recipes of 550 and 650 both differ by 50 and the first stays.
        if (best && gap >= bestGap) continue;
        bestGap = gap;
        QJsonArray ingredients;
        for (const QVariant &line : r.value(en ? QStringLiteral("ingredient_line_en") : QStringLiteral("ingredient_line_ar")).toList())
            ingredients.append(QJsonObject{{QStringLiteral("name"), line.toString()}});
        // Steps are stored by number: "1", "2", ...
        const QVariantMap steps = r.value(en ? QStringLiteral("instructions") : QStringLiteral("instructions_ar")).toMap();
        QJsonArray instructions;
        // Stops at the first missing number, so steps "1", "2", "4" give two instructions.
        for (int i = 1; steps.contains(QString::number(i)); ++i) instructions.append(steps.value(QString::number(i)).toString());
        QJsonObject recipe{{QStringLiteral("language"), en ? QStringLiteral("en") : QStringLiteral("ar")},
                           {QStringLiteral("title"), title},
                           {QStringLiteral("ingredients"), ingredients},
                           {QStringLiteral("instructions"), instructions},
                           {QStringLiteral("macros"),
                            QJsonObject{{QStringLiteral("calories"), kcal},
                                        {QStringLiteral("protein"), value("protein_g")},
                                        {QStringLiteral("carbs"), value("carbs_g")},
                                        {QStringLiteral("fat"), value("fat_g")}}}};
        // The optional fields are copied only when present, as numbers.
        for (const char *key : {"servings", "prep_time_min", "cook_time_min"})
            if (r.contains(QString::fromLatin1(key))) recipe.insert(QString::fromLatin1(key), value(key));
        const QString emoji = r.value(QStringLiteral("emoji")).toString();
        if (!emoji.isEmpty()) recipe.insert(QStringLiteral("emoji"), emoji);
        best = recipe;
    }
    co_return best;
}

// Splits a reply into the pieces it streams in: a few words at a time.
QStringList pieces(const QString &text)
{
    QStringList out;
    QString current;
    int words = 0;
    for (const QChar c : text) {
        current += c;
        // A piece ends after every third space, or at a newline: "a b c d\ne" gives "a b c ",
        // "d\n" and "e".
        if (c == QLatin1Char(' ') && ++words == 3) {
            out << current;
            current.clear();
            words = 0;
        } else if (c == QLatin1Char('\n')) {
            out << current;
            current.clear();
            words = 0;
        }
    }
    if (!current.isEmpty()) out << current;
    return out;
}

QCoro::Task<void> pause(int ms)
{
    // A zero or negative pause returns at once, without a timer.
    if (ms <= 0) co_return;
    auto sleep = QCoro::sleepFor(std::chrono::milliseconds(ms));
    co_await sleep;
}

// Holds the reply while `*ms` (read again after each step, so a test can cut
// it short) has not passed, with a keep-alive comment now and then.
QCoro::Task<void> hold(QPointer<ChatResponder> how, int ChatResponder::*ms, BackendStream *stream)
{
    int waited = 0;
    // Ends early when the responder goes away, when the held time is shortened, or when the caller
    // hangs up.
    while (how && waited < how->*ms && stream->isOpen()) {
        // Each step is at most 50 ms and at most one keep-alive interval, so a changed *ms or
        // keepAliveMs takes effect within one step.
        const int step = std::min({how->*ms - waited, std::max(1, how->keepAliveMs), 50});
        auto wait = pause(step);
        co_await wait;
        waited += step;
        // Sends when this step crossed a multiple of keepAliveMs: with keepAliveMs 120 and steps
        // of 50, waited 150 and 250 send a keep-alive, while 100 and 200 do not.
        if (how && waited % std::max(1, how->keepAliveMs) < step) stream->send(": keep-alive\n\n");
    }
}

QCoro::Task<void> chat(QPointer<BackendServer> server, BackendCall call, BackendStream *stream)
{
    // how is set only while the server is still there; of creates the responder if there is none
    // yet.
    QPointer<ChatResponder> how = server ? ChatResponder::of(*server) : nullptr;
    // A held reply may outlive the server and its database (a restart).
    QPointer<cloud::Database> db = server ? server->database() : nullptr;
    if (!how || !db) {
        stream->fail(BackendReply::error(503, QStringLiteral("No database")));
        co_return;
    }
    const QString threadId = call.json.value(QLatin1String("threadId")).toString();
    const QString message = call.json.value(QLatin1String("message")).toString().trimmed();
    // assistantId must be a JSON number; its value is not used further here.
    if (threadId.isEmpty() || message.isEmpty() || !call.json.value(QLatin1String("assistantId")).isDouble()) {
        stream->fail(BackendReply::error(400, QStringLiteral("Expected \"threadId\", \"message\" and \"assistantId\"")));
        co_return;
    }
    // The id names the thread's document.
    if (!isValidDocumentId(threadId)) {
        stream->fail(BackendReply::error(400, QStringLiteral("\"threadId\" is not a valid thread id")));
        co_return;
    }
    // Counted in UTF-16 code units, after trimming.
    if (message.size() > 4000) {
        stream->fail(BackendReply::error(400, QStringLiteral("The message is too long")));
        co_return;
    }
    const bool en = call.json.value(QLatin1String("language")).toString() == QLatin1String("en");
    const QString uid = call.uid;

    // A thread is its owner's; a new one is named after the caller.
    const cloud::DocumentReference thread = db->collection(QStringLiteral("threads")).doc(threadId);
    auto threadRead = thread.get();
    const cloud::DocumentSnapshot existing = co_await threadRead;
    // An existing thread must carry the caller's uid, and a new one must have an id starting with
    // uid_: uid "u1" may create "u1_chat" but not "u2_chat".
    if (existing.exists() ? existing.get(QStringLiteral("uid")).toString() != uid
                          : !threadId.startsWith(uid + QLatin1Char('_'))) {
        stream->fail(BackendReply::error(403, QStringLiteral("The thread does not belong to the caller")));
        co_return;
    }

    auto usageRead = readUsage(db, uid, how->dailyLimit);
    Usage usage = co_await usageRead;
    // A capped caller gets 429 with the same figures as the cap route, before anything is written.
    if (usage.capped()) {
        QJsonObject body = capAnswer(usage);
        body.insert(QStringLiteral("error"), QStringLiteral("Daily message limit reached"));
        stream->fail({429, compact(body), "application/json"});
        co_return;
    }
    // Raised locally to match the increment committed below, so the usage sent with done includes
    // this message.
    ++usage.used;

    // The count, the thread and the user's message before anything streams.
    const qint64 sentAt = Clock::nowMs();
    const auto stamp = [](qint64 ms) { return QVariant::fromValue(cloud::Timestamp::fromMillis(ms)); };
    // messageCount is raised by two here; the reply stored at the end does not raise it again.
    QVariantMap threadFields{{QStringLiteral("uid"), uid},
                             {QStringLiteral("is_deleted"), false},
                             {QStringLiteral("updatedAt"), stamp(sentAt)},
                             {QStringLiteral("messageCount"), cloud::FieldValue::increment(qint64(2))}};
    // Only a new thread gets a creation time and a title, made of the first 40 characters of its
    // first message.
    if (!existing.exists()) {
        threadFields.insert(QStringLiteral("createdAt"), stamp(sentAt));
        threadFields.insert(QStringLiteral("title"), message.left(40));
    }
    // One batch, so the count, the thread and the user's message are written together before any
    // event is sent.
    auto batch = db->batch();
    batch.set(db->collection(kUsage).doc(uid + QLatin1Char('_') + usageDay()),
              {{QStringLiteral("uid"), uid}, {QStringLiteral("count"), cloud::FieldValue::increment(qint64(1))}},
              cloud::SetOptions::merge());
    batch.set(thread, threadFields, cloud::SetOptions::merge());
    batch.set(db->collection(QStringLiteral("messages")).doc(),
              {{QStringLiteral("threadId"), threadId},
               {QStringLiteral("uid"), uid},
               {QStringLiteral("role"), QStringLiteral("user")},
               {QStringLiteral("text"), message},
               {QStringLiteral("createdAt"), stamp(sentAt)},
               {QStringLiteral("is_deleted"), false}});
    auto commit = batch.commit();
    co_await commit;

    QJsonArray toolEvents;
    QString reply;
    bool held = false;
    const auto toolStart = [&](const QString &name, const QJsonObject &args) -> QCoro::Task<void> {
        stream->sendEvent("tool_start", compact({{QStringLiteral("name"), name}, {QStringLiteral("args"), args}}));
        // Only the first tool start holds the stream, for holdAfterToolMs.
        if (!held) {
            held = true;
            auto h = hold(how, &ChatResponder::holdAfterToolMs, stream);
            co_await h;
        }
    };
    const auto toolEnd = [&](const QString &name, const QJsonObject &args, const QString &summaryEn,
                             const QString &summaryAr) {
        const QJsonObject end{{QStringLiteral("name"), name},
                              {QStringLiteral("ok"), true},
                              {QStringLiteral("summary_en"), summaryEn},
                              {QStringLiteral("summary_ar"), summaryAr}};
        stream->sendEvent("tool_end", compact(end));
        // Kept with their args, to be stored on the model's message at the end.
        QJsonObject stored = end;
        stored.insert(QStringLiteral("args"), args);
        toolEvents.append(stored);
    };

    QString fact;
    const Ask ask = askOf(message, &fact);
    if (ask == Ask::Remember) {
        const QJsonObject args{{QStringLiteral("text"), fact}};
        auto started = toolStart(QStringLiteral("saveMemory"), args);
        co_await started;
        // The database may be gone after the hold; then nothing more is written or sent.
        if (!db) co_return;
        // Both language fields hold the fact as typed.
        auto write = db->collection(QStringLiteral("memories"))
                         .doc()
                         .set({{QStringLiteral("uid"), uid},
                               {QStringLiteral("text_en"), fact},
                               {QStringLiteral("text_ar"), fact},
                               {QStringLiteral("createdAt"), stamp(Clock::nowMs())}});
        co_await write;
        toolEnd(QStringLiteral("saveMemory"), args, QStringLiteral("Noted: ") + fact, QStringLiteral("دوّنت: ") + fact);
        reply = en ? QStringLiteral("Noted. I will keep this in your notes: “%1”.").arg(fact)
                   : QStringLiteral("تم. حفظت هذه الملاحظة: «%1».").arg(fact);
    } else {
        const QString today = Clock::today().toString(QStringLiteral("yyyy-MM-dd"));
        const QJsonObject args{{QStringLiteral("date"), today}};
        auto started = toolStart(QStringLiteral("getMeals"), args);
        co_await started;
        if (!db) co_return;
        auto todayRead = readToday(db, uid);
        const DayTotals totals = co_await todayRead;
        auto goalsRead = readGoals(db, uid);
        const Goals goals = co_await goalsRead;
        toolEnd(QStringLiteral("getMeals"), args, QStringLiteral("Read %1 meals of today").arg(totals.meals),
                QStringLiteral("قرأت وجبات اليوم (%1)").arg(totals.meals));
        reply = figuresText(totals, goals, en);
        if (ask == Ask::Recipe) {
            // The target is today's calories left, which turns negative once the goal is passed;
            // the nearest recipe is still chosen.
            auto pick = pickRecipe(db, goals.calories - totals.calories, en);
            const std::optional<QJsonObject> recipe = co_await pick;
            if (recipe)
                reply += (en ? QStringLiteral("\n\nA recipe from the catalogue near what is left:\n\n```recipe\n")
                             : QStringLiteral("\n\nوصفة من القائمة قريبة مما تبقى:\n\n```recipe\n")) +
                         QString::fromUtf8(compact(*recipe)) + QStringLiteral("\n```");
            else
                reply += en ? QStringLiteral("\n\nThe recipe catalogue is empty here.")
                            : QStringLiteral("\n\nقائمة الوصفات فارغة هنا.");
        } else if (ask == Ask::Meal) {
            // A meal ask with no completed meal today adds nothing, while a plan ask without a
            // plan says so.
            if (!totals.lastMealId.isEmpty())
                reply += (en ? QStringLiteral("\n\nYour latest meal of today:\n\n```meal\n")
                             : QStringLiteral("\n\nآخر وجبة سجلتها اليوم:\n\n```meal\n")) +
                         QString::fromUtf8(compact({{QStringLiteral("id"), totals.lastMealId}})) + QStringLiteral("\n```");
        } else if (ask == Ask::Plan) {
            if (!goals.currentPlanId.isEmpty())
                reply += (en ? QStringLiteral("\n\nYour current plan:\n\n```plan\n")
                             : QStringLiteral("\n\nخطتك الحالية:\n\n```plan\n")) +
                         QString::fromUtf8(compact({{QStringLiteral("plan_id"), goals.currentPlanId},
                                                    {QStringLiteral("date"), today}})) +
                         QStringLiteral("\n```");
            else
                reply += en ? QStringLiteral("\n\nThere is no workout plan on your profile yet.")
                            : QStringLiteral("\n\nلا توجد خطة تمارين في ملفك بعد.");
        }
    }

    // The caller may hang up at any point from here: nothing more is stored.
    const auto gone = [&] {
        // Returns at once when it finds the stream closed, so each abandoned request is counted
        // once.
        if (stream->isOpen()) return false;
        if (how) ++how->abandoned;
        return true;
    };
    if (gone()) co_return;
    bool first = true;
    for (const QString &piece : pieces(reply)) {
        if (gone()) co_return;
        stream->sendEvent({}, compact({{QStringLiteral("delta"), piece}}));
        // With failMidReply, one delta is sent, then an error event, and no reply is stored.
        if (first && how && how->failMidReply) {
            stream->sendEvent("error", compact({{QStringLiteral("message"), QStringLiteral("The reply failed")}}));
            co_return;
        }
        first = false;
        auto gap = pause(how ? how->deltaGapMs : 0);
        co_await gap;
    }
    auto before = hold(how, &ChatResponder::holdBeforeDoneMs, stream);
    co_await before;
    if (how && how->cutBeforeDone) {
        // cutBeforeDone aborts and endBeforeDone ends the stream cleanly; both leave without done
        // and without storing the reply.
        stream->abort();
        co_return;
    }
    if (how && how->endBeforeDone) {
        stream->end();
        co_return;
    }
    // The responder is checked again after the hold; without it the reply is not stored.
    if (gone() || !how) co_return;

    // The reply and the thread's time, then done.
    const qint64 repliedAt = std::max(Clock::nowMs(), sentAt + 1);
    auto store = db->batch();
    store.set(db->collection(QStringLiteral("messages")).doc(),
              {{QStringLiteral("threadId"), threadId},
               {QStringLiteral("uid"), uid},
               {QStringLiteral("role"), QStringLiteral("model")},
               {QStringLiteral("text"), reply},
               {QStringLiteral("toolEvents"), toolEvents.toVariantList()},
               {QStringLiteral("createdAt"), stamp(repliedAt)},
               {QStringLiteral("is_deleted"), false}});
    store.update(thread, {{QStringLiteral("updatedAt"), stamp(repliedAt)}});
    auto stored = store.commit();
    co_await stored;
    // done is sent only after the reply is committed.
    stream->sendEvent("done", compact({{QStringLiteral("usage"), wireUsage(usage)}}));
}

QCoro::Task<BackendReply> cap(QPointer<BackendServer> server, BackendCall call)
{
    // Reads the allowance without counting a message.
    ChatResponder *how = server ? ChatResponder::of(*server) : nullptr;
    cloud::Database *db = server ? server->database() : nullptr;
    if (!how || !db) co_return BackendReply::error(503, QStringLiteral("No database"));
    auto read = readUsage(db, call.uid, how->dailyLimit);
    const Usage usage = co_await read;
    co_return BackendReply::json(capAnswer(usage));
}

} // namespace

ChatResponder *ChatResponder::of(BackendServer &server)
{
    // One responder per server, found among its direct children and created on first use.
    auto *responder = server.findChild<ChatResponder *>(QString(), Qt::FindDirectChildrenOnly);
    if (!responder) {
        responder = new ChatResponder(&server);
        bool ok = false;
        const int limit = Config::value(QStringLiteral("chat_daily_limit")).toInt(&ok);
        // A non-numeric or non-positive chat_daily_limit keeps the default limit.
        if (ok && limit > 0) responder->dailyLimit = limit;
    }
    return responder;
}

void addChatRoutes(BackendServer &server)
{
    // Created now, so chat_daily_limit is read once, when the routes are added.
    ChatResponder::of(server);
    QPointer<BackendServer> self(&server);
    BackendRouteOptions options;
    options.token = BackendTokenIn::BearerHeader;
    // No user field is checked: the caller comes from the Bearer token alone.
    options.userField.clear();
    server.addStreamRoute(
        QString::fromLatin1(chatPath), [self](BackendCall call, BackendStream *stream) { return chat(self, std::move(call), stream); },
        options);
    server.addJsonRoute(QString::fromLatin1(chatCapPath), [self](BackendCall call) { return cap(self, std::move(call)); }, options);
}
