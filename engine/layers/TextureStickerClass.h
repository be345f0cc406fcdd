#pragma once

#include <memory>
#include <mutex>

#include "engine/layers/StickerClass.h"

class TextureInterface;
class ThumbnailTexture;

// A sticker drawn from a picture: its texture and, for pictures that come with a thumbnail, the
// pair of both (a placed sticker shows the full picture while the effect is full screen, an icon
// shows the thumbnail). Faded edges fade the picture out towards a circle's edge; "growshrink"
// pulses the width; a negative flipX mirrors it. A texture still loading draws nothing, and a kind
// that has no picture (a user picture that has gone) draws nothing either.
class TextureStickerClass : public StickerClass {
public:
    // The "MultiplyTextures" program with faded edges, else the simple texture program.
    std::shared_ptr<Shader> shader() override;
    void drawSticker(const Sticker& sticker, Effect& effect) override;
    // The quad `width` sticker units wide (pulsing at time t), height from the aspect ratio.
    virtual void drawWithWidth(float width, float t);
    void drawIconInView(const EAGLView& view, float width, float height, float t) override;
    void drawStickerAt(const EAGLView& view, float x, float y, float width) override;
    // The picture's height / width; 1 while there is none.
    float aspectRatio() override;

    virtual std::shared_ptr<TextureInterface> texture() const;
    void setTexture(std::shared_ptr<TextureInterface> texture);
    virtual std::shared_ptr<ThumbnailTexture> thumbnailTexture() const;
    void setThumbnailTexture(std::shared_ptr<ThumbnailTexture> texture);

protected:
    // Binds the picture for the program in use (on unit 1, as "s_texture"); animated pictures
    // advance first.
    virtual void loadTexture(TextureInterface* texture);
    // Kinds that show something other than a texture of their own draw without one.
    virtual bool drawsWithoutTexture() const { return false; }

private:
    // Whether a drawing may go ahead with this texture: it has loaded, or the kind needs none.
    bool readyToDraw(const std::shared_ptr<TextureInterface>& texture) const;

    mutable std::mutex lock_;
    std::shared_ptr<TextureInterface> texture_;
    std::shared_ptr<ThumbnailTexture> thumbnailTexture_;
};
