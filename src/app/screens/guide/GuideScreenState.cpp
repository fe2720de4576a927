/*
 * Builds the guide page's data for QML and picks the two coaches shown in its coach demo.
 * categories turns the static guide content into nested maps with translated texts. demoCoaches
 * wraps demoCoachPair's result for the assistants controller set from QML.
 */
#include "screens/guide/GuideScreenState.h"

#include "models/guide/GuideContent.h"
#include "translations/AppTranslations.h"

QVariantList GuideScreenState::categories()
{
    QVariantList out;
    for (const GuideCategory &category : guideContent()) {
        // Empty categories are dropped before anything is translated, so no heading appears
        // without topics.
        if (category.topics.isEmpty()) continue;
        QVariantList topics;
        // A topic without a demo gets an empty string rather than a missing key.
        for (const GuideTopic &topic : category.topics)
            topics.append(QVariantMap{{QStringLiteral("id"), topic.id},
                                      {QStringLiteral("icon"), topic.icon},
                                      {QStringLiteral("title"), AppTranslations::tr(topic.titleKey)},
                                      {QStringLiteral("body"), AppTranslations::tr(topic.bodyKey)},
                                      {QStringLiteral("demo"), guideDemoFor(topic.id).value_or(QString())}});
        out.append(QVariantMap{{QStringLiteral("title"), AppTranslations::tr(category.titleKey)},
                               {QStringLiteral("topics"), topics}});
    }
    return out;
}

std::pair<Assistant, Assistant> GuideScreenState::demoCoachPair(const AssistantController *coaches)
{
    // A null controller is handled like an empty list.
    const QList<Assistant> list = coaches ? coaches->assistantList() : QList<Assistant>();
    if (list.isEmpty()) {
        const Assistant current = currentAssistant(coaches);
        return {current, current};
    }
    // A single coach is paired with itself.
    return {list.at(0), list.size() >= 2 ? list.at(1) : list.at(0)};
}

QVariantList GuideScreenState::demoCoaches() const
{
    const auto [first, second] = demoCoachPair(m_assistants);
    return {QVariant::fromValue(first), QVariant::fromValue(second)};
}
