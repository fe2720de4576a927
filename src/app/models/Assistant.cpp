/*
 * Builds Assistant values from catalogue documents through the strict reader. It also supplies a
 * built-in persona that has only names, and picks a name or description in one language, falling
 * back to the other language's text when the chosen one is empty.
 */
#include "models/Assistant.h"

#include "models/RecordReader.h"

Assistant Assistant::fromDoc(const QString &docId, const QVariantMap &data)
{
    const records::StrictReader r(QStringLiteral("assistants/") + docId, data);
    Assistant a;
    if (r.has(QStringLiteral("id"))) {
        a.id = int(r.real(QStringLiteral("id"), 0)); // a fractional part is dropped
    } else {
        // Without an "id" field the document id is parsed instead, so "12" gives 12 and a
        // non-numeric id gives 0.
        bool ok = false;
        const int parsed = docId.toInt(&ok);
        a.id = ok ? parsed : 0;
    }
    a.nameAr = r.text(QStringLiteral("name_ar")).trimmed();
    a.nameEn = r.text(QStringLiteral("name_en")).trimmed();
    a.descAr = r.text(QStringLiteral("desc_ar")).trimmed();
    a.descEn = r.text(QStringLiteral("desc_en")).trimmed();
    // A missing gender reads as "male", and " Female " becomes "female", the exact text isFemale
    // compares against.
    a.gender = r.text(QStringLiteral("gender"), QStringLiteral("male")).trimmed().toLower();
    return a;
}

Assistant Assistant::builtInDefault()
{
    Assistant a;
    a.nameAr = QStringLiteral("نالفو");
    a.nameEn = QStringLiteral("Nalvo");
    return a;
}

QString Assistant::nameFor(bool arabic) const
{
    if (arabic) return nameAr.isEmpty() ? nameEn : nameAr;
    return nameEn.isEmpty() ? nameAr : nameEn;
}

QString Assistant::descFor(bool arabic) const
{
    if (arabic) return descAr.isEmpty() ? descEn : descAr;
    return descEn.isEmpty() ? descAr : descEn;
}
