#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "engine/render/TextureInterface.h"

class Texture;

// A small thumbnail and its full picture answering as one texture. A small drawing loads only
// the thumbnail; a full-screen drawing loads the main picture and shows the thumbnail until the
// main one is ready. Not registered itself: its two textures are. Does no GL work of its own.
class ThumbnailTexture : public TextureInterface {
public:
    ThumbnailTexture(std::shared_ptr<Texture> thumb, std::shared_ptr<Texture> main);

    // The cache's file textures of the two paths.
    static std::shared_ptr<ThumbnailTexture> textureWithThumbnailFile(const std::string& thumbnailFile,
                                                                      const std::string& mainFile);
    // From a colour file name containing "-rgb": the main picture is the name with its "-alpha"
    // partner, the thumbnail "-thumb-rgb" with "-thumb-alpha". New textures at every call.
    static std::shared_ptr<ThumbnailTexture> textureWithThumbnailAndSeparateAlpha(const std::string& colourFile);

    // The main texture's name once it is loaded, else the thumbnail's (0 while neither is);
    // never starts a load.
    unsigned name() override;
    bool loaded() override;
    float aspectRatio() const override;
    float average() const override;
    // 0: the pair has no single depth.
    int bitsPerPixel() const override { return 0; }
    void setBitsPerPixel(int bytesPerPixel) override;
    void update() override;

    bool fullScreen() const { return fullScreen_; }
    void setFullScreen(bool fullScreen) { fullScreen_ = fullScreen; }
    const std::shared_ptr<Texture>& thumb() const { return thumb_; }
    const std::shared_ptr<Texture>& main() const { return main_; }

private:
    const std::shared_ptr<Texture> thumb_;
    const std::shared_ptr<Texture> main_;
    std::atomic<bool> fullScreen_{false};
};
