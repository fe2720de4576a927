/*
 * Keeps the app's toasts as a list model that the root view draws. Each shown toast becomes a row
 * with its own single-shot timer. A row leaves in two timed steps: hide() marks it hiding and
 * rearms the same timer for kHideMs, then removeEntry() takes the row out. Rows are always found
 * by id, never by a stored row number, because removals shift rows. m_currentId names the toast
 * that is not yet hiding, or 0 when there is none.
 */
#include "services/AppToast.h"

namespace { AppToast *g_toast = nullptr; }

// Created on first use with no parent. resetForTests() deletes it, and the next call builds a
// fresh one.
AppToast *AppToast::instance()
{
    if (!g_toast) g_toast = new AppToast();
    return g_toast;
}

void AppToast::resetForTests()
{
    delete g_toast;
    g_toast = nullptr;
}

AppToast::AppToast(QObject *parent) : QAbstractListModel(parent) {}

void AppToast::setHasOverlay(bool v)
{
    // An unchanged value emits nothing, so bindings on hasOverlay are not re-evaluated.
    if (v == m_hasOverlay) return;
    m_hasOverlay = v;
    emit hasOverlayChanged();
}

// Static, so callers reach the shared instance without holding a pointer to it.
void AppToast::show(const QString &title, const QString &message, const Options &options)
{
    instance()->showEntry(title, message, options);
}

void AppToast::error(const QString &title, const QString &message)
{
    Options o;
    o.backgroundColor = QColor(kErrorColor);
    o.colorText = Qt::white;
    show(title, message, o);
}

void AppToast::success(const QString &title, const QString &message)
{
    Options o;
    o.backgroundColor = QColor(kSuccessColor);
    o.colorText = Qt::white;
    show(title, message, o);
}

void AppToast::showFromQml(const QString &title, const QString &message, const QString &kind)
{
    // Any other kind, including the default empty one, gets the plain options.
    if (kind == QLatin1String("error")) error(title, message);
    else if (kind == QLatin1String("success")) success(title, message);
    else show(title, message);
}

void AppToast::showEntry(const QString &title, const QString &message, const Options &options)
{
    // Without the root view there is nowhere to draw: nothing is shown.
    if (!m_hasOverlay) return;
    // Hiding the old toast first keeps only one toast current. Its row stays until its kHideMs
    // removal, so the old and new rows are present together while they slide.
    dismissNow();
    auto e = std::make_unique<Entry>();
    // Ids start at 1, so 0 in m_currentId can mean no current toast.
    e->id = m_nextId++;
    e->title = title;
    e->message = message;
    e->options = options;
    e->timer = std::make_unique<QTimer>();
    e->timer->setSingleShot(true);
    const int id = e->id;
    // Captures the id, not the row: by the time the timer fires, earlier rows may already be gone.
    connect(e->timer.get(), &QTimer::timeout, this, [this, id] { hide(id); });
    e->timer->start(options.durationMs);
    // Appended at the end, so row order is show order.
    beginInsertRows({}, int(m_entries.size()), int(m_entries.size()));
    m_entries.push_back(std::move(e));
    endInsertRows();
    m_currentId = id;
    emit currentIdChanged();
}

int AppToast::rowOf(int id) const
{
    // A linear scan by id. It gives -1 once the entry is removed, and every caller treats -1 as
    // nothing to do.
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i]->id == id) return int(i);
    return -1;
}

bool AppToast::isHiding(int id) const
{
    const int row = rowOf(id);
    return row >= 0 && m_entries[row]->hiding;
}

void AppToast::hide(int id)
{
    const int row = rowOf(id);
    if (row < 0 || m_entries[row]->hiding) return; // hiding happens once
    Entry &e = *m_entries[row];
    e.hiding = true;
    e.timer->stop();
    // Drops the timeout-to-hide connection, so the rearmed timer's timeout leads only to
    // removeEntry().
    disconnect(e.timer.get(), nullptr, this, nullptr);
    connect(e.timer.get(), &QTimer::timeout, this, [this, id] { removeEntry(id); });
    e.timer->start(kHideMs);
    emit dataChanged(index(row), index(row), {HidingRole});
    // Only hiding the current toast clears currentId. Hiding an older, already replaced toast
    // leaves the new one current.
    if (m_currentId == id) {
        m_currentId = 0;
        emit currentIdChanged();
    }
}

void AppToast::dismissNow()
{
    if (m_currentId) hide(m_currentId);
}

void AppToast::pressButton(int id)
{
    const int row = rowOf(id);
    if (row < 0) return;
    // Copied out of the entry before it is called, so the call does not run through a reference
    // into m_entries.
    auto action = m_entries[row]->options.mainButtonAction;
    if (action) action();
}

void AppToast::removeEntry(int id)
{
    const int row = rowOf(id);
    if (row < 0) return;
    // beginRemoveRows comes before the erase, as the model protocol requires, so views drop the
    // row in step with the data.
    beginRemoveRows({}, row, row);
    m_entries[row]->timer->stop();
    // The timer that fires this may be the entry's own: let it unwind first.
    m_entries[row]->timer.release()->deleteLater();
    m_entries.erase(m_entries.begin() + row);
    endRemoveRows();
}

int AppToast::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_entries.size()); }

QVariant AppToast::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_entries.size())) return {};
    const Entry &e = *m_entries[index.row()];
    const Options &o = e.options;
    switch (role) {
    case IdRole: return e.id;
    // A blank or whitespace-only title reaches QML as an empty string.
    case TitleRole: return e.title.trimmed().isEmpty() ? QString() : e.title;
    case MessageRole: return e.message.trimmed().isEmpty() ? QString() : e.message;
    case BackgroundRole: return o.backgroundColor;
    case HasBackgroundRole: return o.backgroundColor.isValid();
    // An invalid colour would reach QML as opaque black: with neither colour
    // given, the card says so and draws with the theme's text colour.
    case TextColorRole: return o.colorText.isValid() ? o.colorText : QColor(Qt::white);
    case ThemeTextRole: return !o.colorText.isValid() && !o.backgroundColor.isValid();
    case IconRole: return o.icon;
    case ButtonTextRole: return o.mainButtonText;
    case BottomRole: return o.bottom;
    // The order is left, top, right, bottom; with the default options this is [14, 8, 14, 8].
    case MarginRole: return QVariantList{o.margin.left(), o.margin.top(), o.margin.right(), o.margin.bottom()};
    case RadiusRole: return o.borderRadius;
    case HidingRole: return e.hiding;
    default: return {};
    }
}

QHash<int, QByteArray> AppToast::roleNames() const
{
    // These are the names QML delegates use to read each role.
    return {{IdRole, "toastId"}, {TitleRole, "title"}, {MessageRole, "message"}, {BackgroundRole, "background"},
            {HasBackgroundRole, "hasBackground"}, {TextColorRole, "textColor"}, {IconRole, "icon"},
            {ButtonTextRole, "buttonText"}, {BottomRole, "atBottom"}, {MarginRole, "margins"},
            {RadiusRole, "radius"}, {HidingRole, "hiding"},
            {ThemeTextRole, "themeText"}};
}
