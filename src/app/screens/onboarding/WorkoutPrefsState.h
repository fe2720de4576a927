#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The training preferences, one step at a time: place, the equipment at
// home (home only), split and level.
class WorkoutPrefsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int index READ index NOTIFY changed)
    Q_PROPERTY(QString step READ step NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(bool isLast READ isLast NOTIFY changed)
    Q_PROPERTY(bool canAdvance READ canAdvance NOTIFY changed)
    Q_PROPERTY(QString place READ place NOTIFY changed)
    Q_PROPERTY(QString split READ split NOTIFY changed)
    Q_PROPERTY(QString level READ level NOTIFY changed)
    Q_PROPERTY(QStringList equipment READ equipment NOTIFY changed)
    Q_PROPERTY(bool bodyweightOnly READ bodyweightOnly NOTIFY changed)
public:
    using QObject::QObject;

    QStringList steps() const;
    int index() const;
    QString step() const { return steps().value(index()); }
    double progress() const;
    bool isLast() const { return m_index >= steps().size() - 1; }
    bool canAdvance() const { return step() != QLatin1String("place") || !m_place.isEmpty(); }
    QString place() const { return m_place; }
    QString split() const { return m_split; }
    QString level() const { return m_level; }
    QStringList equipment() const { return m_equipment; }
    bool bodyweightOnly() const { return m_bodyweightOnly; }

    // A single-choice step's value; a tap does not advance.
    Q_INVOKABLE void choose(const QString &value);
    Q_INVOKABLE QString valueOf(const QString &step) const;
    Q_INVOKABLE void toggleEquipment(const QString &item);
    Q_INVOKABLE void chooseBodyweightOnly();
    // Next step, or on the last one the four fields and the teaser.
    Q_INVOKABLE void next();
    // False on the first step: the page itself is left.
    Q_INVOKABLE bool back();

signals:
    void changed();

private:
    int m_index = 0;
    QString m_place;
    QStringList m_equipment; // in the order chosen
    bool m_bodyweightOnly = false;
    QString m_split = QStringLiteral("auto");
    QString m_level = QStringLiteral("beginner");
};
