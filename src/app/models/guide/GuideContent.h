#pragma once

#include <QList>
#include <QString>

#include <optional>

// The app guide's constant content: categories of topics, in showing order.
struct GuideTopic {
    QString id;
    QString icon;
    QString titleKey;
    QString bodyKey;
};

struct GuideCategory {
    QString titleKey;
    QList<GuideTopic> topics;
};

const QList<GuideCategory> &guideContent();

// The QML type of a topic's looping demo; none for an unknown topic.
std::optional<QString> guideDemoFor(const QString &topicId);
