#include "app/HelpViewInterface.h"

#include <mutex>

#include "platform/ui/View.h"

namespace {

class StandInHelpView : public HelpViewInterface {
public:
    StandInHelpView() : view_(std::make_shared<platform::View>()) { view_->setUserInteractionEnabled(false); }
    std::shared_ptr<platform::View> view() override { return view_; }
    void initSubviews(ZizivEzereViewController&) override {}
    void stopTutorial() override {}

private:
    std::shared_ptr<platform::View> view_;
};

std::mutex factoryMutex;
HelpViewInterface::Factory helpFactory;

} // namespace

std::shared_ptr<HelpViewInterface> HelpViewInterface::make() {
    Factory factory;
    {
        std::lock_guard lock(factoryMutex);
        factory = helpFactory;
    }
    if (factory) return factory();
    return std::make_shared<StandInHelpView>();
}

void HelpViewInterface::setFactory(Factory factory) {
    std::lock_guard lock(factoryMutex);
    helpFactory = std::move(factory);
}
