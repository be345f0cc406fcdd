#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/effect/MultiEffectChild.h"
#include "engine/effect/StandardEffect.h"

// An old television: the picture (in colour, grey or a mix) under jumping static, each scan band
// shifted sideways at random and the whole picture jittering up and down.
class TVEffect : public StandardEffect {
public:
    static constexpr int selectionCount = 5;
    static constexpr int fullScreenBands = 100;
    static constexpr int cellBands = 30;

    // One row of the look table: weights of the colour picture, of its grey and of the static,
    // and how much the picture jitters.
    struct Weights {
        float color, grey, noise, jitter;
    };
    static const std::array<Weights, selectionCount>& weightsTable();

    static std::shared_ptr<TVEffect> withSelection(std::int32_t select);
    static EffectList multiEffectList();

    void createShader() override;
    void loadAttribs() override;
    void draw() override;
    bool needInterFrames() override { return true; }

    std::int32_t select() const { return select_; }
    // The scan bands the next draw uses.
    int bandCount() const { return fullScreen() ? fullScreenBands : cellBands; }

private:
    const Weights& weights() const;

    std::int32_t select_ = 0;
};
