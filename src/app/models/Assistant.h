#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

// One coach persona of the catalogue `assistants` (read only).
class Assistant {
    Q_GADGET
    Q_PROPERTY(int id MEMBER id)
    Q_PROPERTY(QString nameAr MEMBER nameAr)
    Q_PROPERTY(QString nameEn MEMBER nameEn)
    Q_PROPERTY(QString descAr MEMBER descAr)
    Q_PROPERTY(QString descEn MEMBER descEn)
    Q_PROPERTY(QString gender MEMBER gender)
    Q_PROPERTY(QString avatarAsset READ avatarAsset)
    Q_PROPERTY(bool isFemale READ isFemale)
public:
    int id = 0;
    QString nameAr;
    QString nameEn;
    QString descAr;
    QString descEn;
    QString gender = QStringLiteral("male");

    // Throws RecordError on a field of the wrong type.
    static Assistant fromDoc(const QString &docId, const QVariantMap &data);
    // Used only while no persona is available.
    static Assistant builtInDefault();

    // Each language falls back to the other when empty.
    Q_INVOKABLE QString nameFor(bool arabic) const;
    Q_INVOKABLE QString descFor(bool arabic) const;
    QString avatarAsset() const { return QStringLiteral("pics/assistants_emojis/%1.webp").arg(id); }
    bool isFemale() const { return gender == QLatin1String("female"); }

    bool operator==(const Assistant &) const = default;
};
