/*
 * Ties the durations to the buttons by index, in both directions. Choosing by seconds looks up the
 * button and goes through setSelectedButton, so the host is told just as it is after a tap.
 */
#include "app/views/TimerView.h"

#include "app/views/BarViewHost.h"
#include "platform/ui/Button.h"

void TimerView::awakeFromNib() {
    FloatingView::awakeFromNib();
    for (const auto& button : buttons()) {
        button->setTitleShadowColor(platform::Color::black());
        button->setTitleShadowOffset({1, 1});
    }
}

void TimerView::setSelectedButton(const std::shared_ptr<platform::Button>& button) {
    FloatingView::setSelectedButton(button);
    // Clearing the selection has no duration to report.
    if (!button) return;
    const int index = indexOfButton(*button);
    if (index < 0 || index >= int(durations.size())) return;
    if (auto h = host()) h->timerViewDidSelectButtonWithNumber(durations[std::size_t(index)]);
}

void TimerView::selectButtonWithNumber(int seconds) {
    const auto& sorted = sortedButtons();
    // The first match wins: 10 seconds selects the button at index 3.
    for (std::size_t i = 0; i < durations.size() && i < sorted.size(); ++i)
        if (durations[i] == seconds) {
            setSelectedButton(sorted[i]);
            return;
        }
}
