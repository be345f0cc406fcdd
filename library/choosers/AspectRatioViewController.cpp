/*
 * Builds a column of buttons from one table and turns a press back into the choice it stands for.
 * loadView creates a button per table row and stores it in the row's outlet; buttonPressed walks
 * the same table to find which outlet holds the sender. A new choice therefore needs a table row
 * and an outlet, and the rows share the fixed height between them.
 */
#include "library/choosers/AspectRatioViewController.h"

#include "capture/sources/Source.h"
#include "capture/sources/SourceHandler.h"
#include "engine/render/MainViewControllerInterface.h"
#include "library/choosers/PopoverButtons.h"
#include "platform/foundation/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Storyboard.h"

namespace {

using Outlet = std::shared_ptr<platform::Button> AspectRatioViewController::Outlets::*;
using O = AspectRatioViewController::Outlets;

// The outlet is a pointer to member, so one row serves both to store the button and to recognise
// it later.
struct Choice {
    Outlet outlet;
    const char* title;
    int aspect; // the aspect-ratio setting, or -1 for fill and fit
    // Read only when aspect is negative.
    bool fill;
};

// Top to bottom, with the texts the settings form shows for the same choices.
constexpr Choice choices[] = {
    {&O::matchScreenButton, "Match screen", 0, false}, {&O::originalButton, "Match source", 1, false},
    {&O::oneOneButton, "Square", 2, false},            {&O::fourThreeButton, "4:3", 3, false},
    {&O::sixteenNineButton, "16:9", 4, false},         {&O::fourSixButton, "4x6", 5, false},
    {&O::fiveSevenButton, "5x7", 6, false},            {&O::eightTenButton, "8x10", 7, false},
    {&O::fillViewButton, "Fill view", -1, true},       {&O::fitInViewButton, "Fit in view", -1, false},
};

} // namespace

void AspectRatioViewController::registerScene() {
    platform::Storyboard::named("Main").registerScene(storyboardIdentifier,
                                                      [] { return std::make_shared<AspectRatioViewController>(); });
}

bool AspectRatioViewController::fillAndFitAllowed() {
    if (MainViewControllerInterface::current()->aspectRatioSetting() == 1) return false;
    auto source = SourceHandler::currentMainSource();
    return source && !source->isCamera();
}

void AspectRatioViewController::loadView() {
    auto view = std::make_shared<platform::View>(platform::Rect::make(0, 0, width, height));
    // Ten rows in a height of 246 give 24.6 each, so "Fill view", at index 8, starts at 196.8.
    const float row = height / float(std::size(choices));
    // The controller owns the buttons and they own their actions, so a strong capture would keep
    // the controller alive for good.
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    for (std::size_t i = 0; i < std::size(choices); ++i) {
        auto button = popoverChoiceButton(platform::localized(choices[i].title),
                                          platform::Rect::make(0, row * float(i), width, row));
        button->addAction(
            [weakSelf](platform::Control& sender) {
                if (auto self = std::static_pointer_cast<AspectRatioViewController>(weakSelf.lock()))
                    self->buttonPressed(static_cast<const platform::Button&>(sender));
            },
            platform::ControlEvent::TouchUpInside);
        view->addSubview(button);
        outlets_.*choices[i].outlet = button;
    }
    setView(view);
}

void AspectRatioViewController::viewDidLoad() {
    const bool allowed = fillAndFitAllowed();
    // The outlets are used unchecked, which relies on loadView having filled them.
    for (const auto& button : {outlets_.fillViewButton, outlets_.fitInViewButton}) {
        button->setEnabled(allowed);
        button->setAlpha(allowed ? 1 : disabledAlpha);
    }
}

void AspectRatioViewController::buttonPressed(const platform::Button& sender) {
    for (const Choice& choice : choices) {
        // Buttons are matched by address, so translated titles don't matter.
        if ((outlets_.*choice.outlet).get() != &sender) continue;
        auto receiver = mainViewController();
        if (!receiver) return;
        // "4:3" calls aspectRatioChosen(3), while "Fit in view", with -1, calls
        // fillViewChosen(false).
        if (choice.aspect >= 0) receiver->aspectRatioChosen(choice.aspect);
        else receiver->fillViewChosen(choice.fill);
        return;
    }
}
