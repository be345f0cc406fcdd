#include "app/MenuViewInterface.h"

#include <mutex>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace {

constexpr float rowHeight = 40;
constexpr float titleHeight = 70;

// A tap that misses the rows lands here.
class StandInMenuSurface : public platform::View {
public:
    using View::View;
    std::function<void()> missed;
    void touchesBegan(const std::vector<platform::Touch>&, const platform::UIEvent&) override {
        if (missed) missed();
    }
    void touchesMoved(const std::vector<platform::Touch>&, const platform::UIEvent&) override {}
    void touchesEnded(const std::vector<platform::Touch>&, const platform::UIEvent&) override {}
    void touchesCancelled(const std::vector<platform::Touch>&, const platform::UIEvent&) override {}
};

class StandInMenuView : public MenuViewInterface, public std::enable_shared_from_this<StandInMenuView> {
public:
    StandInMenuView() : view_(std::make_shared<StandInMenuSurface>()) {}

    std::shared_ptr<platform::View> view() override { return view_; }
    void setSelectionBlock(SelectionBlock block) override { block_ = std::move(block); }

    void buildMenuWithTitle(const std::string& title, const std::vector<std::string>& items,
                            const std::vector<std::string>&) override {
        const platform::Size size = view_->bounds().size;
        view_->setAutoresizingMask(platform::Autoresizing::FlexibleSize);
        view_->setBackgroundColor(platform::Color::grey(0.25f, 0.75f));
        const float top = (size.height - rowHeight * float(items.size()) - titleHeight) / 2;
        auto label = std::make_shared<platform::Label>(platform::Rect::make(0, top, size.width, titleHeight), title);
        label->setTextColor(platform::Color::white());
        label->setTextAlignment(platform::TextAlignment::Center);
        label->setFont("Helvetica Neue", 30);
        view_->addSubview(label);
        std::weak_ptr<StandInMenuView> weak = weak_from_this();
        view_->missed = [weak] {
            if (auto self = weak.lock()) self->choose(-1);
        };
        for (std::size_t i = 0; i < items.size(); ++i) {
            auto row = std::make_shared<platform::Button>(
                platform::ButtonType::Custom,
                platform::Rect::make(size.width / 4, top + titleHeight + rowHeight * float(i), size.width / 2, rowHeight));
            row->setTitle(items[i]);
            row->setTitleShrinksToFit(true);
            row->setTag(int(i));
            row->addAction(
                [weak](platform::Control& sender) {
                    if (auto self = weak.lock()) self->choose(sender.tag());
                },
                platform::ControlEvent::TouchUpInside);
            view_->addSubview(row);
        }
    }

    void dismiss() override { view_->removeFromSuperview(); }
    void touchOutsideRows() override { choose(-1); }

private:
    void choose(int index) {
        auto keepAlive = shared_from_this();
        if (auto block = std::move(block_)) {
            block_ = nullptr;
            block(index);
        }
        dismiss();
    }

    std::shared_ptr<StandInMenuSurface> view_;
    SelectionBlock block_;
};

std::mutex factoryMutex;
MenuViewInterface::Factory menuFactory;

} // namespace

std::shared_ptr<MenuViewInterface> MenuViewInterface::make() {
    Factory factory;
    {
        std::lock_guard lock(factoryMutex);
        factory = menuFactory;
    }
    if (factory) return factory();
    return std::make_shared<StandInMenuView>();
}

void MenuViewInterface::setFactory(Factory factory) {
    std::lock_guard lock(factoryMutex);
    menuFactory = std::move(factory);
}
