#pragma once

// Coach replies for the benchmarks: prose with a short list now and then and
// recipe blocks, streamed a few words or a line at a time.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace replytext {

inline QString recipeBlock(int n, int ingredientCount = 8, int stepCount = 5)
{
    QJsonArray ingredients;
    for (int i = 0; i < ingredientCount; ++i)
        ingredients.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("Ingredient %1-%2").arg(n).arg(i)},
                                       {QStringLiteral("amount"), 50 + 10 * i},
                                       {QStringLiteral("unit"), QStringLiteral("g")}});
    QJsonArray steps;
    for (int i = 0; i < stepCount; ++i) steps.append(QStringLiteral("Step %1 of recipe %2: stir well and wait a little.").arg(i + 1).arg(n));
    const QJsonObject recipe{{QStringLiteral("language"), QStringLiteral("en")},
                             {QStringLiteral("title"), QStringLiteral("Oat Bowl %1").arg(n)},
                             {QStringLiteral("servings"), 2},
                             {QStringLiteral("prep_time_min"), 10},
                             {QStringLiteral("cook_time_min"), 5},
                             {QStringLiteral("ingredients"), ingredients},
                             {QStringLiteral("instructions"), steps},
                             {QStringLiteral("macros"), QJsonObject{{QStringLiteral("calories"), 320.0},
                                                                    {QStringLiteral("protein"), 12},
                                                                    {QStringLiteral("carbs"), 46},
                                                                    {QStringLiteral("fat"), 9.5}}}};
    return QStringLiteral("```recipe\n") + QString::fromUtf8(QJsonDocument(recipe).toJson(QJsonDocument::Compact)) +
           QStringLiteral("\n```\n\n");
}

// Prose paragraphs, a short list or a heading now and then, up to `size` characters.
inline QString prose(qsizetype size, int seed)
{
    const QString words[] = {QStringLiteral("Protein"), QStringLiteral("helps"), QStringLiteral("you"),
                             QStringLiteral("recover,"), QStringLiteral("so"), QStringLiteral("aim"),
                             QStringLiteral("for"), QStringLiteral("about"), QStringLiteral("30 g"),
                             QStringLiteral("at"), QStringLiteral("each"), QStringLiteral("meal.")};
    QString out;
    int i = seed;
    while (out.size() < size) {
        if (i % 150 == 75) out += QStringLiteral("\n\n## Why it helps\n\n");
        if (i % 97 == 0) out += QStringLiteral("\n\n- **Water:** two more glasses\n- **Steps:** a short walk\n\n");
        out += words[i % 12];
        out += (++i % 60 == 0) ? QStringLiteral("\n\n") : QStringLiteral(" ");
    }
    return out;
}

// `salt` names the recipes: the block decoder keeps what it decoded, so each
// stream brings recipes it has not seen.
inline QString reply(qsizetype bytes, int salt)
{
    const QString a = recipeBlock(2 * salt), b = recipeBlock(2 * salt + 1);
    const qsizetype text = std::max<qsizetype>(bytes - a.size() - b.size(), 60);
    return prose(text / 3, 0) + QStringLiteral("\n\n") + a + prose(text / 3, 7) + QStringLiteral("\n\n") + b +
           prose(text - 2 * (text / 3), 13);
}

// A reply of the same mix at any size: every KB holds one short recipe block
// (three ingredients, two steps) between two stretches of prose, so a 1 KB
// and a 20 KB reply differ in length only. `salt` names the recipes, as above.
inline QString mixedReply(qsizetype bytes, int salt)
{
    const qsizetype units = std::max<qsizetype>(1, (bytes + 512) / 1024);
    QString out;
    for (qsizetype u = 0; u < units; ++u) {
        const QString block = recipeBlock(int(1000 * salt + u), 3, 2);
        const qsizetype words = std::max<qsizetype>(1024 - block.size() - 4, 60);
        out += prose(words / 2, int(7 * u)) + QStringLiteral("\n\n") + block + prose(words - words / 2, int(7 * u + 3)) +
               QStringLiteral("\n\n");
    }
    return out;
}

// How many characters of `text` lie inside fenced recipe blocks.
inline qsizetype recipeChars(const QString &text)
{
    qsizetype inside = 0;
    for (qsizetype at = 0; (at = text.indexOf(QStringLiteral("```recipe"), at)) >= 0;) {
        const qsizetype end = text.indexOf(QStringLiteral("\n```"), at + 9);
        if (end < 0) break;
        inside += end + 4 - at;
        at = end + 4;
    }
    return inside;
}

// Three words or a line at a time, as the coach streams.
inline QStringList deltas(const QString &text)
{
    QStringList out;
    QString current;
    int words = 0;
    for (const QChar c : text) {
        current += c;
        if ((c == QLatin1Char(' ') && ++words == 3) || c == QLatin1Char('\n')) {
            out << current;
            current.clear();
            words = 0;
        }
    }
    if (!current.isEmpty()) out << current;
    return out;
}

} // namespace replytext
