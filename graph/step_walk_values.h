#pragma once

#include "graph/plotter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace linoveta {

// f(x) of one line for the plotter's probes and its jump search, each value exactly what
// ValueAt gives. The search walks on by the sampling step, one x at a time; once an x is asked
// one step (by the same addition) after the one before, the walk's next x are evaluated
// together ahead, in groups that grow while it goes on, and handed out while the asked x are
// exactly those. Any other x is evaluated alone and leaves the group where it was, so that a
// probe between two steps of the walk does not break it. The walk's results are kept by the x
// the evaluator binds, so that the searches from neighbouring samples, which walk over the same
// x or x a rounding error apart, evaluate each once.
class StepWalkValues
{
public:
    static constexpr std::size_t kFirstGroup = 4;
    static constexpr std::size_t kLargestGroup = 64;

    StepWalkValues(PlotEvaluator &evaluator, int line, double step)
        : m_evaluator(evaluator), m_line(line), m_step(step)
    {
    }

    // The value stays until the next call. Handed out from where it is kept, so that the caller
    // copies it whole instead of piecing it together.
    const std::optional<double> &operator()(double x)
    {
        if (const std::optional<double> *result = Next(x)) {
            m_rounded = m_evaluator.RoundedResult(*result);
            return m_rounded;
        }
        return m_alone;
    }

    // The value at x as operator() gives it, for a search that only looks for a value within
    // [low, high]: nullptr for a number that lies outside whatever its rounding, which is then
    // never rounded. The rounding moves a value by under 6e-15 of it (plus a subnormal's
    // spacing), so a value further than 1e-12 of it beyond a bound stays beyond; near the
    // largest double the rounding may fail, so there it is rounded.
    const std::optional<double> *UnlessOutside(double x, double low, double high)
    {
        const std::optional<double> *result = Next(x);
        if (!result)
            return &m_alone;
        if (*result) {
            const double r = **result;
            const double margin = 1e-12 * std::fabs(r) + 1e-300;
            if (std::fabs(r) <= 1e300 && (r - high > margin || low - r > margin))
                return nullptr;
        }
        m_rounded = m_evaluator.RoundedResult(*result);
        return &m_rounded;
    }

private:
    // The walk's results by bound x, in the two slots that a hash of it picks: enough for the x
    // that a search 500 steps ahead and the next sample's search have in common.
    static constexpr int kKeptBits = 11;
    static constexpr std::size_t kKeptResults = std::size_t{1} << kKeptBits;
    struct Kept {
        std::uint64_t key = 0;
        double value = 0;
        std::uint32_t used = 0; // m_clock when last asked
        bool has = false;
        bool filled = false;
    };

    // The result at x before its rounding, from the walk's group; nullptr where x is evaluated
    // alone, whose value (rounded) is then m_alone.
    const std::optional<double> *Next(double x)
    {
        if (m_next < m_count && SameX(x, m_xs[m_next])) {
            m_last = x;
            return &m_values[m_next++];
        }
        const bool walking = m_hasLast && SameX(x, m_last + m_step);
        m_hasLast = true;
        m_last = x;
        if (!walking) {
            m_group = kFirstGroup;
            m_alone = m_evaluator.ValueAt(x, m_line);
            return nullptr;
        }
        m_xs[0] = x;
        for (std::size_t i = 1; i < m_group; ++i)
            m_xs[i] = m_xs[i - 1] + m_step;
        KeptOrEvaluated(m_group);
        m_count = m_group;
        m_next = 1;
        m_group = std::min(2 * m_group, kLargestGroup);
        return &m_values[0];
    }

    // The results at m_xs[0..n) into m_values, from those kept where an x bound alike was asked
    // before. The searches from neighbouring samples walk over the same x or, where a sample's
    // x plus one step is not quite the next sample's x, over x a few units of the last place
    // apart, which the evaluator binds alike: most of a search's results are found kept.
    void KeptOrEvaluated(std::size_t n)
    {
        if (m_kept.empty())
            m_kept.resize(kKeptResults);
        m_evaluator.BoundXs(m_xs.data(), n, m_bound.data());
        std::size_t missing = 0;
        ++m_clock;
        for (std::size_t i = 0; i < n; ++i) {
            if (Kept *kept = Find(std::bit_cast<std::uint64_t>(m_bound[i]))) {
                kept->used = m_clock;
                m_values[i] = kept->has ? std::optional<double>(kept->value) : std::nullopt;
            } else {
                m_missingAt[missing] = i;
                m_missingBound[missing] = m_bound[i];
                m_missingX[missing++] = m_xs[i];
            }
        }
        if (missing == 0)
            return;
        m_evaluator.ResultsAtBound(m_missingX.data(), m_missingBound.data(), missing, m_line,
                                   m_missingResults.data());
        for (std::size_t j = 0; j < missing; ++j) {
            const std::optional<double> &r = m_missingResults[j];
            m_values[m_missingAt[j]] = r;
            const auto key = std::bit_cast<std::uint64_t>(m_missingBound[j]);
            Kept *pair = &m_kept[Slot(key)];
            Kept &replaced = pair[0].used <= pair[1].used ? pair[0] : pair[1];
            replaced = {key, r.value_or(0), m_clock, r.has_value(), true};
        }
    }

