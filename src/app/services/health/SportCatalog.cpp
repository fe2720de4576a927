/*
 * Maps the platform's workout kind names to translation keys and to a coarse category. On the
 * first lookup, the 80-row table below is turned into a hash from each kind to "health.sport."
 * plus that row's key. keyOf and isKnown lower-case their argument before reading the hash, so
 * "TraditionalStrengthTraining" and "traditionalstrengthtraining" find the same row. categoryOf
 * does not use the table and matches the kind exactly as given.
 */
#include "services/health/SportCatalog.h"

#include <QHash>

#include <iterator>

namespace {

// The platform's workout kinds, lower case without separators, and the
// translation key of each. A row whose key is not the kind in camel case
// names it; the others are made from the kind's words.
struct SportRow {
    const char *kind;
    const char *key;
};
// Kinds must stay lower case with no separators, because lookups lower-case the argument but
// remove nothing: "Track And Field" becomes "track and field" and is not found. If a kind appeared
// twice, the later row's key would win, since the hash insert replaces.
constexpr SportRow kSports[] = {
    {"archery", "archery"},
    {"bowling", "bowling"},
    {"fencing", "fencing"},
    {"gymnastics", "gymnastics"},
    {"trackandfield", "trackAndField"},
    {"americanfootball", "americanFootball"},
    {"australianfootball", "australianFootball"},
    {"baseball", "baseball"},
    {"basketball", "basketball"},
    {"cricket", "cricket"},
    {"discsports", "discSports"},
    {"handball", "handball"},
    {"hockey", "hockey"},
    {"lacrosse", "lacrosse"},
    {"rugby", "rugby"},
    {"soccer", "soccer"},
    {"softball", "softball"},
    {"volleyball", "volleyball"},
    {"preparationandrecovery", "warmupRecovery"},
    {"flexibility", "flexibility"},
    {"cooldown", "cooldown"},
    {"walking", "walking"},
    {"running", "running"},
    {"wheelchairwalkpace", "wheelchairWalk"},
    {"wheelchairrunpace", "wheelchairRun"},
    {"cycling", "cycling"},
    {"handcycling", "handCycling"},
    {"coretraining", "coreTraining"},
    {"elliptical", "elliptical"},
    {"functionalstrengthtraining", "functionalStrength"},
    {"traditionalstrengthtraining", "traditionalStrength"},
    {"crosstraining", "crossTraining"},
    {"mixedcardio", "mixedCardio"},
    {"highintensityintervaltraining", "highIntensity"},
    {"jumprope", "jumpRope"},
    {"stairclimbing", "stairClimbing"},
    {"stairs", "stairs"},
    {"steptraining", "stepTraining"},
    {"fitnessgaming", "fitnessGaming"},
    {"barre", "barre"},
    {"cardiodance", "cardDance"},
    {"socialdance", "socialDance"},
    {"yoga", "yoga"},
    {"mindandbody", "mindAndBody"},
    {"pilates", "pilates"},
    {"badminton", "badminton"},
    {"pickleball", "pickleball"},
    {"racquetball", "racquetball"},
    {"squash", "squash"},
    {"tabletennis", "tableTennis"},
    {"tennis", "tennis"},
    {"climbing", "climbing"},
    {"equestriansports", "equestrianSports"},
    {"fishing", "fishing"},
    {"golf", "golf"},
    {"hiking", "hiking"},
    {"hunting", "hunting"},
    {"play", "play"},
    {"crosscountryskiing", "crossCountrySkiing"},
    {"curling", "curling"},
    {"downhillskiing", "downhillSkiing"},
    {"snowsports", "snowSports"},
    {"snowboarding", "snowboarding"},
    {"skatingsports", "skatingSports"},
    {"paddlesports", "paddleSports"},
    {"rowing", "rowing"},
    {"sailing", "sailing"},
    {"surfingsports", "surfingSports"},
    {"swimming", "swimming"},
    {"waterfitness", "waterExercise"},
    {"waterpolo", "waterPolo"},
    {"watersports", "waterSports"},
    {"boxing", "boxing"},
    {"kickboxing", "kickboxing"},
    {"martialarts", "martialArts"},
    {"taichi", "taiChi"},
    {"wrestling", "wrestling"},
    {"swimbikerun", "swimBikeRun"},
    {"transition", "transition"},
    {"other", "workout"},
};
// Breaks the build when the row count is not 80, so adding or removing a kind also means changing
// this number.
static_assert(std::size(kSports) == 80);

const QHash<QString, QString> &sportKeys()
{
    // A function-local static is built once, on the first call, and the language makes that
    // initialisation safe when several threads make that first call at once.
    static const QHash<QString, QString> keys = [] {
        QHash<QString, QString> h;
        for (const SportRow &r : kSports)
            h.insert(QString::fromLatin1(r.kind), QStringLiteral("health.sport.") + QString::fromLatin1(r.key));
        return h;
    }();
    return keys;
}

} // namespace

namespace sports {

QString keyOf(const QString &kind)
{
    // Example: "Running" is lowered to "running" and gives "health.sport.running". An unknown or
    // empty kind gives "health.sport.workout", the same key the table gives "other".
    return sportKeys().value(kind.toLower(), QStringLiteral("health.sport.workout"));
}

bool isKnown(const QString &kind) { return sportKeys().contains(kind.toLower()); }

QString categoryOf(const QString &kind)
{
    // These are case-sensitive substring matches on the kind as passed, so only the camel-case
    // form counts. A kind containing both words is "strength", and every other kind, known or not,
    // is "cardio".
    if (kind.contains(QLatin1String("TraditionalStrengthTraining"))) return QStringLiteral("strength");
    if (kind.contains(QLatin1String("Yoga"))) return QStringLiteral("flexibility");
    return QStringLiteral("cardio");
}

} // namespace sports
