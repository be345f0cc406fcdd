#pragma once

#include <cstdint>
#include <memory>

#include "engine/layers/Background.h"

class Shader;

// A blurred copy of the live picture, grey for type 0 and in colour otherwise. The picture is
// reduced before it is blurred: by 4 in the full view and by 2 in the thumbnails of the background
// menu (below 150 wide), so that a small thumbnail keeps some detail.
class BlurBackground : public Background {
public:
    static constexpr double blurRadius = 3;
    static constexpr float thumbnailWidth = 150;

    void setupWithArg(const std::string& arg) override;
    void createShader() override;
    void draw() override;

    std::int32_t type() const { return type_; }
    float blurReduction() const;

private:
    std::int32_t type_ = 0;
};