    // Each x has two slots, side by side; a new result replaces the one used longer ago.
    static std::size_t Slot(std::uint64_t key)
    {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> (64 - kKeptBits)) &
            ~std::size_t{1};
    }
    Kept *Find(std::uint64_t key)
    {
        Kept *pair = &m_kept[Slot(key)];
        if (pair[0].filled && pair[0].key == key)
            return &pair[0];
        if (pair[1].filled && pair[1].key == key)
            return &pair[1];
        return nullptr;
    }

    static bool SameX(double a, double b)
    {
        return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
    }

    PlotEvaluator &m_evaluator;
    int m_line;
    double m_step;
    std::array<double, kLargestGroup> m_xs{};
    std::array<std::optional<double>, kLargestGroup> m_values{}; // results, before rounding
    std::array<std::size_t, kLargestGroup> m_missingAt{};
    std::array<double, kLargestGroup> m_bound{}; // the evaluator's bound x of m_xs
    std::array<double, kLargestGroup> m_missingX{};
    std::array<double, kLargestGroup> m_missingBound{};
    std::array<std::optional<double>, kLargestGroup> m_missingResults{};
    std::uint32_t m_clock = 0; // counts the groups
    std::vector<Kept> m_kept;
    std::optional<double> m_rounded; // the last walk value handed out
    std::optional<double> m_alone;   // the last x evaluated alone
    std::size_t m_count = 0;         // x evaluated ahead, m_xs[0..m_count)
    std::size_t m_next = 0;          // the next of them the walk reaches
    std::size_t m_group = kFirstGroup;
    double m_last = 0; // the x asked last
    bool m_hasLast = false;
};

// The jump search from one sample: the values at start, start + step, ... (each x one addition
// after the one before) until one lies inside [low, high] or `most` values are looked at. The
// searches from neighbouring samples walk over the same x (a sample's x and one step added give
// the next sample's x), so the walk is kept: a search that starts on one of its x takes its
// rest as it is and evaluates only past its end, instead of asking every x again.
class JumpSearchWalk
{
public:
    struct Outcome {
        std::optional<double> inside; // the first value inside, rounded; nothing when none is
        double after = 0;             // one step past the last x looked at
        int failures = 0;             // values that are not numbers among those looked at
    };

    JumpSearchWalk(StepWalkValues &values, double step) : m_values(values), m_step(step) {}

    // The bounds must stay the same for the walk's whole life, as they do within a redraw.
    Outcome Search(double start, double low, double high, std::size_t most)
    {
        Resume(start);
        while (Size() < most && !(Size() > 0 && Back().kind == Kind::Inside)) {
            const double x = Size() == 0 ? start : Back().x + m_step;
            Append(x, m_values.UnlessOutside(x, low, high), low, high);
        }
        // Only the last value of the walk can be inside: it ends there.
        const Step &last = m_walk[m_front + std::min(Size(), most) - 1];
        Outcome outcome;
        if (last.kind == Kind::Inside)
            outcome.inside = last.value;
        outcome.after = last.x + m_step;
        outcome.failures = static_cast<int>(last.failedThrough - m_failedBefore);
        return outcome;
    }

private:
    enum class Kind : std::uint8_t { Outside, Inside, Failed };
    struct Step {
        double x;
        double value; // the rounded value, when inside
        Kind kind;
        std::uint64_t failedThrough; // failed values from the walk's first up to this one
    };

    // The kept walk is m_walk[m_front..]: dropping from the front only moves m_front, and the
    // dropped room is reused once it is as large as what is left.
    std::size_t Size() const { return m_walk.size() - m_front; }
    const Step &Back() const { return m_walk.back(); }

    // Drops the kept walk's x before start, or the whole walk when start is not one of them.
    void Resume(double start)
    {
        while (Size() > 0 && m_walk[m_front].x < start && !SameX(m_walk[m_front].x, start))
            m_failedBefore = m_walk[m_front++].failedThrough;
        if (Size() > 0 && !SameX(m_walk[m_front].x, start)) {
            m_walk.clear();
            m_front = 0;
            m_failedBefore = 0;
        }
        if (m_front > 0 && m_front >= Size()) {
            m_walk.erase(m_walk.begin(), m_walk.begin() + static_cast<std::ptrdiff_t>(m_front));
            m_front = 0;
        }
    }
    void Append(double x, const std::optional<double> *v, double low, double high)
    {
        Kind kind = Kind::Outside;
        if (v && !*v)
            kind = Kind::Failed;
        else if (v && **v <= high && **v >= low)
            kind = Kind::Inside;
        const std::uint64_t before = Size() == 0 ? m_failedBefore : Back().failedThrough;
        m_walk.push_back(
            {x, kind == Kind::Inside ? **v : 0.0, kind, before + (kind == Kind::Failed)});
    }
    static bool SameX(double a, double b)
    {
        return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
    }

    StepWalkValues &m_values;
    double m_step;
    std::vector<Step> m_walk;
    std::size_t m_front = 0;
    std::uint64_t m_failedBefore = 0; // failed values dropped from the walk's front
};

} // namespace linoveta
