/*
 * Turns a group's attribute dictionary into typed trail settings, and the delay word into the
 * numbers that space the copies of a trail. Missing or unusable entries never fail: numbers fall
 * back to a given value and words to an empty string, which then matches none of the known words.
 */
#include "effects/shape/panels/TrailSettings.h"

#include <cmath>
#include <span>

namespace {

// Any key other than "delay" gets the yes/no pair, unknown ones included.
std::span<const char* const> wordsOf(const std::string& key) {
    if (key == "delay") return TrailSettings::delays;
    return TrailSettings::yesNo;
}

// A missing entry is turned into NAN so that it takes the same fallback as a non-finite value. The
// cast drops the fraction: 2.9 becomes 2.
int numberOr(const EffectAttributes& attributes, const char* key, int fallback) {
    const auto found = attributes.find(key);
    const double number = found == attributes.end() ? NAN : found->second.number();
    return std::isfinite(number) ? static_cast<int>(number) : fallback;
}

// Empty for a setting that is missing or holds a number.
std::string wordOf(const EffectAttributes& attributes, const char* key) {
    const auto found = attributes.find(key);
    return found == attributes.end() ? std::string() : found->second.text();
}

} // namespace

TrailChoices TrailSettings::choices(const std::string& key) {
    TrailChoices values;
    for (const char* word : wordsOf(key)) values.emplace_back(word);
    return values;
}

TrailSettings TrailSettings::from(const EffectAttributes& attributes) {
    TrailSettings settings;
    settings.shape = numberOr(attributes, "shape", 0);
    settings.type = numberOr(attributes, "type", 0);
    // Only the exact word "yes" gives true, so a missing entry reads as false although the
    // member's default is true.
    settings.rotating = wordOf(attributes, "rotating") == "yes";
    settings.pause = wordOf(attributes, "pause") == "yes";
    settings.delay = wordOf(attributes, "delay");
    return settings;
}

TrailCopies TrailCopies::forDelay(const std::string& delay) {
    if (delay == "short") return {10, 0.1f, false};
    if (delay == "none") return {10, 0, false};
    if (delay == "noTrail") return {1, 0.5f, false};
    // Takes "long", "sine" and any other word, the empty one included; only "sine" sets the flag.
    return {10, 0.5f, delay == "sine"};
}
