#pragma once

#include <memory>
#include <string>

#include "platform/foundation/Geometry.h"

namespace platform {
class View;
}

// What the help overlay asks of the main view controller: the captions and places of the bars'
// buttons by help step (1 to 5 the main bar, 6 to 10 the footer, 11 to 19 the header).
class HelpViewHost {
public:
    virtual ~HelpViewHost() = default;

    virtual std::string getHelpText(int step) const = 0;
    // The step's button in the help overlay's coordinates; an empty rectangle when there is none.
    virtual platform::Rect getButtonRect(int step) const = 0;
    // Brings the header's button of the step into sight.
    virtual void scrollTopBar(int step) = 0;
    // 1 and 2 portrait, 3 and 4 landscape.
    virtual int statusBarOrientation() const = 0;
    // Dimmed while the expanded bars' tutorial shows; may be missing.
    virtual std::shared_ptr<platform::View> flashAndCamView() const = 0;
};
