/*
 * Lays out text and draws it, shrinking the font first when asked to. Drawing picks a font size
 * for the box, breaks the text into lines at that size and places them; linesFor does the breaking
 * for measuring and drawing alike, so both agree on where lines end. Nothing is cached, so a
 * changed text or font needs no invalidation here.
 */
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/DrawContext.h"

namespace platform {

namespace {

// Shrinking stops at this size whatever the minimum scale says: smaller text cannot be read.
constexpr float smallestFontSize = 4;

} // namespace

Label::Label(Rect frame, std::string text) : View(frame), text_(std::move(text)) { setUserInteractionEnabled(false); }

void Label::setFont(std::string name, float size) {
    fontName_ = std::move(name);
    fontSize_ = size;
}

std::vector<TextLine> Label::linesFor(Size box, float fontSize) const {
    if (text_.empty()) return {};
    if (numberOfLines_ == 1) {
        // A single line stops at the first newline; with none, find gives npos and substr keeps
        // the whole text.
        std::string_view firstLine(text_);
        firstLine = firstLine.substr(0, firstLine.find('\n'));
        return {{std::string(firstLine), TextLayout::measure(firstLine, fontName_, fontSize).width}};
    }
    return TextLayout::wrap(text_, fontName_, fontSize, box.width, numberOfLines_);
}

float Label::effectiveFontSize(Size box) const {
    if (!shrinks_ || text_.empty() || box.width <= 0) return fontSize_;
    // At size 17, a minimum scale of 0.5 stops at 8.5, but 0.1 would give 1.7 and stops at 4.
    float floor = std::max(smallestFontSize, fontSize_ * minimumScale_);
    auto fits = [&](float size) {
        auto lines = linesFor(box, size);
        bool narrow = std::all_of(lines.begin(), lines.end(), [&](const TextLine& l) { return l.width <= box.width; });
        if (numberOfLines_ == 1) return narrow;
        return narrow && float(lines.size()) * TextLayout::lineHeight(fontName_, size) <= box.height;
    };
    if (fits(fontSize_)) return fontSize_;
    if (numberOfLines_ == 1) {
        // Width is proportional to the size: one measurement finds it.
        float width = linesFor(box, fontSize_).front().width;
        // Rounded down to a tenth so the result does not exceed the width: size 17, text 200 wide
        // and a box of 150 give 12.75, hence 12.7.
        float size = std::floor(fontSize_ * box.width / width * 10) / 10;
        return std::max(floor, size);
    }
    // Wrapping changes with the size, so no single measurement will do; sizes are tried in 5%
    // steps: 17, 16.15, 15.34 and so on. The floor is returned even if the text still overflows.
    for (float size = fontSize_ * 0.95f; size > floor; size *= 0.95f)
        if (fits(size)) return size;
    return floor;
}

Size Label::sizeThatFits(Size available) const {
    if (text_.empty()) return {0, 0};
    // A single line ignores the box's width, so 0 does here. The full font size is measured,
    // without shrinking.
    float width = numberOfLines_ == 1 ? 0 : available.width;
    auto lines = linesFor({width, available.height}, fontSize_);
    float widest = 0;
    for (const TextLine& line : lines) widest = std::max(widest, line.width);
    float height = float(lines.size()) * TextLayout::lineHeight(fontName_, fontSize_);
    return {std::ceil(widest), std::ceil(height)};
}

void Label::draw(DrawContext& context) const {
    View::draw(context);
    Rect box = context.bounds();
    float size = effectiveFontSize(box.size);
    auto lines = linesFor(box.size, size);
    if (lines.empty()) return;
    float lineHeight = TextLayout::lineHeight(fontName_, size);
    // Two lines of 20 in a box 60 high start 10 below its top; text taller than the box spills
    // equally above and below.
    float top = box.midY() - float(lines.size()) * lineHeight * 0.5f;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TextLine& line = lines[i];
        float x = box.minX();
        if (alignment_ == TextAlignment::Center) x = box.midX() - line.width * 0.5f;
        else if (alignment_ == TextAlignment::Right) x = box.maxX() - line.width;
        Point origin{x, top + float(i) * lineHeight};
        if (shadowColor_.isVisible())
            context.drawText(origin + Point{shadowOffset_.width, shadowOffset_.height}, line.text, fontName_, size,
                             shadowColor_);
        context.drawText(origin, line.text, fontName_, size, textColor_);
    }
}

} // namespace platform
