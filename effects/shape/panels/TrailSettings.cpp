#include "effects/shape/panels/TrailSettings.h"

#include <cmath>
#include <iterator>

namespace {

template <std::size_t N>
double indexOf(const char* const (&words)[N], const std::string& word) {
    for (std::size_t i = 0; i < N; ++i)
        if (word == words[i]) return static_cast<double>(i);
    return -1;
}

template <std::size_t N>
std::string wordAt(const char* const (&words)[N], double value) {
    if (!(value >= 0) || value >= static_cast<double>(N) || value != std::floor(value)) return {};
    return words[static_cast<std::size_t>(value)];
}

double numberOr(const EffectAttributes& attributes, const char* key, double fallback) {
    const auto found = attributes.find(key);
    return found == attributes.end() ? fallback : found->second;
}

} // namespace

double TrailSettings::value(const std::string& key, const std::string& word) {
    return key == "delay" ? indexOf(delays, word) : indexOf(yesNo, word);
}

std::string TrailSettings::word(const std::string& key, double value) {
    return key == "delay" ? wordAt(delays, value) : wordAt(yesNo, value);
}

TrailSettings TrailSettings::from(const EffectAttributes& attributes) {
    TrailSettings settings;
    settings.shape = static_cast<int>(numberOr(attributes, "shape", 0));
    settings.type = static_cast<int>(numberOr(attributes, "type", 0));
    settings.rotating = word("rotating", numberOr(attributes, "rotating", -1)) == "yes";
    settings.pause = word("pause", numberOr(attributes, "pause", -1)) == "yes";
    settings.delay = word("delay", numberOr(attributes, "delay", -1));
    return settings;
}

TrailCopies TrailCopies::forDelay(const std::string& delay) {
    if (delay == "short") return {10, 0.1f, false};
    if (delay == "none") return {10, 0, false};
    if (delay == "noTrail") return {1, 0.5f, false};
    return {10, 0.5f, delay == "sine"};
}
