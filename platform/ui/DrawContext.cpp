/*
 * Turns a view's drawing calls into entries appended to a shared command list; nothing is painted
 * here. Each call drops what could not be seen, then add stamps the entry with the context's
 * transform, alpha and clip, and the caller fills in the shape. Entries therefore keep the order
 * of the calls.
 */
#include "platform/ui/DrawContext.h"

#include "platform/ui/TextLayout.h"
#include "platform/ui/UIImage.h"

namespace platform {

DrawContext::DrawContext(std::vector<DrawCommand>& commands, const AffineTransform& transform, float alpha,
                         const Rect* clip, Rect bounds)
    : commands_(commands), transform_(transform), alpha_(alpha), clip_(clip), bounds_(bounds) {}

DrawCommand& DrawContext::add(DrawCommand::Kind kind, Color colour) {
    // The returned reference is good only until the next entry is added, since the vector may move
    // its contents.
    DrawCommand& command = commands_.emplace_back();
    command.kind = kind;
    command.transform = transform_;
    // Alphas multiply: a 0.6 colour in a half transparent view is recorded as 0.3.
    command.color = colour.multipliedAlpha(alpha_);
    if (clip_) {
        command.clipped = true;
        command.clip = *clip_;
    }
    return command;
}

void DrawContext::fillRect(Rect rect, Color colour) {
    if (!colour.isVisible() || rect.isEmpty()) return;
    add(DrawCommand::Kind::FillRect, colour).rect = rect;
}

void DrawContext::strokeRect(Rect rect, Color colour, float lineWidth) {
    if (!colour.isVisible() || lineWidth <= 0) return;
    DrawCommand& command = add(DrawCommand::Kind::StrokeRect, colour);
    command.rect = rect;
    command.lineWidth = lineWidth;
}

void DrawContext::fillEllipse(Rect rect, Color colour) {
    if (!colour.isVisible() || rect.isEmpty()) return;
    add(DrawCommand::Kind::FillEllipse, colour).rect = rect;
}

void DrawContext::drawImage(Rect rect, const UIImage& image, Color tint) {
    if (!tint.isVisible() || rect.isEmpty() || !image.image()) return;
    DrawCommand& command = add(DrawCommand::Kind::Image, tint);
    command.rect = rect;
    command.image = image.image();
}

void DrawContext::drawText(Point origin, std::string_view text, std::string_view fontName, float fontSize,
                           Color colour) {
    if (!colour.isVisible() || text.empty() || fontSize <= 0) return;
    DrawCommand& command = add(DrawCommand::Kind::Text, colour);
    command.origin = origin;
    // Copied because a string_view may not outlive this call, while the command does.
    command.text = std::string(text);
    command.fontName = std::string(fontName);
    command.fontSize = fontSize;
    command.lineHeight = TextLayout::lineHeight(fontName, fontSize);
}

} // namespace platform
