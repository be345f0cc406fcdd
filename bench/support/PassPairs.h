#pragma once

// The one measuring discipline of the benchmarks and of `vantor-render bench`: a measured pass and
// a reference pass are timed in turn in the same loop, each finished (glFinish) before its clock
// stops, so that both see the same load on a busy machine and no pass is left for the GL to drop
// or to finish inside the next one's time. The figure is the median ratio of the pairs, with the
// smallest and largest beside it.
//
//   PassPairs pairs;
//   while (pairs.count() < PassPairs::minimumPairs) pairs.time(drawEffect, drawPlainQuad);
//   const PassPairs::Summary summary = pairs.summary();

#include <cstdint>
#include <functional>
#include <vector>

class PassPairs {
public:
    // Fewer pairs let one unlucky stall move the median.
    static constexpr int minimumPairs = 50;

    struct Summary {
        int pairs = 0;
        double ratio = 0, minRatio = 0, maxRatio = 0; // measured over reference, per pair
        double measuredSeconds = 0, referenceSeconds = 0; // medians per pass
    };

    // A pass is any callable that issues GL work on the current context; it is finished here.
    // Answers the measured pass's seconds.
    double time(const std::function<void()>& measured, const std::function<void()>& reference);
    // Records a pair timed elsewhere (a pass that is not GL work, such as a file written).
    void add(double measuredSeconds, double referenceSeconds);
    // Up to `minimumPairs` pairs, however many the caller timed already.
    void fill(const std::function<void()>& measured, const std::function<void()>& reference);

    int count() const { return int(measured_.size()); }
    // Passes that ran to their glFinish: twice the pairs timed by `time`.
    std::int64_t finishedPasses() const { return finishedPasses_; }
    Summary summary() const;

    // Seconds the pass takes, the GL idle before it starts and finished before the clock stops.
    double timeFinished(const std::function<void()>& pass);

private:
    std::vector<double> measured_, reference_;
    std::int64_t finishedPasses_ = 0;
};
