/*
 * Lays out a heading, a row of sound sources and a column of voice filters, and forwards a pressed
 * filter by its number. The filter table drives both the layout and the lookup in
 * filterButtonPressed, as each row names the outlet that holds its button. The view is built at a
 * provisional width and stretches through its autoresizing masks, while intrinsicWidth measures
 * the texts to tell how wide the popover needs to be.
 */
#include "library/choosers/AudioViewController.h"

#include <algorithm>
#include <limits>

#include "capture/sources/Source.h"
#include "capture/sources/SourceHandler.h"
#include "library/choosers/PopoverButtons.h"
#include "platform/foundation/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Storyboard.h"

namespace {

using Outlet = std::shared_ptr<platform::Button> AudioViewController::Outlets::*;
using O = AudioViewController::Outlets;

// Ties a button's outlet to the number sent for it, so the order of the rows can change without
// changing what a button means.
struct Filter {
    Outlet outlet;
    const char* title;
    int number;
};

// Top to bottom; the numbers are the source handler's voice filters.
constexpr Filter filters[] = {
    {&O::filterNoneButton, "Normal", 0},         {&O::filterHighButton, "High", 1},
    {&O::filterLowButton, "Low", 2},             {&O::filterChimpmunkButton, "Chipmunk", 3},
    {&O::filterEvilButton, "Evil", 4},           {&O::filterMonsterButton, "Monster", 5},
    {&O::filterRobotButton, "Robot", 6},
};

constexpr float labelHeight = 22, sourceRowHeight = 28;
constexpr float layoutWidth = 150;

} // namespace

void AudioViewController::registerScene() {
    platform::Storyboard::named("Main").registerScene(storyboardIdentifier,
                                                      [] { return std::make_shared<AudioViewController>(); });
}

void AudioViewController::loadView() {
    using platform::Autoresizing;
    auto view = std::make_shared<platform::View>(platform::Rect::make(0, 0, layoutWidth, height));
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    // Actions lock the controller only when pressed. Holding it strongly would form a cycle, since
    // the controller owns the buttons through its outlets.
    auto self = [weakSelf] { return std::static_pointer_cast<AudioViewController>(weakSelf.lock()); };

    outlets_.filterLabel = std::make_shared<platform::Label>(platform::Rect::make(0, 0, layoutWidth, labelHeight),
                                                             platform::localized("Voice"));
    outlets_.filterLabel->setTextAlignment(platform::TextAlignment::Center);
    outlets_.filterLabel->setFont("", 15);
    outlets_.filterLabel->setAutoresizingMask(Autoresizing::FlexibleWidth);
    view->addSubview(outlets_.filterLabel);

    const struct {
        Outlet outlet;
        const char* title;
    } sources[] = {{&O::sourceMicrophoneButton, "Mic"}, {&O::sourceMusicButton, "Music"}, {&O::sourceVideoButton, "Video"}};
    // A third of 150 is 50, which puts the sources at 0, 50 and 100.
    const float third = layoutWidth / 3;
    for (std::size_t i = 0; i < std::size(sources); ++i) {
        auto button = popoverChoiceButton(platform::localized(sources[i].title),
                                          platform::Rect::make(third * float(i), labelHeight, third, sourceRowHeight));
        // With both margins flexible as well as the width, the three buttons share a change of the
        // view's width.
        button->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleLeftMargin |
                                    Autoresizing::FlexibleRightMargin);
        button->addAction(
            [self](platform::Control& sender) {
                if (auto controller = self()) controller->sourceButtonPressed(static_cast<const platform::Button&>(sender));
            },
            platform::ControlEvent::TouchUpInside);
        view->addSubview(button);
        outlets_.*sources[i].outlet = button;
    }

    const float top = labelHeight + sourceRowHeight;
    // The heading and source row take 50 of the 197 points, leaving 147 for seven filters, or 21
    // each. "Low", at index 2, starts at 92.
    const float row = (height - top) / float(std::size(filters));
    for (std::size_t i = 0; i < std::size(filters); ++i) {
        auto button = popoverChoiceButton(platform::localized(filters[i].title),
                                          platform::Rect::make(0, top + row * float(i), layoutWidth, row));
        button->setAutoresizingMask(Autoresizing::FlexibleWidth);
        button->addAction(
            [self](platform::Control& sender) {
                if (auto controller = self()) controller->filterButtonPressed(static_cast<const platform::Button&>(sender));
            },
            platform::ControlEvent::TouchUpInside);
        view->addSubview(button);
        outlets_.*filters[i].outlet = button;
        // Only filter buttons join this list, so the source row has no say in intrinsicWidth.
        outlets_.buttons.push_back(button);
    }
    setView(view);
}

void AudioViewController::viewDidLoad() {
    auto source = SourceHandler::currentMainSource();
    // Having no main source at all also disables the video button.
    outlets_.sourceVideoButton->setEnabled(source && source->isVideo());
}

void AudioViewController::filterButtonPressed(const platform::Button& sender) {
    for (const Filter& filter : filters) {
        if ((outlets_.*filter.outlet).get() != &sender) continue;
        // "Robot" sends 6. If the receiver has gone, the press is dropped, because the controller
        // holds it only weakly.
        if (auto receiver = mainViewController()) receiver->audioFilterOptionChosen(filter.number, sender);
        return;
    }
}

float AudioViewController::intrinsicContentWidth(const platform::View& view) const {
    // Measuring without a limit gives the width the text wants, independent of the frame it has
    // now.
    const float unbounded = std::numeric_limits<float>::max();
    return view.sizeThatFits({unbounded, unbounded}).width;
}

float AudioViewController::intrinsicWidth() const {
    // Before loadView has run there is no label and the list is empty, so the result is 0; calling
    // this doesn't load the view.
    float widest = outlets_.filterLabel ? intrinsicContentWidth(*outlets_.filterLabel) : 0;
    for (const auto& button : outlets_.buttons) widest = std::max(widest, intrinsicContentWidth(*button));
    return widest;
}
