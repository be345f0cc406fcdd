#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Coding.h"

// The source-wide picture adjustments: a small rotation, two flips and quarter turns, applied to
// whatever effect is shown. Every change that a cache could depend on renews `sequence`; consumers
// compare stamps instead of values. The values are written on the main thread and read by render
// passes, hence atomics.
class GlobalMods : public platform::Object, public platform::Coding {
public:
    GlobalMods();

    std::shared_ptr<GlobalMods> copy() const;
    bool matches(const GlobalMods& other) const { return sequence() == other.sequence(); }

    void reset();
    void nextSequence();
    bool hasMods() const;
    bool needsColorMap() const;
    void changeFlipHorizontal();
    void changeFlipVertical();
    void changeLargeRotation();

    std::int32_t sequence() const { return sequence_; }
    void setSequence(std::int32_t sequence) { sequence_ = sequence; }
    // 0.5 is neutral; the picture turns by (rotation - 0.5) x 90 degrees.
    float rotation() const { return rotation_; }
    void setRotation(float rotation);
    // +1 or -1; the plain setters do not renew the stamp.
    std::int32_t flipHorizontal() const { return flipHorizontal_; }
    void setFlipHorizontal(std::int32_t flip) { flipHorizontal_ = flip; }
    std::int32_t flipVertical() const { return flipVertical_; }
    void setFlipVertical(std::int32_t flip) { flipVertical_ = flip; }
    // Quarter turns 0 to 3.
    std::int32_t largeRotation() const { return largeRotation_; }
    void setLargeRotation(std::int32_t quarterTurns);

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    bool initWithCoder(platform::KeyedUnarchiver& coder) override;

private:
    std::atomic<std::int32_t> sequence_{0};
    std::atomic<float> rotation_{0.5f};
    std::atomic<std::int32_t> flipHorizontal_{1};
    std::atomic<std::int32_t> flipVertical_{1};
    std::atomic<std::int32_t> largeRotation_{0};
};
