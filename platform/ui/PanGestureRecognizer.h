#pragma once

#include <deque>

#include "platform/ui/GestureRecognizer.h"

namespace platform {

// Begins once its fingers have moved minimumDistance from where they came down; then reports
// every move until they lift. Velocities are measured on the current Clock.
class PanGestureRecognizer : public GestureRecognizer {
public:
    static constexpr float minimumDistance = 10;
    // Velocity is the movement over this last stretch of time.
    static constexpr double velocityWindow = 0.1;

    using GestureRecognizer::GestureRecognizer;

    // Null view = window points.
    Point translationInView(const View* view) const;
    void setTranslation(Point translation, const View* view);
    // Points per second.
    Point velocityInView(const View* view) const;

protected:
    // Whether a drag of this window-space translation is this recogniser's to take.
    virtual bool canBegin(Point translation) const;
    void touchesBegan(const std::vector<Touch>& touches, const UIEvent& event) override;
    void touchesMoved(const std::vector<Touch>& touches, const UIEvent& event) override;
    void touchesEnded(const std::vector<Touch>& touches, const UIEvent& event) override;
    void touchesCancelled(const std::vector<Touch>& touches, const UIEvent& event) override;
    void didReset() override;

private:
    struct Sample {
        double time;
        Point location;
    };
    void addSample();
    Point windowTranslation() const;
    static Point deltaInView(Point from, Point to, const View* view);

    Point start_;
    bool started_ = false;
    std::deque<Sample> samples_;
};

} // namespace platform
