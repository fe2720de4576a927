#pragma once

#include "models/RecordWriter.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>
#include <optional>

// A recipe the coach proposed in a reply, read tolerantly from whatever the
// coach wrote. Numbers keep how they came (320 and 320.0 differ), since the
// content identifier is made from their text.
struct ChatRecipeMacros {
    std::optional<records::Num> calories;
    std::optional<records::Num> carbs;
    std::optional<records::Num> protein;
    std::optional<records::Num> fat;

    static ChatRecipeMacros fromMap(const QVariantMap &map);
};

struct ChatRecipeIngredient {
    QString name;
    std::optional<records::Num> amount;
    std::optional<QString> unit;

    static std::optional<ChatRecipeIngredient> tryFromMap(const QVariantMap &map, const QString &language);
    // "2" for 2 and 2.0, the number text form otherwise, empty without amount.
    QString amountLabel() const;
};

struct ChatRecipeCardData {
    QString language;
    QString title;
    std::optional<qint64> servings;
    std::optional<qint64> prepTimeMin;
    std::optional<qint64> cookTimeMin;
    QList<ChatRecipeIngredient> ingredients;
    QStringList steps;
    ChatRecipeMacros macros;
    std::optional<QString> emoji;

    static std::optional<ChatRecipeCardData> tryFromMap(const QVariantMap &map);

    bool isRtl() const;
    QString contentSignature() const;
};

Q_DECLARE_METATYPE(ChatRecipeCardData)

namespace chatrecipe {
// Number text form: integers plain, reals always with a fraction or an exponent.
QString numberText(const records::Num &n);
} // namespace chatrecipe
