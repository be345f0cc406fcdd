#pragma once

#include <memory>
#include <string>

#include "platform/foundation/Geometry.h"

namespace platform {
class Label;
class View;
}

// The on-screen directions of an effect: a light label near the top of the safe area that goes
// away, for that effect, once the user taps it. Main thread.
class DirectionsLabel {
public:
    static constexpr float fontSize = 20;
    static constexpr double fadeDuration = 0.5;

    DirectionsLabel();
    ~DirectionsLabel();

    // `host` is the platform view lying over the GL view.
    void createUIInView(const std::shared_ptr<platform::View>& host);
    void setText(std::string text);
    // Lays the label out in the controller's safe area; the rectangle is not used.
    void positionUIInRect(const platform::Rect& rect, bool hidden);
    void setUIHidden(bool hidden);
    // Once only: marks the directions done and fades the label out.
    void dismiss();

    const std::string& text() const { return text_; }
    bool directionsDone() const { return directionsDone_; }
    void setDirectionsDone(bool done) { directionsDone_ = done; }
    const std::shared_ptr<platform::Label>& directionsLabel() const { return directionsLabel_; }

private:
    std::shared_ptr<platform::Label> directionsLabel_;
    std::string text_;
    bool directionsDone_ = false;
};
