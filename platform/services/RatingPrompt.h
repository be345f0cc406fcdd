#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Asks the user for a rating once the application has been used often enough for long enough.
// Uses are counted at launch and at every return to the foreground; the first use date, the count
// and whether the prompt was shown are kept in the standard user defaults. Showing the prompt is a
// hook; without one nothing is shown. Main thread.
class RatingPrompt {
public:
    static constexpr const char* firstUseDateKey = "ratingPromptFirstUseDate";
    static constexpr const char* useCountKey = "ratingPromptUseCount";
    static constexpr const char* shownKey = "ratingPromptShown";

    static RatingPrompt& shared();
    // For tests: forgets the configuration, the hook and the clock.
    static void resetSharedForTesting();

    void configure(std::string_view appIdentifier, int usesUntilPrompt, int daysUntilPrompt);
    std::string appIdentifier() const { return appIdentifier_; }
    int usesUntilPrompt() const { return usesUntilPrompt_; }
    int daysUntilPrompt() const { return daysUntilPrompt_; }

    // Each counts one use; when `canPrompt` and the prompt is due, it is shown.
    void appLaunched(bool canPrompt);
    void appEnteredForeground(bool canPrompt);

    std::int64_t useCount() const;
    // Configured, enough uses, enough days since the first use, and not shown before.
    bool isPromptDue() const;
    // Shows the prompt now (the settings screen asks for it) and marks it shown.
    void showPrompt();

    void setShowHook(std::function<void()> hook) { showHook_ = std::move(hook); }
    // Wall-clock seconds since the epoch; replaceable for tests.
    void setNow(std::function<double()> now) { now_ = std::move(now); }

private:
    RatingPrompt();
    void countUse(bool canPrompt);
    double now() const;

    bool configured_ = false;
    std::string appIdentifier_;
    int usesUntilPrompt_ = 0;
    int daysUntilPrompt_ = 0;
    std::function<void()> showHook_;
    std::function<double()> now_;
};

} // namespace platform
