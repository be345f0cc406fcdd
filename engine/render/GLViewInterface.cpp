/*
 * Keeps one process-wide weak reference to the GL view behind a mutex, and registers a callback
 * during static initialisation that reports the view's size as the screen size.
 */
#include "engine/render/GLViewInterface.h"

#include <mutex>

#include "platform/foundation/DeviceQueries.h"

namespace {

std::mutex& publishedViewMutex() {
    static std::mutex mutex;
    return mutex;
}

std::weak_ptr<GLViewInterface>& publishedView() {
    static std::weak_ptr<GLViewInterface> view;
    return view;
}

// A desktop's screen is the window the GL view fills.
platform::Size publishedViewSize() {
    auto view = GLViewInterface::theView();
    return view ? view->bounds().size : platform::Size{};
}

[[maybe_unused]] const bool screenIsThePublishedView = (platform::setScreenSizeProvider(&publishedViewSize), true);

} // namespace

std::shared_ptr<GLViewInterface> GLViewInterface::theView() {
    std::lock_guard lock(publishedViewMutex());
    // Locking the weak reference gives a shared one, so the view outlives the caller's use; it is
    // null once destroyed.
    return publishedView().lock();
}

void GLViewInterface::publish(const std::weak_ptr<GLViewInterface>& view) {
    std::lock_guard lock(publishedViewMutex());
    publishedView() = view;
}
