/*
 * Makes the category menu from the stored factory, else as a MenuView; the factory is called
 * outside the lock, so a slow one does not hold up setFactory.
 */
#include "app/MenuViewInterface.h"

#include <mutex>

#include "app/views/MenuView.h"

namespace {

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
    return std::make_shared<MenuView>();
}

void MenuViewInterface::setFactory(Factory factory) {
    std::lock_guard lock(factoryMutex);
    menuFactory = std::move(factory);
}
