#pragma once

#include <functional>
#include <memory>

namespace platform {
class View;
}
class HelpViewHost;

// The help overlay over the GL view, with its tutorial.
class HelpViewInterface {
public:
    using Factory = std::function<std::shared_ptr<HelpViewInterface>()>;
    virtual ~HelpViewInterface() = default;

    // The factory set last, else a HelpView.
    static std::shared_ptr<HelpViewInterface> make();
    static void setFactory(Factory factory);

    virtual std::shared_ptr<platform::View> view() = 0;
    // Once, after the view has its frame: the host gives captions and button places.
    virtual void initSubviews(const std::shared_ptr<HelpViewHost>& host) = 0;
    virtual void stopTutorial() = 0;
    // The tutorial over the contracted bars (the main bar's buttons), or over the expanded ones,
    // starting after a pause.
    virtual void setTimerForContractedTutorial() = 0;
    virtual void setTimerForExpandedTutorial() = 0;
    // The bars moved under a shown step: the arrows follow them.
    virtual void rotateDevice() = 0;
};
