#include "effects/sketch/PatternTexture.h"

#include <GLES2/gl2.h>

#include <map>
#include <mutex>
#include <set>

#include "engine/render/BlockTexture.h"
#include "engine/render/TextureFile.h"
#include "platform/services/CrashReporter.h"

namespace {

// One texel of a grey, made once for the run (and again after a cache flush).
unsigned standInName(std::uint8_t grey) {
    static std::mutex lock;
    static std::map<std::uint8_t, std::shared_ptr<BlockTexture>> standIns;
    std::shared_ptr<BlockTexture> texture;
    {
        std::lock_guard guard(lock);
        std::shared_ptr<BlockTexture>& slot = standIns[grey];
        if (!slot) {
            slot = BlockTexture::cachedBlockTexture();
            slot->setLoadBlock([grey] {
                const std::uint8_t texel[4] = {grey, grey, grey, 255};
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
                return true;
            });
        }
        // Copied out so that name(), which may have to load the texel, runs after the lock is
        // released.
        texture = slot;
    }
    return texture->name();
}

} // namespace

PatternTexture::PatternTexture(const std::string& file, std::uint8_t neutralGrey)
    : texture_(TextureFile::cachedTextureFile(file)), file_(file), neutralGrey_(neutralGrey) {}

PatternTexture::PatternTexture(std::shared_ptr<Texture> texture, std::uint8_t neutralGrey)
    : texture_(std::move(texture)), neutralGrey_(neutralGrey) {}

bool PatternTexture::bind(unsigned unit, int filter, int wrap) {
    // Loads bind on unit 1 themselves, so every name is known before the unit is chosen.
    unsigned name = texture_ ? texture_->name() : 0;
    const bool picture = name != 0;
    if (!picture) {
        // A zero name alone may mean the picture is still loading; only a counted failure is
        // reported.
        if (texture_ && texture_->failures() > 0) reportUnloadable();
        name = standInName(neutralGrey_);
    }
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, name);
    // Filter and wrap belong to the texture object, which other users may share, so they are set
    // again at each bind. `unit` stays active on return.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return picture;
}

void PatternTexture::reportUnloadable() const {
    static std::mutex lock;
    static std::set<std::string> reported;
    // Textures made from no file are told apart by their description.
    const std::string what = file_.empty() ? texture_->description() : file_;
    {
        std::lock_guard guard(lock);
        if (!reported.insert(what).second) return;
    }
    platform::CrashReporter::shared().debugLog("PatternTexture: cannot load " + what +
                                               "; a plain texel stands in for it");
}
