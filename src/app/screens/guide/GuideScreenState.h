#pragma once

#include "controllers/AssistantController.h"
#include "models/Assistant.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <QVariantList>

#include <utility>

// The guide page's content and the two coaches of the coach demo.
class GuideScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList categories READ categories CONSTANT)
    Q_PROPERTY(AssistantController *assistants MEMBER m_assistants NOTIFY assistantsChanged REQUIRED)
    Q_PROPERTY(QVariantList demoCoaches READ demoCoaches NOTIFY assistantsChanged)
public:
    using QObject::QObject;
    // Categories with at least one topic: {title, topics: [{id, icon, title, body, demo}]}.
    static QVariantList categories();
    // The first two coaches of the list, else the current coach twice.
    static std::pair<Assistant, Assistant> demoCoachPair(const AssistantController *coaches);
    QVariantList demoCoaches() const;

signals:
    void assistantsChanged();

private:
    QPointer<AssistantController> m_assistants;
};
