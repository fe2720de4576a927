#pragma once

#include <QtGlobal>

#include <optional>
#include <vector>

namespace health {

// One step sample in milliseconds since the epoch; start == end is a moment.
struct StepSample {
    qint64 start = 0;
    qint64 end = 0;
    double count = 0;
};

// The step samples of a store laid out once, so that the total of any window
// takes two binary searches instead of a walk over every sample: the time
// they cover cut into stretches that do not overlap, each walked at the pace
// of the fastest sample told of it, with running sums; and the moments, each
// with the largest count told of it, with running sums.
class StepSpans {
public:
    StepSpans() = default;
    explicit StepSpans(const std::vector<StepSample> &samples);

    // The steps of [from, to): a sample counts by the share of it inside, the
    // time samples share once at the fastest pace, a moment inside by its
    // largest count. None when no sample touches the window. Not capped.
    std::optional<double> total(qint64 from, qint64 to) const;

    int stretches() const { return int(m_starts.size()); }

private:
    // The part of stretch `i` inside [from, to).
    double part(size_t i, qint64 from, qint64 to) const;

    std::vector<qint64> m_starts, m_ends;
    std::vector<double> m_counts, m_lengths; // of the sample that paces each stretch
    std::vector<double> m_before;            // steps of the stretches before each (one more)
    std::vector<qint64> m_moments;
    std::vector<double> m_momentsBefore;     // one more
};

} // namespace health
