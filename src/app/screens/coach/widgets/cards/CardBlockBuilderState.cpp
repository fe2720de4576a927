/*
 * Recognises fenced card blocks in chat replies: the fence info names the kind, and the payload is
 * JSON holding a recipe, a meal id or a plan id with its date. Results are cached by kind and
 * payload, so re-rendering a streamed reply does not re-parse finished blocks.
 * CardBlockBuilderState re-runs recognition whenever info or payload changes and exposes the kind
 * and recipe to QML.
 */
#include "screens/coach/widgets/cards/CardBlockBuilderState.h"

#include "cloud/Seed.h"
#include "cloud/Value.h"

#include <QCache>

namespace {

// The text of a JSON string field; nothing for any other type.
std::optional<QString> stringField(const QVariantMap &map, const QString &key)
{
    const QVariant v = map.value(key);
    // A numeric id such as 5 is rejected, not converted.
    if (cloud::valueType(v) != cloud::ValueType::Text) return std::nullopt;
    return v.toString();
}

CardBlock decode(const QString &kind, const QString &payload)
{
    CardBlock block;
    const QVariant json = cloud::parseSeedJson(payload.toUtf8());
    // A payload that is not a JSON object, or a missing or empty id, leaves the block at its
    // default kind.
    if (cloud::valueType(json) != cloud::ValueType::Map) return block;
    const QVariantMap map = json.toMap();
    if (kind == QLatin1String("recipe")) {
        block.recipe = ChatRecipeCardData::tryFromMap(map);
        if (block.recipe) block.kind = CardBlock::Recipe;
    } else if (kind == QLatin1String("meal")) {
        const auto id = stringField(map, QStringLiteral("id"));
        if (!id || id->isEmpty()) return block;
        block.kind = CardBlock::Meal;
        block.mealId = *id;
    } else if (kind == QLatin1String("plan") || kind == QLatin1String("workout_day")) {
        const auto id = stringField(map, QStringLiteral("plan_id"));
        if (!id || id->isEmpty()) return block;
        block.kind = CardBlock::Plan;
        block.planId = *id;
        block.date = stringField(map, QStringLiteral("date")).value_or(QString()).trimmed();
    }
    return block;
}

} // namespace

QString CardBlock::key() const
{
    switch (kind) {
    case Meal: return QStringLiteral("meal-") + mealId;
    // For example, plan p1 with no date gives "plan-p1-". A Recipe block has an empty key.
    case Plan: return QStringLiteral("plan-") + planId + QLatin1Char('-') + date;
    default: return {};
    }
}

CardBlock recognizeCardBlock(const QString &info, const QString &payload)
{
    QString kind = info;
    // Strips the 9-character prefix, so "language-meal" becomes "meal".
    if (kind.startsWith(QLatin1String("language-"))) kind.remove(0, 9);
    static const QStringList kinds{QStringLiteral("recipe"), QStringLiteral("meal"), QStringLiteral("plan"),
                                   QStringLiteral("workout_day")};
    // Unknown kinds return before the cache, so they take no entries.
    if (!kinds.contains(kind)) return {};
    // Every streamed piece renders the reply again: a closed block is decoded once.
    static QCache<QString, CardBlock> decoded(256);
    // kind comes from the fixed list and has no newline, so kind and payload cannot run into each
    // other.
    const QString cacheKey = kind + QLatin1Char('\n') + payload;
    if (const CardBlock *hit = decoded.object(cacheKey)) return *hit;
    CardBlock block = decode(kind, payload);
    // Failed decodes are cached too, and a partial payload is decoded again only once its text
    // changes. The cache owns the heap copy, and the caller gets its own copy.
    decoded.insert(cacheKey, new CardBlock(block));
    return block;
}

bool isSafeDocumentId(const QString &id)
{
    // Rejects empty ids, any '/', and exactly "." or "..". An id such as "..x" passes.
    return !id.isEmpty() && !id.contains(QLatin1Char('/')) && id != QLatin1String(".") && id != QLatin1String("..");
}

void CardBlockBuilderState::setInfo(const QString &info)
{
    if (info == m_info) return;
    m_info = info;
    recognize();
}

void CardBlockBuilderState::setPayload(const QString &payload)
{
    if (payload == m_payload) return;
    m_payload = payload;
    recognize();
}

void CardBlockBuilderState::recognize()
{
    m_block = recognizeCardBlock(m_info, m_payload);
    // Emitted on each change of info or payload, even when the block comes out the same.
    emit blockChanged();
}

QString CardBlockBuilderState::kind() const
{
    switch (m_block.kind) {
    case CardBlock::Recipe: return QStringLiteral("recipe");
    case CardBlock::Meal: return QStringLiteral("meal");
    case CardBlock::Plan: return QStringLiteral("plan");
    // Empty when no card was recognised.
    default: return {};
    }
}

QVariant CardBlockBuilderState::recipe() const
{
    return m_block.recipe ? QVariant::fromValue(*m_block.recipe) : QVariant();
}
