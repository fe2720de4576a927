/*
 * Keeps each widget kind's current timeline in a Slot, along with the channel generation it came
 * from and a single-shot timer set to its reload date. A folder watcher and a poll timer both run
 * watchChannel, which reloads every kind whose channel generation has moved. Each reload rebuilds
 * the timeline from the kind's provider, rearms the timer and emits cardsChanged, from which cards
 * rebuilds the maps for QML. Water taps run WaterLogIntent off the event loop, then reload the
 * water kind and set or clear the notice.
 */
#include "WidgetHost.h"

#include "WaterLogIntent.h"
#include "WidgetStore.h"
#include "facility/AppInstance.h"
#include "facility/Clock.h"
#include "store/WidgetReload.h"

#include <QDir>
#include <QFutureWatcher>
#include <QProcess>

// Held through shared_ptr in the hash because the QTimer member makes a Slot non-copyable, and the
// timer must keep its address since its timeout is connected.
struct WidgetHost::Slot {
    WidgetTimeline timeline;
    // The channel's generation for this kind when the timeline was last built; watchChannel
    // reloads when the two differ.
    qint64 generation = 0;
    QTimer due;
};

WidgetHost::WidgetHost(Options options, QObject *parent)
    : QObject(parent), m_options(std::move(options)), m_folder(WidgetStore::folder(m_options.dataDir))
{
    for (const WidgetInfo &w : NalvoWidgetBundle::widgets()) {
        auto slot = std::make_shared<Slot>();
        slot->due.setSingleShot(true);
        const QString kind = w.kind;
        connect(&slot->due, &QTimer::timeout, this, [this, kind] { reload(kind); });
        m_slots.insert(kind, slot);
        // Every kind has a timeline before cards is first read.
        reload(kind);
    }
    // The channel's file is replaced by a rename: the folder tells of it.
    QDir().mkpath(m_folder);
    m_watcher.addPath(m_folder);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &WidgetHost::watchChannel);
    m_poll.setInterval(m_options.pollMs);
    connect(&m_poll, &QTimer::timeout, this, &WidgetHost::watchChannel);
    m_poll.start();
    m_noticeTimer.setSingleShot(true);
    m_noticeTimer.setInterval(kNoticeMs);
    connect(&m_noticeTimer, &QTimer::timeout, this, [this] { setNotice(QString()); });
}

WidgetHost::~WidgetHost() = default;

void WidgetHost::reload(const QString &kind)
{
    const WidgetInfo *info = NalvoWidgetBundle::find(kind);
    const auto slot = m_slots.value(kind);
    if (!info || !slot) return;
    // The generation is read before the timeline is built, so a request that bumps it during the
    // build still differs at the next check and reloads again.
    slot->generation = WidgetReload::generation(m_folder, kind);
    const QDateTime now = Clock::now();
    slot->timeline = info->provider.timeline(now, Clock::zone(), m_options.dataDir);
    // Qt's timers hold about 24 days; a reload date is at most a day away.
    slot->due.start(int(std::clamp<qint64>(now.msecsTo(slot->timeline.reloadAt), 0, qint64(24) * 86400000)));
    emit cardsChanged();
    emit kindReloaded(kind);
}

void WidgetHost::watchChannel()
{
    // reload only changes a slot's contents, not the hash, so this iteration stays valid.
    for (auto it = m_slots.cbegin(); it != m_slots.cend(); ++it)
        if (WidgetReload::generation(m_folder, it.key()) != it.value()->generation) reload(it.key());
}

QVariantList WidgetHost::cards() const
{
    QVariantList out;
    for (const WidgetInfo &w : NalvoWidgetBundle::widgets()) {
        const auto slot = m_slots.value(w.kind);
        if (!slot) continue;
        for (const QString &family : w.families) {
            const QSizeF size = NalvoWidgetBundle::familySize(family);
            out.append(QVariantMap{{QStringLiteral("kind"), w.kind},
                                   {QStringLiteral("family"), family},
                                   {QStringLiteral("view"), QStringLiteral("qrc:/NalvoWidgets/qml/") + w.view},
                                   {QStringLiteral("record"), slot->timeline.entry.data},
                                   {QStringLiteral("width"), size.width()},
                                   {QStringLiteral("height"), size.height()},
                                   {QStringLiteral("accessory"), NalvoWidgetBundle::isAccessory(family)}});
        }
    }
    return out;
}

QVariantList WidgetHost::cardsWhere(bool accessory) const
{
    QVariantList out;
    // homeCards and lockCards each rebuild the full list, then keep the cards of one side.
    for (const QVariant &card : cards())
        if (card.toMap().value(QStringLiteral("accessory")).toBool() == accessory) out.append(card);
    return out;
}

QVariant WidgetHost::record(const QString &kind) const
{
    const auto slot = m_slots.value(kind);
    // An unknown kind gives an invalid QVariant here, and an invalid QDateTime in reloadAt.
    return slot ? slot->timeline.entry.data : QVariant();
}

QDateTime WidgetHost::reloadAt(const QString &kind) const
{
    const auto slot = m_slots.value(kind);
    return slot ? slot->timeline.reloadAt : QDateTime();
}

bool WidgetHost::openInApp(const QString &dataDir, const QString &runner, const QString &link)
{
    // A running app takes the link first; only when none does is the runner started detached with
    // --data-dir and the link, if any. The result is false when there is no runner or it fails to
    // start.
    if (AppInstance::handOver(dataDir, link)) return true;
    QStringList args{QStringLiteral("--data-dir"), dataDir};
    if (!link.isEmpty()) args.append(link);
    return !runner.isEmpty() && QProcess::startDetached(runner, args);
}

void WidgetHost::open(const QString &link) { openInApp(m_options.dataDir, m_options.runner, link); }

void WidgetHost::logWater(int ml)
{
    auto *watcher = new QFutureWatcher<WaterLogIntent::Outcome>(this);
    connect(watcher, &QFutureWatcher<WaterLogIntent::Outcome>::finished, this, [this, watcher, ml] {
        watcher->deleteLater();
        // The water kind reloads whatever the outcome, so the card shows what the store holds.
        reload(QStringLiteral("NalvoWaterWidget"));
        if (watcher->result() == WaterLogIntent::Outcome::Logged) {
            // A tap that logs clears a notice left by an earlier failure.
            setNotice(QString());
            emit waterLogged(ml);
            return;
        }
        // In the widgets' language, as the app last wrote it.
        const auto store = WidgetStore::open(m_options.dataDir);
        setNotice(WidgetStore::readIsArabic(store.get()) ? QStringLiteral("لم يُسجَّل الماء. حاول مرة أخرى.")
                                                         : QStringLiteral("Water was not logged. Try again."));
        m_noticeTimer.start();
        emit waterNotLogged(ml);
    });
    // The future is set after the connection is made, so its finished signal cannot be missed.
    watcher->setFuture(WaterLogIntent(ml).perform(m_options.dataDir));
}

void WidgetHost::setNotice(const QString &text)
{
    if (text == m_notice) return;
    m_notice = text;
    emit noticeChanged();
}
