#include "platform/ui/UIRenderer.h"

#include <GLES2/gl2.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <unordered_map>

#include "platform/gl/DrawableLayer.h"
#include "platform/gl/GLContext.h"
#include "platform/gl/GLLock.h"
#include "platform/gl/RGBATexture.h"
#include "platform/ui/DrawListRenderer.h"
#include "platform/ui/HiddenCommands.h"
#include "platform/ui/PictureAtlas.h"
#include "platform/ui/SolidFill.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/TextTextures.h"
#include "platform/ui/UISnapshot.h"

namespace platform {

namespace {

// A picture or a line of text not drawn for this many frames gives its texture back.
constexpr std::uint64_t textureIdleFrames = 120;

ImU32 packed(const Color& c) {
    auto channel = [](float v) { return int(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(channel(c.r), channel(c.g), channel(c.b), channel(c.a));
}

ImVec2 vec(Point p) { return {p.x, p.y}; }

// The stored picture's texture coordinates at the drawn top-left, top-right, bottom-right and
// bottom-left corners: how an EXIF orientation turns the stored pixels upright.
void orientedCorners(ImageOrientation orientation, ImVec2 uv[4]) {
    static const ImVec2 table[8][4] = {
        {{0, 0}, {1, 0}, {1, 1}, {0, 1}},  // Up
        {{1, 0}, {0, 0}, {0, 1}, {1, 1}},  // UpMirrored
        {{1, 1}, {0, 1}, {0, 0}, {1, 0}},  // Down
        {{0, 1}, {1, 1}, {1, 0}, {0, 0}},  // DownMirrored
        {{0, 0}, {0, 1}, {1, 1}, {1, 0}},  // LeftMirrored
        {{0, 1}, {0, 0}, {1, 0}, {1, 1}},  // Right
        {{1, 1}, {1, 0}, {0, 0}, {0, 1}},  // RightMirrored
        {{1, 0}, {1, 1}, {0, 1}, {0, 0}},  // Left
    };
    int index = std::clamp(int(orientation) - 1, 0, 7);
    for (int i = 0; i < 4; ++i) uv[i] = table[index][i];
}

// Draws a solid fill where the draw list has it, between the draws before and after it.
void clearSolidFill(const ImDrawList*, const ImDrawCmd* command) {
    const auto& fill = *static_cast<const SolidFill*>(command->UserCallbackData);
    glScissor(fill.x, fill.y, fill.width, fill.height);
    glClearColor(fill.rgba[0], fill.rgba[1], fill.rgba[2], fill.rgba[3]);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Opaque pictures replace what is under them: unblended they cost a software rasteriser no read
// of the framebuffer. The draw lists' renderer blends again at the start of every frame.
void stopBlending(const ImDrawList*, const ImDrawCmd*) { glDisable(GL_BLEND); }
void startBlending(const ImDrawList*, const ImDrawCmd*) { glEnable(GL_BLEND); }

// A picture or rectangle wholly inside its clip needs none, and then draws in one batch with its
// neighbours (the tiles of a grid, each clipped to itself). Text and round shapes keep theirs.
bool insideItsClip(const DrawCommand& command) {
    if (command.kind != DrawCommand::Kind::Image && command.kind != DrawCommand::Kind::FillRect) return false;
    return command.clip.contains(command.transform.applyToRect(command.rect));
}

bool isOpaque(const Image& image) {
    for (std::size_t alpha = 3; alpha < image.pixels.size(); alpha += 4)
        if (image.pixels[alpha] != 255) return false;
    return true;
}

} // namespace

struct UIRenderer::State {
    ImGuiContext* imgui = nullptr;
    DrawListRenderer drawLists;
    bool failed = false;
    Size pixelsPerPoint{1, 1};
    Size displayPoints;
    int framebufferHeight = 0;
    // This frame's solid fills, which the draw list's callbacks point into.
    std::vector<SolidFill> solidFills;
    bool blending = true;  // as the draw list stands
    TextTextures text;
    struct Texture {
        std::weak_ptr<const Image> image;
        GLuint id = 0;
        std::uint64_t lastUsed = 0;
        bool opaque = false;
        std::optional<PictureAtlas::Placement> placed;  // in a cell of the atlas, not a texture of its own
    };
    std::unordered_map<const Image*, Texture> textures;
    PictureAtlas atlas;
    std::uint64_t frame = 0;
    bool warnedTooLarge = false;

    const Texture* textureFor(const std::shared_ptr<const Image>& image);
    void forget(const Texture& texture);
    void setBlending(ImDrawList& list, bool on);
    void releaseIdleTextures();
    void drawCommand(ImDrawList& list, const DrawCommand& command);
    bool addSolidFill(ImDrawList& list, const DrawCommand& command);
    void addBackdrop(ImDrawList& list, const DrawCommand& fillCommand, int framebufferWidth);
    void drawText(ImDrawList& list, const DrawCommand& command);
};

UIRenderer::UIRenderer(std::shared_ptr<GLContext> context) : context_(std::move(context)) {}

UIRenderer::~UIRenderer() {
    if (!state_ || !state_->imgui) return;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGuiContext* imgui = state_->imgui;
    ImGui::SetCurrentContext(imgui);
    if (auto context = context_.lock()) {
        GLLock lock(*context);
        for (auto& [address, texture] : state_->textures) state_->forget(texture);
        state_->text.releaseAll();
        state_.reset();
    } else {
        state_->drawLists.abandon();
        state_->atlas.abandon();
    }
    ImGui::DestroyContext(imgui);
    ImGui::SetCurrentContext(previous == imgui ? nullptr : previous);
}

void UIRenderer::submit(std::shared_ptr<const UISnapshot> snapshot) {
    std::lock_guard lock(mutex_);
    latest_ = std::move(snapshot);
}

std::shared_ptr<const UISnapshot> UIRenderer::latest() const {
    std::lock_guard lock(mutex_);
    return latest_;
}

void UIRenderer::attach(DrawableLayer& layer) {
    std::weak_ptr<UIRenderer> weak = weak_from_this();
    layer.setOverlayHook([weak] {
        if (auto renderer = weak.lock()) renderer->drawLatest();
    });
}

std::size_t UIRenderer::textureCount() const { return state_ ? state_->textures.size() : 0; }

std::size_t UIRenderer::textTextureCount() const { return state_ ? state_->text.count() : 0; }

bool UIRenderer::setUp() {
    state_->imgui = ImGui::CreateContext();
    ImGui::SetCurrentContext(state_->imgui);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini in the working folder
    io.LogFilename = nullptr;
    // Text is drawn from textures of its own (TextTextures); ImGui only needs some font to run.
    io.Fonts->AddFontDefault();
    if (!state_->drawLists.setUp(io)) {
        std::fprintf(stderr, "UIRenderer: the draw lists cannot be drawn here; the interface is not drawn\n");
        state_->failed = true;
        return false;
    }
    return true;
}

bool UIRenderer::drawLatest() {
    auto snapshot = latest();
    if (!snapshot) return true;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    return draw(*snapshot, viewport[2], viewport[3]);
}

bool UIRenderer::draw(const UISnapshot& snapshot, int pixelWidth, int pixelHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0) return false;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    if (!state_) {
        state_ = std::make_unique<State>();
        setUp();
    }
    if (state_->failed) {
        ImGui::SetCurrentContext(previous);
        return false;
    }
    ImGui::SetCurrentContext(state_->imgui);
    ImGuiIO& io = ImGui::GetIO();
    Size points = snapshot.size;
    if (points.width <= 0 || points.height <= 0) points = {float(pixelWidth), float(pixelHeight)};
    io.DisplaySize = {points.width, points.height};
    io.DisplayFramebufferScale = {float(pixelWidth) / points.width, float(pixelHeight) / points.height};
    state_->pixelsPerPoint = {io.DisplayFramebufferScale.x, io.DisplayFramebufferScale.y};
    state_->displayPoints = points;
    state_->framebufferHeight = pixelHeight;
    state_->solidFills.clear();
    state_->solidFills.reserve(snapshot.commands.size());  // the callbacks keep their addresses
    state_->blending = true;
    io.DeltaTime = 1.0f / 60.0f;

    ImGui::NewFrame();
    ++state_->frame;
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    const std::vector<bool> hidden =
        hiddenCommands(snapshot.commands, state_->pixelsPerPoint, state_->displayPoints, pixelHeight);
    const auto backdrop = backdropFill(snapshot.commands, state_->pixelsPerPoint, state_->displayPoints, pixelHeight);
    if (backdrop) state_->addBackdrop(list, snapshot.commands[*backdrop], pixelWidth);
    for (std::size_t i = backdrop ? *backdrop + 1 : 0; i < snapshot.commands.size(); ++i)
        if (!hidden[i]) state_->drawCommand(list, snapshot.commands[i]);
    ImGui::Render();
    state_->drawLists.render(*ImGui::GetDrawData());
    state_->releaseIdleTextures();
    ImGui::SetCurrentContext(previous);
    return true;
}

const UIRenderer::State::Texture* UIRenderer::State::textureFor(const std::shared_ptr<const Image>& image) {
    auto found = textures.find(image.get());
    if (found != textures.end()) {
        if (found->second.image.lock() == image) {
            found->second.lastUsed = frame;
            return &found->second;
        }
        forget(found->second);  // another picture now lives at that address
        textures.erase(found);
    }
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (image->width > maxSize || image->height > maxSize ||
        image->pixels.size() < std::size_t(image->width) * std::size_t(image->height) * 4) {
        if (!warnedTooLarge)
            std::fprintf(stderr, "UIRenderer: a %d × %d picture cannot be a texture here; it is not drawn\n",
                         image->width, image->height);
        warnedTooLarge = true;
        return nullptr;
    }
    Texture made{image, 0, frame, isOpaque(*image), atlas.place(*image)};
    made.id = made.placed ? made.placed->texture : makeRGBATexture(image->width, image->height, image->pixels.data());
    return &(textures[image.get()] = made);
}

void UIRenderer::State::forget(const Texture& texture) {
    if (texture.placed) {
        atlas.release(*texture.placed);
    } else {
        glDeleteTextures(1, &texture.id);
    }
}

void UIRenderer::State::setBlending(ImDrawList& list, bool on) {
    if (blending == on) return;
    list.AddCallback(on ? startBlending : stopBlending, nullptr);
    blending = on;
}

void UIRenderer::State::releaseIdleTextures() {
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.image.expired() || frame - it->second.lastUsed > textureIdleFrames) {
            forget(it->second);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
    text.releaseIdle(frame, textureIdleFrames);
}

// An opaque upright fill is cleared rather than blended: on a software rasteriser a blended
// full-window backdrop costs about as much as the whole picture over it.
bool UIRenderer::State::addSolidFill(ImDrawList& list, const DrawCommand& command) {
    auto fill = SolidFill::of(command, pixelsPerPoint, displayPoints, framebufferHeight);
    if (!fill) return false;
    if (fill->isEmpty()) return true;
    solidFills.push_back(*fill);
    list.AddCallback(clearSolidFill, &solidFills.back());
    return true;
}

// The backdrop's colour over the whole framebuffer: what lies outside its own rectangle is painted
// over later anyway, and a whole-framebuffer clear costs next to nothing where a cut one costs a pass.
void UIRenderer::State::addBackdrop(ImDrawList& list, const DrawCommand& fillCommand, int framebufferWidth) {
    auto fill = SolidFill::of(fillCommand, pixelsPerPoint, displayPoints, framebufferHeight);
    if (!fill) return;
    fill->x = fill->y = 0;
    fill->width = framebufferWidth;
    fill->height = framebufferHeight;
    solidFills.push_back(*fill);
    list.AddCallback(clearSolidFill, &solidFills.back());
}

void UIRenderer::State::drawCommand(ImDrawList& list, const DrawCommand& command) {
    if (addSolidFill(list, command)) return;
    if (command.clipped && command.clip.isEmpty()) return;
    const bool clipped = command.clipped && !insideItsClip(command);
    if (clipped) list.PushClipRect(vec(command.clip.origin), {command.clip.maxX(), command.clip.maxY()}, true);
    // Primitives go in in the view's own coordinates; their vertices are then carried to the window.
    if (command.kind != DrawCommand::Kind::Image) setBlending(list, true);
    int firstVertex = list.VtxBuffer.Size;
    const Rect& r = command.rect;
    ImU32 colour = packed(command.color);
    switch (command.kind) {
    case DrawCommand::Kind::FillRect: list.AddRectFilled({r.minX(), r.minY()}, {r.maxX(), r.maxY()}, colour); break;
    case DrawCommand::Kind::StrokeRect:
        list.AddRect({r.minX(), r.minY()}, {r.maxX(), r.maxY()}, colour, 0, 0, command.lineWidth);
        break;
    case DrawCommand::Kind::FillEllipse: {
        float radius = std::max(r.width(), r.height()) * 0.5f;
        list.AddCircleFilled({r.midX(), r.midY()}, radius, colour, 32);
        float sx = radius > 0 ? r.width() * 0.5f / radius : 1, sy = radius > 0 ? r.height() * 0.5f / radius : 1;
        for (int i = firstVertex; i < list.VtxBuffer.Size; ++i) {
            ImVec2& p = list.VtxBuffer[i].pos;
            p = {r.midX() + (p.x - r.midX()) * sx, r.midY() + (p.y - r.midY()) * sy};
        }
        break;
    }
    case DrawCommand::Kind::Image: {
        if (!command.image) break;
        const Texture* texture = textureFor(command.image);
        if (!texture) break;
        setBlending(list, !(texture->opaque && packed(command.color) >> IM_COL32_A_SHIFT == 255));
        const GLuint id = texture->id;
        ImVec2 uv[4];
        orientedCorners(command.image->orientation, uv);
        if (const auto& placed = texture->placed)
            for (ImVec2& corner : uv)
                corner = {placed->u0 + corner.x * (placed->u1 - placed->u0), placed->v0 + corner.y * (placed->v1 - placed->v0)};
        list.AddImageQuad(ImTextureID(std::intptr_t(id)), {r.minX(), r.minY()}, {r.maxX(), r.minY()},
                          {r.maxX(), r.maxY()}, {r.minX(), r.maxY()}, uv[0], uv[1], uv[2], uv[3], colour);
        break;
    }
    case DrawCommand::Kind::Text: drawText(list, command); break;
    }
    const AffineTransform& t = command.transform;
    if (!t.isIdentity()) {
        for (int i = firstVertex; i < list.VtxBuffer.Size; ++i) {
            ImVec2& p = list.VtxBuffer[i].pos;
            Point mapped = t.apply({p.x, p.y});
            p = {mapped.x, mapped.y};
        }
    }
    if (clipped) list.PopClipRect();
}

// The line is rasterised at the pixel size it reaches the window at, through the view's transform
// and the framebuffer's scale. Without a turn or a scale it starts on a whole pixel, so each
// texel lands on one pixel.
void UIRenderer::State::drawText(ImDrawList& list, const DrawCommand& command) {
    const AffineTransform& t = command.transform;
    const float viewScale = std::sqrt(std::fabs(t.a * t.d - t.b * t.c));
    const float pixelScale = pixelsPerPoint.height * viewScale;
    if (!(pixelScale > 0)) return;
    const TextTextures::Line& line =
        text.line(command.text, TextLayout::fontFor(command.fontName), command.fontSize * pixelScale, frame);
    if (line.texture == 0) return;
    Point topLeft = command.origin - Point{line.margin / pixelScale, line.margin / pixelScale};
    const bool axisAligned = t.b == 0 && t.c == 0 && t.a == 1 && t.d == 1;
    if (axisAligned) {
        const Point window = t.apply(topLeft);
        const float px = window.x * pixelsPerPoint.width, py = window.y * pixelsPerPoint.height;
        topLeft = topLeft + Point{(std::round(px) - px) / pixelsPerPoint.width,
                                  (std::round(py) - py) / pixelsPerPoint.height};
    }
    const Point bottomRight = topLeft + Point{line.width / pixelScale, line.height / pixelScale};
    list.AddImage(ImTextureID(std::intptr_t(line.texture)), vec(topLeft), vec(bottomRight), {0, 0}, {1, 1},
                  packed(command.color));
}

} // namespace platform
