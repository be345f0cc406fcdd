#pragma once

#include <string>
#include <vector>

#include "platform/ui/TextLayout.h"
#include "platform/ui/View.h"

namespace platform {

enum class TextAlignment { Left, Center, Right };

// Text in a box: one line by default, or wrapped over up to numberOfLines lines (0: any number),
// centred vertically. With adjustsFontSizeToFitWidth the font shrinks (down to
// minimumScaleFactor of its size) until the text fits. Touches pass through it unless user
// interaction is turned on.
class Label : public View {
public:
    static constexpr float defaultFontSize = 17;

    explicit Label(Rect frame = {}, std::string text = {});

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    // "" is the system font; other names are matched through fontconfig ("Helvetica Neue").
    const std::string& fontName() const { return fontName_; }
    void setFontName(std::string name) { fontName_ = std::move(name); }
    float fontSize() const { return fontSize_; }
    void setFontSize(float size) { fontSize_ = size; }
    void setFont(std::string name, float size);
    const Color& textColor() const { return textColor_; }
    void setTextColor(Color colour) { textColor_ = colour; }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment) { alignment_ = alignment; }
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int lines) { numberOfLines_ = lines < 0 ? 0 : lines; }
    bool adjustsFontSizeToFitWidth() const { return shrinks_; }
    void setAdjustsFontSizeToFitWidth(bool shrinks) { shrinks_ = shrinks; }
    float minimumScaleFactor() const { return minimumScale_; }
    void setMinimumScaleFactor(float scale) { minimumScale_ = scale; }
    const Color& shadowColor() const { return shadowColor_; }
    void setShadowColor(Color colour) { shadowColor_ = colour; }
    Size shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(Size offset) { shadowOffset_ = offset; }

    // The font size the text is drawn at in the present bounds.
    float effectiveFontSize() const { return effectiveFontSize(bounds().size); }
    // The lines as drawn in the present bounds.
    std::vector<TextLine> lines() const { return linesFor(bounds().size, effectiveFontSize()); }

    Size sizeThatFits(Size available) const override;
    void draw(DrawContext& context) const override;

private:
    float effectiveFontSize(Size box) const;
    std::vector<TextLine> linesFor(Size box, float fontSize) const;

    std::string text_;
    std::string fontName_;
    float fontSize_ = defaultFontSize;
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Left;
    int numberOfLines_ = 1;
    bool shrinks_ = false;
    float minimumScale_ = 0;
    Color shadowColor_ = Color::clear();
    Size shadowOffset_{0, -1};
};

} // namespace platform
