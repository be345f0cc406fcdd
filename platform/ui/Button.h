#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/ui/ContentMode.h"
#include "platform/ui/Control.h"
#include "platform/ui/EdgeInsets.h"

namespace platform {

class UIImage;

enum class ButtonType {
    Custom,  // pictures as they are, white titles
    System,  // pictures and titles in the tint colour, fading while pressed
};

// States a title, picture or colour can be given for; one not given falls back to Normal.
struct ControlState {
    enum : unsigned { Normal = 0, Highlighted = 1u << 0, Disabled = 1u << 1, Selected = 1u << 2 };
};

// A control showing a picture and/or a title, laid out side by side in the middle of its bounds.
class Button : public Control {
public:
    static constexpr float defaultTitleFontSize = 15;

    explicit Button(ButtonType type = ButtonType::Custom, Rect frame = {});
    explicit Button(Rect frame) : Button(ButtonType::Custom, frame) {}

    ButtonType buttonType() const { return type_; }

    void setTitle(std::string title, unsigned state = ControlState::Normal);
    std::string title(unsigned state = ControlState::Normal) const;
    void setTitleColor(Color colour, unsigned state = ControlState::Normal);
    Color titleColor(unsigned state = ControlState::Normal) const;
    void setTitleShadowColor(Color colour, unsigned state = ControlState::Normal);
    void setTitleShadowOffset(Size offset) { titleShadowOffset_ = offset; }
    void setImage(std::shared_ptr<UIImage> image, unsigned state = ControlState::Normal);
    std::shared_ptr<UIImage> image(unsigned state = ControlState::Normal) const;
    void setBackgroundImage(std::shared_ptr<UIImage> image, unsigned state = ControlState::Normal);
    std::shared_ptr<UIImage> backgroundImage(unsigned state = ControlState::Normal) const;

    // What the present state shows.
    unsigned state() const;
    std::string currentTitle() const { return title(state()); }
    Color currentTitleColor() const { return titleColor(state()); }
    std::shared_ptr<UIImage> currentImage() const { return image(state()); }

    const std::string& titleFontName() const { return titleFontName_; }
    float titleFontSize() const { return titleFontSize_; }
    void setTitleFont(std::string name, float size);
    // The title shrinks (down to half its size) to fit the width.
    void setTitleShrinksToFit(bool shrinks) { titleShrinks_ = shrinks; }
    bool titleShrinksToFit() const { return titleShrinks_; }
    ContentMode imageContentMode() const { return imageContentMode_; }
    void setImageContentMode(ContentMode mode) { imageContentMode_ = mode; }
    const EdgeInsets& imageEdgeInsets() const { return imageInsets_; }
    void setImageEdgeInsets(EdgeInsets insets) { imageInsets_ = insets; }
    const Color& tintColor() const { return tint_; }
    void setTintColor(Color tint) { tint_ = tint; }
    // Darkens the picture while pressed (and fades it while disabled) unless the state has its own.
    void setAdjustsImageWhenHighlighted(bool adjusts) { adjustsImageWhenHighlighted_ = adjusts; }
    void setAdjustsImageWhenDisabled(bool adjusts) { adjustsImageWhenDisabled_ = adjusts; }

    // Where the picture and the title go in the present bounds (empty when there is none).
    Rect imageRect(Rect box) const;
    Rect titleRect(Rect box) const;

    Size sizeThatFits(Size available) const override;
    void draw(DrawContext& context) const override;

private:
    template <typename T>
    static T lookup(const std::map<unsigned, T>& table, unsigned state, T fallback);
    float titleDrawSize(Rect box) const;
    Color imageTint() const;
    Size contentSize(float titleSize) const;

    ButtonType type_;
    std::map<unsigned, std::string> titles_;
    std::map<unsigned, Color> titleColors_;
    std::map<unsigned, Color> titleShadowColors_;
    std::map<unsigned, std::shared_ptr<UIImage>> images_;
    std::map<unsigned, std::shared_ptr<UIImage>> backgroundImages_;
    Size titleShadowOffset_{0, 0};
    std::string titleFontName_;
    float titleFontSize_ = defaultTitleFontSize;
    bool titleShrinks_ = false;
    ContentMode imageContentMode_ = ContentMode::Center;
    EdgeInsets imageInsets_;
    Color tint_ = Color::rgba(0.0f, 0.478f, 1.0f);
    bool adjustsImageWhenHighlighted_ = true;
    bool adjustsImageWhenDisabled_ = true;
};

} // namespace platform
