#pragma once

#include <functional>
#include <memory>

namespace platform {
class View;
}

// The layout handler the main screen asks before it presents a dialog and tells of size changes.
class AdHandlerInterface {
public:
    using Factory = std::function<std::shared_ptr<AdHandlerInterface>()>;
    using PresentingQuery = std::function<bool()>;
    virtual ~AdHandlerInterface() = default;

    // The one handler: made by the factory set last, else an AdHandler.
    static std::shared_ptr<AdHandlerInterface> shared();
    static void setFactory(Factory factory);
    // Forgets the handler (tests).
    static void resetForTesting();

    // Whether something is presented over the main view, as the stand-in asks it.
    virtual void setPresentingQuery(PresentingQuery query) = 0;
    virtual bool safeToShowDialog() const = 0;
    virtual void setMainView(const std::shared_ptr<platform::View>& view) = 0;
    virtual void handleResize() = 0;
    virtual void willAnimateRotation() = 0;
};
