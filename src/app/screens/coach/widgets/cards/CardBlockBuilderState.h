#pragma once

#include "models/chat/ChatRecipeCardData.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

// What a fenced block of a reply turns into. Kind None leaves it a code block.
struct CardBlock {
    enum Kind { None, Recipe, Meal, Plan };
    Kind kind = None;
    std::optional<ChatRecipeCardData> recipe;
    QString mealId;
    QString planId;
    QString date; // day key, empty for a whole plan
    // "meal-<id>" / "plan-<id>-<date>": meal and plan cards keep their state under it.
    QString key() const;
};

// The info string less "language-", matched exactly; the body must be one
// JSON object (read keeping 320 and 320.0 apart) with a usable payload.
CardBlock recognizeCardBlock(const QString &info, const QString &payload);

// An id or day key from a reply that may become a document path: not empty,
// no "/", not "." or "..".
bool isSafeDocumentId(const QString &id);

// The hook's logic: which card, if any, a block becomes.
class CardBlockBuilderState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString info READ info WRITE setInfo NOTIFY blockChanged)
    Q_PROPERTY(QString payload READ payload WRITE setPayload NOTIFY blockChanged)
    Q_PROPERTY(QString kind READ kind NOTIFY blockChanged) // "", "recipe", "meal", "plan"
    Q_PROPERTY(QVariant recipe READ recipe NOTIFY blockChanged)
    Q_PROPERTY(QString mealId READ mealId NOTIFY blockChanged)
    Q_PROPERTY(QString planId READ planId NOTIFY blockChanged)
    Q_PROPERTY(QString date READ date NOTIFY blockChanged)
    Q_PROPERTY(QString cardKey READ cardKey NOTIFY blockChanged)
public:
    using QObject::QObject;
    QString info() const { return m_info; }
    void setInfo(const QString &info);
    QString payload() const { return m_payload; }
    void setPayload(const QString &payload);
    QString kind() const;
    QVariant recipe() const;
    QString mealId() const { return m_block.mealId; }
    QString planId() const { return m_block.planId; }
    QString date() const { return m_block.date; }
    QString cardKey() const { return m_block.key(); }

signals:
    void blockChanged();

private:
    void recognize();
    QString m_info;
    QString m_payload;
    CardBlock m_block;
};
