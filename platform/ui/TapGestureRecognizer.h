#pragma once

#include "platform/ui/GestureRecognizer.h"

namespace platform {

// Recognises when its fingers lift after a tap whose count (the platform's click count) is a
// multiple of the required taps, without moving more than allowableMovement on the way.
class TapGestureRecognizer : public GestureRecognizer {
public:
    static constexpr float allowableMovement = 10;

    using GestureRecognizer::GestureRecognizer;

    int numberOfTapsRequired() const { return tapsRequired_; }
    void setNumberOfTapsRequired(int taps) { tapsRequired_ = taps < 1 ? 1 : taps; }
    int numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(int touches) { touchesRequired_ = touches < 1 ? 1 : touches; }

protected:
    void touchesBegan(const std::vector<Touch>& touches, const UIEvent& event) override;
    void touchesMoved(const std::vector<Touch>& touches, const UIEvent& event) override;
    void touchesEnded(const std::vector<Touch>& touches, const UIEvent& event) override;
    void touchesCancelled(const std::vector<Touch>& touches, const UIEvent& event) override;
    void didReset() override;

private:
    int tapsRequired_ = 1;
    int touchesRequired_ = 1;
    int fingersSeen_ = 0;
    int fingersUp_ = 0;
    std::map<std::uintptr_t, Point> downLocations_;
};

} // namespace platform
