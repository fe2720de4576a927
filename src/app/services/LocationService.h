#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QCoroTask>

class KeyValueStore;
class QNetworkAccessManager;

// Which country the device's internet address lies in, asked of an IP
// geolocation service at most about once an hour and kept in the light store
// (it belongs to the device, not to the user).
class LocationService : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaxAgeMs = 3600000;
    static constexpr int kTimeoutMs = 6000;

    // `network`: the HTTP client to use; the process's default when null.
    explicit LocationService(QNetworkAccessManager *network = nullptr, QObject *parent = nullptr);

    // The country name last received; a null text when there is none.
    QString country() const;

    // Asks the service again when the stored answer is stale. Never fails
    // towards the caller: every failure ends in one "[location]" line.
    QCoro::Task<void> refreshIfStale();

private:
    bool _isStale() const;
    QUrl endpoint() const;

    QNetworkAccessManager *m_network;
    KeyValueStore *m_store;
};
