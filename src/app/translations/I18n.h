#pragma once

#include <QJSValue>
#include <QObject>
#include <QVariantMap>

class QJSEngine;

// Translation lookup for views: `Tr.t("common.done")`, `Tr.t("key", {count: 3})`
// and `Tr.g("guide.tour.home")` (gendered). Reading `Tr.t` is a property
// read, so every binding that uses it is evaluated again when the language
// (or, for `Tr.g`, the user's gender) changes.
class I18n : public QObject {
    Q_OBJECT
    Q_PROPERTY(QJSValue t READ t NOTIFY changed)
    Q_PROPERTY(QJSValue g READ g NOTIFY changed)
    Q_PROPERTY(QString lang READ lang NOTIFY changed)
public:
    explicit I18n(QObject *parent = nullptr);
    void attach(QJSEngine *engine);

    QJSValue t() const { return m_t; }
    QJSValue g() const { return m_g; }
    QString lang() const;

    Q_INVOKABLE QString lookup(const QString &key, const QVariantMap &params = {}) const;
    Q_INVOKABLE QString gendered(const QString &key, const QVariantMap &params = {}) const;

public slots:
    void refresh() { emit changed(); }

signals:
    void changed();

private:
    QJSValue m_t;
    QJSValue m_g;
};
