#pragma once

#include <list>
#include <memory>
#include <mutex>
#include <vector>

#include "effects/shape/space/Firework.h"
#include "engine/effect/DirectionsEffect.h"

// Fireworks over the effect's background: a rocket showing a picture climbs for two seconds to
// its target and bursts into sparks that together show a disc of a picture, tinted and
// twinkling, spreading and falling. They start by themselves until the user taps; a tap sends
// one to the tapped point and stops the automatic launches until the effect is entered again.
//
// Taps arrive on the main thread while the render queue draws: the list of fireworks is guarded
// by the effect's own recursive lock, taken by a launch and by the whole draw loop.
class FireworksEffect : public DirectionsEffect {
public:
    static constexpr std::size_t maxFireworks = 21;
    // A desktop is no phone: the larger burst.
    static constexpr int dotsPerFirework = 6000;
    static constexpr int menuCellDivisor = 20;

    // What one frame drew of a firework, handed to the drawing (or to a test).
    struct SparkBatch {
        std::vector<float> positions, disc, mults;
        int count = 0;
    };
    struct FrameSink {
        virtual ~FrameSink() = default;
        virtual void rocket(const Firework& firework) = 0;
        virtual void sparks(const Firework& firework, const SparkBatch& batch) = 0;
    };

    void createShader() override;
    bool needInterFrames() override { return true; }
    void setup() override;
    void launchFireworkAtX(float tx, float ty);
    void launchFirework();
    void returnToMenu() override;
    void preload() override;
    void draw() override;
    void tapAtPoint(platform::Point point) override;
    void dragToPoint(platform::Point) override {}
    std::string directions() override;
    std::string stateDescription() const override;

    // The frame without GL, at the effect's time and extents: the automatic launch, the
    // rockets' flight and bursts, the sparks' motion, and the removal of at most one finished
    // firework. Holds the lock throughout.
    void advance(FrameSink& sink);

    std::size_t fireworkCount() const;
    bool autoLaunch() const;
    // A copy under the lock.
    std::vector<Firework> fireworks() const;

private:
    class GLSink;
    // Moves one firework's live sparks that are in view into the batch; answers their count.
    int stepSparks(Firework& firework, float t, float h, int n, float maxX, float maxY);

    mutable std::recursive_mutex lock_;
    std::list<Firework> fireworks_;
    bool autoLaunch_ = true;
    float launchTimer_ = 0;
    SparkBatch batch_;
    std::shared_ptr<Shader> launchShader_;
};
