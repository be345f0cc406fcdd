#pragma once

#include "platform/foundation/Geometry.h"

#include <memory>

namespace platform {
class DrawableLayer;
class GLContext;
}

// The view whose backing layer is the GL drawable. It owns the on-screen
// framebuffer: a colour renderbuffer whose storage comes from the layer and, when
// `needsDepth`, a 16-bit depth renderbuffer. Both are made lazily by the first
// setFramebuffer and thrown away when the pixel size or the context changes, so a
// render pass always begins with setFramebuffer.
//
// Without a context every operation does nothing and presentFramebuffer answers false.
class EAGLView {
public:
    EAGLView();
    virtual ~EAGLView();
    EAGLView(const EAGLView&) = delete;
    EAGLView& operator=(const EAGLView&) = delete;

    // Bounds in points and the pixels per point; the layer follows both.
    const platform::Rect& bounds() const { return bounds_; }
    virtual void setBounds(const platform::Rect& bounds);
    float contentScaleFactor() const;
    virtual void setContentScaleFactor(float scale);

    const std::shared_ptr<platform::GLContext>& context() const { return context_; }
    // A different context first deletes the framebuffer with the old one.
    virtual void setContext(std::shared_ptr<platform::GLContext> context);

    virtual void createFramebuffer();
    virtual void deleteFramebuffer();
    // Makes the framebuffer when there is none, binds it and sets the full viewport.
    virtual void setFramebuffer();
    virtual bool presentFramebuffer();
    // Under the GL lock: deletes the framebuffer when its size no longer matches
    // bounds × content scale; the next setFramebuffer makes one of the new size.
    virtual void layoutSubviews();

    bool needsDepth() const { return needsDepth_; }
    // Read by the next createFramebuffer; an existing framebuffer keeps what it has.
    void setNeedsDepth(bool needsDepth) { needsDepth_ = needsDepth; }

    int framebufferWidth() const { return framebufferWidth_; }
    int framebufferHeight() const { return framebufferHeight_; }
    unsigned defaultFramebuffer() const { return defaultFramebuffer_; }
    unsigned colorRenderbuffer() const { return colorRenderbuffer_; }
    unsigned depthRenderbuffer() const { return depthRenderbuffer_; }

    platform::DrawableLayer& layer() const { return *layer_; }

private:
    void deleteOwnFramebuffer();

    int framebufferWidth_ = 0;
    int framebufferHeight_ = 0;
    unsigned defaultFramebuffer_ = 0;
    unsigned colorRenderbuffer_ = 0;
    unsigned depthRenderbuffer_ = 0;
    bool needsDepth_ = false;
    std::shared_ptr<platform::GLContext> context_;
    platform::Rect bounds_;
    std::unique_ptr<platform::DrawableLayer> layer_;
};
