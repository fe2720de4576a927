#pragma once

#include <QDate>
#include <QHash>

// Figures of a period ending today, kept per length of period so that going
// back to a period shown before costs nothing. The owner clears it when what
// the figures are made from changes; a new day clears it by itself.
template <class Figures> class PeriodCache {
public:
    // The figures of `days` days ending `today`, made by `make` when not held.
    template <class Make> const Figures &get(const QDate &today, int days, Make make)
    {
        if (today != m_today) {
            m_byDays.clear();
            m_today = today;
        }
        auto at = m_byDays.find(days);
        if (at == m_byDays.end()) at = m_byDays.insert(days, make());
        return *at;
    }
    void clear() { m_byDays.clear(); }

private:
    QDate m_today;
    QHash<int, Figures> m_byDays;
};
