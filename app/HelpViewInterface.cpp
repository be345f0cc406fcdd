/*
 * Makes the help overlay through a replaceable factory, which is copied under the mutex and run
 * after its release, so that a factory may itself call setFactory.
 */
#include "app/HelpViewInterface.h"

#include <mutex>

#include "app/views/HelpView.h"

namespace {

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
    return std::make_shared<HelpView>();
}

void HelpViewInterface::setFactory(Factory factory) {
    std::lock_guard lock(factoryMutex);
    helpFactory = std::move(factory);
}
