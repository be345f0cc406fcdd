#pragma once

#include <functional>
#include <memory>

namespace platform {
class View;
}
class ZizivEzereViewController;

// The help overlay over the GL view, with its tutorial.
class HelpViewInterface {
public:
    using Factory = std::function<std::shared_ptr<HelpViewInterface>()>;
    virtual ~HelpViewInterface() = default;

    // The factory set last, else a stand-in without a tutorial.
    static std::shared_ptr<HelpViewInterface> make();
    static void setFactory(Factory factory);

    virtual std::shared_ptr<platform::View> view() = 0;
    virtual void initSubviews(ZizivEzereViewController& controller) = 0;
    virtual void stopTutorial() = 0;
    // The tutorial over the contracted bars (the main bar's buttons), or over the expanded ones,
    // starting after a pause.
    virtual void setTimerForContractedTutorial() {}
    virtual void setTimerForExpandedTutorial() {}
};
