#pragma once

#include <functional>
#include <memory>

#include "engine/render/Texture.h"

// A synchronous texture whose content a closure makes: the closure fills the bound texture (or
// records that its owner must fill it before the next draw) and answers whether it is usable.
// A closure answering false leaves the texture unloaded, to be tried again at its next use.
class BlockTexture : public Texture {
public:
    using LoadBlock = std::function<bool()>;

    // A new registered texture at every call.
    static std::shared_ptr<BlockTexture> cachedBlockTexture();

    // A GL name (unit 1, clamped, linear, bound), then the closure's answer; false without one.
    bool load() override;

    LoadBlock loadBlock() const;
    void setLoadBlock(LoadBlock block);

private:
    LoadBlock loadBlock_;  // guarded by the texture lock
};
