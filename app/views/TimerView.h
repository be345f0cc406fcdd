#pragma once

#include <array>

#include "app/views/FloatingView.h"

// The self-timer choice: a row of buttons, one per duration; choosing one highlights it and tells
// the host the duration.
class TimerView : public FloatingView {
public:
    // Seconds, by button index; 0 is no timer.
    static constexpr std::array<int, 6> durations{0, 2, 5, 10, 15, 30};

    using FloatingView::FloatingView;

    void awakeFromNib() override;
    void setSelectedButton(const std::shared_ptr<platform::Button>& button) override;
    // Selects the button of that duration (which reports it); nothing for a duration not offered.
    void selectButtonWithNumber(int seconds);
};
