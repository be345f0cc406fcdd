#include "app/AdHandlerInterface.h"

#include <mutex>

namespace {

class StandInAdHandler : public AdHandlerInterface {
public:
    void setPresentingQuery(PresentingQuery query) override { presenting_ = std::move(query); }
    bool safeToShowDialog() const override { return !(presenting_ && presenting_()); }
    void setMainView(const std::shared_ptr<platform::View>&) override {}
    void handleResize() override {}
    void willAnimateRotation() override {}

private:
    PresentingQuery presenting_;
};

std::mutex handlerMutex;
AdHandlerInterface::Factory handlerFactory;
std::shared_ptr<AdHandlerInterface> handler;

} // namespace

std::shared_ptr<AdHandlerInterface> AdHandlerInterface::shared() {
    std::lock_guard lock(handlerMutex);
    if (!handler) handler = handlerFactory ? handlerFactory() : std::make_shared<StandInAdHandler>();
    return handler;
}

void AdHandlerInterface::setFactory(Factory factory) {
    std::lock_guard lock(handlerMutex);
    handlerFactory = std::move(factory);
    handler.reset();
}

void AdHandlerInterface::resetForTesting() {
    std::lock_guard lock(handlerMutex);
    handler.reset();
}
