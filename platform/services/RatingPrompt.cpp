/*
 * Counts uses in the persistent user defaults and calls a hook when the configured number of uses
 * and days is reached. Both launch and foreground go through countUse, which records first and
 * then tests whether the prompt is due. Uses are counted even before configure(), but nothing is
 * due until then.
 */
#include "platform/services/RatingPrompt.h"

#include "platform/foundation/UserDefaults.h"

#include <chrono>
#include <cstdint>
#include <limits>

namespace platform {

namespace {

constexpr double secondsPerDay = 24 * 60 * 60;

} // namespace

RatingPrompt::RatingPrompt() = default;

RatingPrompt& RatingPrompt::shared() {
    static RatingPrompt* prompt = new RatingPrompt();
    return *prompt;
}

void RatingPrompt::resetSharedForTesting() {
    RatingPrompt& prompt = shared();
    // Only the members are reset; the date, count and shown flag in the user defaults stay.
    prompt.configured_ = false;
    prompt.appIdentifier_.clear();
    prompt.usesUntilPrompt_ = 0;
    prompt.daysUntilPrompt_ = 0;
    prompt.showHook_ = nullptr;
    prompt.now_ = nullptr;
}

void RatingPrompt::configure(std::string_view appIdentifier, int usesUntilPrompt, int daysUntilPrompt) {
    configured_ = true;
    appIdentifier_ = appIdentifier;
    usesUntilPrompt_ = usesUntilPrompt;
    daysUntilPrompt_ = daysUntilPrompt;
}

void RatingPrompt::appLaunched(bool canPrompt) { countUse(canPrompt); }

void RatingPrompt::appEnteredForeground(bool canPrompt) { countUse(canPrompt); }

void RatingPrompt::countUse(bool canPrompt) {
    UserDefaults& defaults = UserDefaults::standard();
    // Written only when missing, so the days are measured from the first use and not the latest.
    if (!defaults.containsKey(firstUseDateKey)) defaults.setDouble(firstUseDateKey, now());
    // The stored count is the user's file: at the largest number it stays there instead of wrapping.
    const std::int64_t count = defaults.integerForKey(useCountKey);
    if (count < std::numeric_limits<std::int64_t>::max()) defaults.setInteger(useCountKey, count + 1);
    if (canPrompt && isPromptDue()) showPrompt();
}

std::int64_t RatingPrompt::useCount() const { return UserDefaults::standard().integerForKey(useCountKey); }

bool RatingPrompt::isPromptDue() const {
    const UserDefaults& defaults = UserDefaults::standard();
    if (!configured_ || defaults.boolForKey(shownKey) || !defaults.containsKey(firstUseDateKey)) return false;
    const double firstUse = defaults.doubleForKey(firstUseDateKey);
    // Both limits are inclusive: with 3 days the prompt is due from 259200 seconds after the first
    // use.
    return useCount() >= usesUntilPrompt_ && now() - firstUse >= daysUntilPrompt_ * secondsPerDay;
}

void RatingPrompt::showPrompt() {
    // Marked before the hook runs, so isPromptDue() is already false inside it, and the mark is
    // set even without a hook.
    UserDefaults::standard().setBool(shownKey, true);
    if (showHook_) showHook_();
}

double RatingPrompt::now() const {
    if (now_) return now_();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

} // namespace platform
