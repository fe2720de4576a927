/*
 * Lays step samples out as ordered, non-overlapping stretches with running totals, so that a
 * window's total is found by binary search rather than by walking the samples. The constructor
 * sweeps the timed samples into stretches, each counted at the pace of the fastest sample covering
 * it, and folds samples whose start equals their end into moments, keeping the largest count per
 * instant. total adds the moments inside the window, the stretches lying wholly inside, and the
 * clipped share of the first and last stretch.
 */
#include "health/StepSpans.h"

#include <algorithm>
#include <set>
#include <utility>

namespace health {

StepSpans::StepSpans(const std::vector<StepSample> &samples)
{
    struct Edge {
        qint64 at;
        bool opens;
        int sample;
    };
    std::vector<Edge> edges;
    std::vector<std::pair<qint64, double>> moments;
    for (int i = 0; i < int(samples.size()); ++i) {
        const StepSample &s = samples[size_t(i)];
        if (s.start == s.end) {
            moments.push_back({s.start, s.count});
        } else if (s.start < s.end) {
            edges.push_back({s.start, true, i});
            edges.push_back({s.end, false, i});
        }
    }

    // Sweeps from edge to edge, holding the samples that cover the stretch by
    // their pace: each stretch counts the fastest of them.
    std::sort(edges.begin(), edges.end(), [](const Edge &a, const Edge &b) { return a.at < b.at; });
    const auto pace = [&](int i) {
        const StepSample &s = samples[size_t(i)];
        return s.count / double(s.end - s.start);
    };
    // Ordered by pace and then by index, so rbegin is the fastest cover, and equal paces stay
    // distinct entries that erase can find.
    std::set<std::pair<double, int>> covering;
    qint64 last = edges.empty() ? 0 : edges.front().at;
    double sum = 0;
    m_before.push_back(0);
    for (const Edge &edge : edges) {
        // Several edges at one instant give no empty stretch, and a gap with no cover gives no
        // stretch at all, so windows inside it have no total.
        if (!covering.empty() && edge.at > last) {
            const StepSample &fastest = samples[size_t(covering.rbegin()->second)];
            const double length = double(fastest.end - fastest.start);
            m_starts.push_back(last);
            m_ends.push_back(edge.at);
            m_counts.push_back(fastest.count);
            m_lengths.push_back(length);
            sum += fastest.count * double(edge.at - last) / length;
            // m_before[k] holds the steps of stretches before k, so it has one more entry than the
            // stretches.
            m_before.push_back(sum);
        }
        last = edge.at;
        if (edge.opens)
            covering.insert({pace(edge.sample), edge.sample});
        else
            covering.erase({pace(edge.sample), edge.sample});
    }

    // Copies of one moment count the largest of them, once.
    std::sort(moments.begin(), moments.end());
    double momentSum = 0;
    m_momentsBefore.push_back(0);
    for (size_t i = 0; i < moments.size();) {
        size_t j = i;
        double most = moments[i].second;
        for (; j < moments.size() && moments[j].first == moments[i].first; ++j) most = std::max(most, moments[j].second);
        m_moments.push_back(moments[i].first);
        momentSum += most;
        m_momentsBefore.push_back(momentSum);
        i = j;
    }
}

double StepSpans::part(size_t i, qint64 from, qint64 to) const
{
    const qint64 inside = std::min(m_ends[i], to) - std::max(m_starts[i], from);
    // A stretch [0, 100) taken from a sample of 200 steps over 200 gives 30 steps for the window
    // [50, 80).
    return m_counts[i] * double(inside) / m_lengths[i];
}

std::optional<double> StepSpans::total(qint64 from, qint64 to) const
{
    if (!(from < to)) return std::nullopt;
    const size_t m0 = size_t(std::lower_bound(m_moments.begin(), m_moments.end(), from) - m_moments.begin());
    // Moments count in [from, to), matching the half-open window.
    const size_t m1 = size_t(std::lower_bound(m_moments.begin(), m_moments.end(), to) - m_moments.begin());
    // The stretches lie in order, so their ends do too: [lo, hi) reach into the window.
    const size_t lo = size_t(std::upper_bound(m_ends.begin(), m_ends.end(), from) - m_ends.begin());
    // lo is the first stretch ending after from, and hi the first starting at or after to.
    const size_t hi = size_t(std::lower_bound(m_starts.begin(), m_starts.end(), to) - m_starts.begin());
    if (m1 == m0 && hi <= lo) return std::nullopt;
    double total = m_momentsBefore[m1] - m_momentsBefore[m0];
    if (hi == lo + 1) {
        total += part(lo, from, to);
    } else if (hi > lo + 1) {
        // With lo 2 and hi 5, stretch 3 counts whole from the running totals, and stretches 2 and
        // 4 count only their part inside the window.
        total += part(lo, from, to) + (m_before[hi - 1] - m_before[lo + 1]) + part(hi - 1, from, to);
    }
    return total;
}

} // namespace health
