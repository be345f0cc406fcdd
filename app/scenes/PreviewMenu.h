#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "engine/effect/PreviewMenuInterface.h"
#include "platform/foundation/Geometry.h"
#include "platform/ui/ScrollView.h"

namespace platform {
class View;
}
class MenuScrollView;
class PreviewItem;
class PreviewMenuDelegate;
class TextureInterface;
class ZizivEzereView;

// A horizontal strip of small live previews near the bottom of the GL view. The owner (the
// delegate) draws each item into its viewport during the scene's pass; a transparent scroll view
// of the strip's size lies over the GL view and scrolls the strip. The strip can also animate a
// change of item: the old one shrinks from the effect rectangle into its slot while the new one
// grows from its slot to the effect rectangle.
//
// Item slots and the strip's rectangles are in view points with the origin at the bottom left.
// draw, removeItem and setUIHidden run under the strip's own lock (draw on the render queue, the
// rest on the main thread); setUIHidden, which can end a transition as draw does, takes the GL
// lock before it, in the order of a pass.
class PreviewMenu : public PreviewMenuInterface,
                    public platform::ScrollViewDelegate,
                    public std::enable_shared_from_this<PreviewMenu> {
public:
    static constexpr const char* closeBoxFile = "close_button.png";
    static constexpr float transitionDuration = 2.0f / 7.0f;

    PreviewMenu();
    ~PreviewMenu() override;

    // `host` is the platform view lying over the GL view; the scroll view is added to it.
    void createUIInView(const std::shared_ptr<ZizivEzereView>& view, const std::shared_ptr<platform::View>& host);
    void deleteUI();
    void scrollViewDidScroll(platform::ScrollView& scrollView) override;
    // The layout for the view's bounds; `hidden` is not used.
    void positionUIInRect(const platform::Rect& bounds, bool hidden);
    float leftOffset() const;
    void adjustGrayRect();
    void setUIHidden(bool hidden);
    bool UIdisabled() const;
    void draw();
    platform::Rect positionOfItem(const PreviewItem& item) const;
    void drawItem(PreviewItem& item, const platform::Rect& rect);
    static platform::Rect closeBoxTargetFor(const PreviewItem& item);
    // Whether a touch going down at `point` belongs to the strip.
    bool tapAtPoint(platform::Point point);
    // Reports a selection or a close box; true when the touch belonged to the strip.
    bool tapUpAtPoint(platform::Point point);
    void removeItem(const std::shared_ptr<PreviewItem>& item);
    void bringScrollviewToFront();

    // PreviewMenuInterface
    void setItems(std::vector<std::shared_ptr<PreviewItem>> items) override;
    void setDelegate(std::weak_ptr<PreviewMenuDelegate> delegate) override;
    void setLeftSideCount(int count) override { leftSideCount_ = count; }
    platform::Point offset() const override;
    void setOffset(platform::Point offset) override;
    void animateTransitionFromItem(std::shared_ptr<PreviewItem> from, std::shared_ptr<PreviewItem> to) override;

    std::vector<std::shared_ptr<PreviewItem>> items() const;
    std::shared_ptr<PreviewMenuDelegate> delegate() const { return delegate_.lock(); }
    float t() const { return t_; }
    void setT(float t) { t_ = t; }
    int leftSideCount() const { return leftSideCount_; }
    bool ignoreSuppressUI() const { return ignoreSuppressUI_; }
    void setIgnoreSuppressUI(bool ignore) { ignoreSuppressUI_ = ignore; }
    bool hideWhenTapped() const { return hideWhenTapped_; }
    void setHideWhenTapped(bool hide) { hideWhenTapped_ = hide; }
    bool drewTransition() const { return drewTransition_; }
    const std::shared_ptr<MenuScrollView>& scrollView() const { return scrollView_; }
    platform::Rect scrollRect() const { return scrollRect_; }
    platform::Rect scrollViewTouchRect() const { return scrollViewTouchRect_; }
    platform::Rect grayRect() const { return grayRect_; }
    float grayWidth() const { return grayWidth_; }
    platform::Size miniEffectSize() const { return miniEffectSize_; }
    bool transitionRunning() const { return animStart_ != 0; }

private:
    platform::Rect safeRect() const;
    float viewWidth() const;
    void drawGrayBand();
    void completeTransition();

    mutable std::recursive_mutex lock_;
    std::vector<std::shared_ptr<PreviewItem>> items_;
    std::weak_ptr<PreviewMenuDelegate> delegate_;
    float t_ = 0;
    platform::Point offset_;
    std::shared_ptr<MenuScrollView> scrollView_;
    std::weak_ptr<ZizivEzereView> view_;
    platform::Rect scrollRect_;
    platform::Rect scrollViewTouchRect_;
    platform::Rect grayRect_;
    float grayWidth_ = 0;
    platform::Size miniEffectSize_;
    int leftSideCount_ = 1000;
    bool UIdisabled_ = false;
    bool hideWhenTapped_ = false;
    bool ignoreSuppressUI_ = false;
    float initAnimStart_ = -1;
    float animStart_ = 0;
    std::shared_ptr<PreviewItem> oldItem_;
    std::shared_ptr<PreviewItem> newItem_;
    platform::Rect animRect_;
    platform::Rect oldAnimRect_;
    bool drewTransition_ = false;
};
