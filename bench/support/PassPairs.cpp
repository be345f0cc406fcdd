/*
 * Times passes between two glFinish calls and keeps the seconds in two parallel vectors, where the
 * same index means the same pair. Values enter through add, which keeps the vectors equally long,
 * and summary works out the figures afresh on each call.
 */
#include "PassPairs.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>

namespace {

// Takes a copy because nth_element reorders it. For 4, 1, 3, 2 the upper middle is 3, the largest
// value before it is 2, and the answer is 2.5.
double median(std::vector<double> values) {
    if (values.empty()) return 0;
    const std::size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(middle), values.end());
    if (values.size() % 2) return values[middle];
    const double upper = values[middle];
    const double lower = *std::max_element(values.begin(), values.begin() + std::ptrdiff_t(middle));
    return (lower + upper) / 2;
}

} // namespace

double PassPairs::timeFinished(const std::function<void()>& pass) {
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    pass();
    glFinish();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++finishedPasses_;
    return seconds;
}

double PassPairs::time(const std::function<void()>& measured, const std::function<void()>& reference) {
    const double measuredSeconds = timeFinished(measured);
    add(measuredSeconds, timeFinished(reference));
    return measuredSeconds;
}

void PassPairs::add(double measuredSeconds, double referenceSeconds) {
    measured_.push_back(measuredSeconds);
    reference_.push_back(referenceSeconds);
}

void PassPairs::fill(const std::function<void()>& measured, const std::function<void()>& reference) {
    while (count() < minimumPairs) time(measured, reference);
}

PassPairs::Summary PassPairs::summary() const {
    Summary summary;
    summary.pairs = count();
    std::vector<double> ratios;
    for (std::size_t pair = 0; pair < measured_.size(); ++pair)
        if (reference_[pair] > 0) ratios.push_back(measured_[pair] / reference_[pair]);
    if (!ratios.empty()) {
        summary.ratio = median(ratios);
        summary.minRatio = *std::min_element(ratios.begin(), ratios.end());
        summary.maxRatio = *std::max_element(ratios.begin(), ratios.end());
    }
    // These medians are taken separately, so their quotient need not equal summary.ratio.
    summary.measuredSeconds = median(measured_);
    summary.referenceSeconds = median(reference_);
    return summary;
}
