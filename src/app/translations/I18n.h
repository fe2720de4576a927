#pragma once

#include <QObject>
#include <QVariantMap>

// Translation lookup; views call it through the singleton Tr (Tr.qml), whose
// calls read `lang` so that their bindings follow the language (and, for
// gendered texts, the user's gender): `changed` covers both.
class I18n : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString lang READ lang NOTIFY changed)
public:
    explicit I18n(QObject *parent = nullptr);
    QString lang() const;

    Q_INVOKABLE QString lookup(const QString &key, const QVariantMap &params = {}) const;
    Q_INVOKABLE QString gendered(const QString &key, const QVariantMap &params = {}) const;

public slots:
    void refresh() { emit changed(); }

signals:
    void changed();
};
