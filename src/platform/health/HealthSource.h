#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>
#include <stdexcept>

namespace health {

// The data types the app reads, in the order it always asks for them.
enum class DataType { Steps, Workouts, ActiveEnergy, Distance, FlightsClimbed, HeartRate };
inline constexpr DataType kAllTypes[] = {DataType::Steps,    DataType::Workouts,       DataType::ActiveEnergy,
                                         DataType::Distance, DataType::FlightsClimbed, DataType::HeartRate};
// "steps", "workouts", "activeEnergy", "distance", "flightsClimbed", "heartRate"
QString typeName(DataType type);
std::optional<DataType> typeOfName(const QString &name);

// One data point. Workouts carry their sample id, the activity kind as the
// platform names it ("TraditionalStrengthTraining"), the energy burned and
// the id of the app that recorded it.
struct Sample {
    DataType type = DataType::Steps;
    QDateTime start;
    QDateTime end;
    double value = 0;
    QString id;
    QString workoutKind;
    std::optional<double> energyKcal;
    QString sourceId;
};

// A read the platform refused ("authorization"), an unusable source
// ("unavailable") or any other failure.
class HealthError : public std::runtime_error {
public:
    HealthError(const QString &code, const QString &message)
        : std::runtime_error(message.toStdString()), m_code(code) {}
    QString code() const { return m_code; }
private:
    QString m_code;
};

// The platform's health store, read only. Every operation answers later, from
// the event loop, and throws HealthError when it fails.
class HealthSource {
public:
    virtual ~HealthSource() = default;
    // Fails when the platform has no health store.
    virtual QCoro::Task<void> configure() = 0;
    // Whether read access to the type is granted; none when the platform
    // does not say (not asked yet, or a platform that hides read access).
    virtual QCoro::Task<std::optional<bool>> hasPermission(DataType type) = 0;
    // Shows the platform's request; true when the request was answered.
    virtual QCoro::Task<bool> requestAuthorization(QList<DataType> types) = 0;
    // The step total of [start, end); none when no sample touches it.
    virtual QCoro::Task<std::optional<int>> totalSteps(QDateTime start, QDateTime end) = 0;
    // The samples of one type that overlap [start, end), in the store's order.
    virtual QCoro::Task<QList<Sample>> samples(DataType type, QDateTime start, QDateTime end) = 0;
    // Called on the event loop each time the store's data has changed (the
    // platform's observer queries); a store that cannot tell never calls it.
    // A second handler replaces the first.
    virtual void onChange(std::function<void()> handler) { (void)handler; }
};

} // namespace health
