#include "effects/shape/panels/TrailSettings.h"

#include <cmath>
#include <span>

namespace {

std::span<const char* const> wordsOf(const std::string& key) {
    if (key == "delay") return TrailSettings::delays;
    return TrailSettings::yesNo;
}

std::string wordAt(const std::string& key, double place) {
    const auto words = wordsOf(key);
    if (!(place >= 0) || place >= static_cast<double>(words.size()) || place != std::floor(place)) return {};
    return words[static_cast<std::size_t>(place)];
}

// Numbers and words alike, whichever the attributes can hold.
template <class V>
double numberOf(const V& value) {
    if constexpr (std::is_arithmetic_v<V>) return static_cast<double>(value);
    else return value.isNumber() ? value.number() : std::nan("");
}

template <class V>
std::string wordOf(const std::string& key, const V& value) {
    if constexpr (std::is_arithmetic_v<V>) return wordAt(key, static_cast<double>(value));
    else return value.isNumber() ? wordAt(key, value.number()) : value.text();
}

template <class V>
V valueOf(const std::string& key, const std::string& word) {
    if constexpr (std::is_constructible_v<V, std::string>) {
        return V(word);
    } else {
        const auto words = wordsOf(key);
        for (std::size_t i = 0; i < words.size(); ++i)
            if (word == words[i]) return static_cast<V>(i);
        return static_cast<V>(-1);
    }
}

int numberOr(const EffectAttributes& attributes, const char* key, int fallback) {
    const auto found = attributes.find(key);
    const double number = found == attributes.end() ? NAN : numberOf(found->second);
    return std::isfinite(number) ? static_cast<int>(number) : fallback;
}

std::string wordOr(const EffectAttributes& attributes, const char* key) {
    const auto found = attributes.find(key);
    return found == attributes.end() ? std::string() : wordOf(key, found->second);
}

} // namespace

TrailValue TrailSettings::value(const std::string& key, const std::string& word) { return valueOf<TrailValue>(key, word); }

TrailChoices TrailSettings::choices(const std::string& key) {
    TrailChoices values;
    for (const char* word : wordsOf(key)) values.push_back(value(key, word));
    return values;
}

std::string TrailSettings::word(const std::string& key, const TrailValue& value) { return wordOf(key, value); }

TrailSettings TrailSettings::from(const EffectAttributes& attributes) {
    TrailSettings settings;
    settings.shape = numberOr(attributes, "shape", 0);
    settings.type = numberOr(attributes, "type", 0);
    settings.rotating = wordOr(attributes, "rotating") == "yes";
    settings.pause = wordOr(attributes, "pause") == "yes";
    settings.delay = wordOr(attributes, "delay");
    return settings;
}

TrailCopies TrailCopies::forDelay(const std::string& delay) {
    if (delay == "short") return {10, 0.1f, false};
    if (delay == "none") return {10, 0, false};
    if (delay == "noTrail") return {1, 0.5f, false};
    return {10, 0.5f, delay == "sine"};
}
