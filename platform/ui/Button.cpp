/*
 * Keeps a button's titles, colours and pictures by state, and measures and draws what the present
 * state shows. The setters file values in maps keyed by state bits, and reading goes through one
 * lookup that falls back towards Normal. The size of the title is settled first, and both the
 * picture's and the title's places are worked out from it, so the two must be given the same box
 * to line up. Nothing measured is kept: each draw works everything out again from the fields.
 */
#include "platform/ui/Button.h"

#include <algorithm>

#include "platform/ui/DrawContext.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UIImage.h"

namespace platform {

namespace {

// Between a picture and a title shown side by side.
constexpr float imageTitleGap = 4;

} // namespace

Button::Button(ButtonType type, Rect frame) : Control(frame), type_(type) {}

// Finds the value for a combination of state bits: the exact combination first, then its single
// bits, then Normal, then the fallback. For Highlighted and Selected together (1 | 4 = 5) with no
// entry under 5, it tries 4, then 1, then 0. An entry that holds an empty title or a null picture
// still counts as found, so it blanks that state instead of falling back.
template <typename T>
T Button::lookup(const std::map<unsigned, T>& table, unsigned state, T fallback) {
    auto exact = table.find(state);
    if (exact != table.end()) return exact->second;
    // The order is the precedence: a disabled look wins over a selected one, and that over a
    // highlighted one.
    for (unsigned single : {unsigned(ControlState::Disabled), unsigned(ControlState::Selected),
                            unsigned(ControlState::Highlighted)}) {
        if (!(state & single)) continue;
        auto found = table.find(single);
        if (found != table.end()) return found->second;
    }
    auto normal = table.find(ControlState::Normal);
    return normal != table.end() ? normal->second : fallback;
}

unsigned Button::state() const {
    unsigned state = ControlState::Normal;
    if (isHighlighted()) state |= ControlState::Highlighted;
    if (!isEnabled()) state |= ControlState::Disabled;
    if (isSelected()) state |= ControlState::Selected;
    return state;
}

void Button::setTitle(std::string title, unsigned state) { titles_[state] = std::move(title); }
std::string Button::title(unsigned state) const { return lookup(titles_, state, std::string()); }

void Button::setTitleColor(Color colour, unsigned state) { titleColors_[state] = colour; }
Color Button::titleColor(unsigned state) const {
    // The fallback counts only when the table has no match, so a colour set for Normal also
    // replaces the grey of a disabled System button.
    Color fallback = type_ == ButtonType::System ? tint_ : Color::white();
    if (type_ == ButtonType::System && (state & ControlState::Disabled)) fallback = Color::grey(0.5f, 0.8f);
    return lookup(titleColors_, state, fallback);
}

void Button::setTitleShadowColor(Color colour, unsigned state) { titleShadowColors_[state] = colour; }

void Button::setImage(std::shared_ptr<UIImage> image, unsigned state) { images_[state] = std::move(image); }
std::shared_ptr<UIImage> Button::image(unsigned state) const {
    return lookup(images_, state, std::shared_ptr<UIImage>());
}

void Button::setBackgroundImage(std::shared_ptr<UIImage> image, unsigned state) {
    backgroundImages_[state] = std::move(image);
}
std::shared_ptr<UIImage> Button::backgroundImage(unsigned state) const {
    return lookup(backgroundImages_, state, std::shared_ptr<UIImage>());
}

void Button::setTitleFont(std::string name, float size) {
    titleFontName_ = std::move(name);
    titleFontSize_ = size;
}

// The size of picture and title side by side, with the title at the given font size. Widths add up
// with the gap between them; the height is that of the taller one.
Size Button::contentSize(float titleSize) const {
    Size size;
    if (auto picture = currentImage()) size = picture->size();
    std::string text = currentTitle();
    if (!text.empty()) {
        Size textSize = TextLayout::measure(text, titleFontName_, titleSize);
        if (size.width > 0) size.width += imageTitleGap;
        size.width += textSize.width;
        size.height = std::max(size.height, textSize.height);
    }
    return size;
}

// The font size that lets the title fit the box. With a picture 20 wide, the gap of 4 and a title
// 120 wide at size 15, a box of 100 leaves 76 for the title, so it is drawn at 15 * 76 / 120 =
// 9.5.
float Button::titleDrawSize(Rect box) const {
    if (!titleShrinks_) return titleFontSize_;
    std::string text = currentTitle();
    Size full = contentSize(titleFontSize_);
    if (text.empty() || full.width <= box.width()) return titleFontSize_;
    float textWidth = TextLayout::measure(text, titleFontName_, titleFontSize_).width;
    // Only the title shrinks, so the picture and the gap are taken off the width first.
    float room = box.width() - (full.width - textWidth);
    // Room can be negative when the picture alone is too wide; the title then stays at half its
    // size and overhangs.
    return std::max(titleFontSize_ * 0.5f, titleFontSize_ * std::max(0.0f, room) / textWidth);
}

// The insets apply to the picture alone: titleRect centres in the whole box, so uneven insets
// shift the picture against the title.
Rect Button::imageRect(Rect box) const {
    auto picture = currentImage();
    if (!picture) return {};
    Rect area = imageInsets_.inset(box);
    if (currentTitle().empty()) return placeContent(imageContentMode_, picture->size(), area);
    // Picture then title, centred together.
    Size content = contentSize(titleDrawSize(box));
    // The slot has the picture's natural width but the full height of the area. With a picture 20
    // wide, a title 56 wide and the middle at 100, the content is 80 wide: the slot starts at 60
    // and the title at 84.
    Rect slot = Rect::make(area.midX() - content.width * 0.5f, area.minY(), picture->size().width, area.height());
    return placeContent(imageContentMode_, picture->size(), slot);
}

Rect Button::titleRect(Rect box) const {
    std::string text = currentTitle();
    if (text.empty()) return {};
    float size = titleDrawSize(box);
    Size textSize = TextLayout::measure(text, titleFontName_, size);
    float x = box.midX() - textSize.width * 0.5f;
    if (auto picture = currentImage()) {
        Size content = contentSize(size);
        x = box.midX() - content.width * 0.5f + picture->size().width + imageTitleGap;
    }
    return Rect::make(x, box.midY() - textSize.height * 0.5f, textSize.width, textSize.height);
}

// The tint to draw the picture with. Only a picture filed under the exact state bits counts as the
// state's own and turns the adjustments off.
Color Button::imageTint() const {
    Color tint = type_ == ButtonType::System ? tint_ : Color::white();
    unsigned s = state();
    if ((s & ControlState::Highlighted) && adjustsImageWhenHighlighted_ && !images_.count(s)) {
        tint = type_ == ButtonType::System ? tint.multipliedAlpha(0.2f)
                                           : Color::rgba(tint.r * 0.7f, tint.g * 0.7f, tint.b * 0.7f, tint.a);
    }
    if ((s & ControlState::Disabled) && adjustsImageWhenDisabled_ && !images_.count(s)) tint = tint.multipliedAlpha(0.4f);
    return tint;
}

// Asks for the title at its full font size even when it may shrink, and does not look at the space
// offered. A background picture sets a least width and height.
Size Button::sizeThatFits(Size) const {
    Size content = contentSize(titleFontSize_);
    if (auto background = backgroundImage(state())) {
        content.width = std::max(content.width, background->size().width);
        content.height = std::max(content.height, background->size().height);
    }
    return content;
}

// Paints from back to front: the view itself, the background, the picture, the title's shadow and
// the title.
void Button::draw(DrawContext& context) const {
    View::draw(context);
    Rect box = context.bounds();
    if (auto background = backgroundImage(state())) context.drawImage(box, *background);
    if (auto picture = currentImage()) context.drawImage(imageRect(box), *picture, imageTint());
    std::string text = currentTitle();
    if (text.empty()) return;
    Rect where = titleRect(box);
    float size = titleDrawSize(box);
    Color colour = currentTitleColor();
    // The same factor as in imageTint, so that title and picture fade together.
    if (type_ == ButtonType::System && isHighlighted()) colour = colour.multipliedAlpha(0.2f);
    // With no shadow colour given the lookup answers clear, and the second text drawing is
    // skipped.
    Color shadow = lookup(titleShadowColors_, state(), Color::clear());
    if (shadow.isVisible())
        context.drawText(where.origin + Point{titleShadowOffset_.width, titleShadowOffset_.height}, text,
                         titleFontName_, size, shadow);
    context.drawText(where.origin, text, titleFontName_, size, colour);
}

} // namespace platform
