#pragma once

#include <array>
#include <memory>

#include "app/HelpViewInterface.h"
#include "platform/ui/View.h"

namespace platform {
class ImageView;
class Label;
class Timer;
}
class HelpViewHost;

// The tutorial over the GL view: on a darkened screen an arrow and a caption point at the bars'
// buttons one after another. With the bars contracted one arrow steps through the main bar's
// five buttons; with them expanded one arrow steps through the footer's and a second through the
// header's nine, which scrolls to show each. The first step comes 3 s after the start, then one
// every 1.5 s until it is stopped; a touch on the overlay stops it. Main thread.
class HelpView : public platform::View, public HelpViewInterface {
public:
    static constexpr double firstStepDelay = 3;
    static constexpr double stepInterval = 1.5;
    static constexpr double fadeInDuration = 0.5;
    static constexpr double darkenDuration = 0.3;
    static constexpr float darkness = 0.75f;
    static constexpr float dimmedFlashPanel = 0.25f;
    static constexpr int firstMainBarStep = 1, lastMainBarStep = 5;
    static constexpr int firstFooterStep = 6, lastFooterStep = 10;
    static constexpr int firstHeaderStep = 11, lastHeaderStep = 19;
    // Header steps beyond this one have no footer step beside them.
    static constexpr int lastPairedHeaderStep = 15;

    HelpView();

    // HelpViewInterface
    std::shared_ptr<platform::View> view() override { return shared_from_this(); }
    void initSubviews(const std::shared_ptr<HelpViewHost>& host) override;
    void stopTutorial() override;
    void setTimerForContractedTutorial() override;
    void setTimerForExpandedTutorial() override;
    void rotateDevice() override;

    void startUpdate(double seconds);
    void startTwoUpdate(double seconds);
    // One step of the contracted or of the expanded tutorial.
    void updateView();
    void updateTwoView();
    void nextTag();
    // Points `arrow` and `label` at the step's button; `leftLabel` aligns a landscape caption left.
    void moveArrow(int step, platform::ImageView& arrow, platform::Label& label, bool leftLabel);

    void touchesBegan(const std::vector<platform::Touch>& touches, const platform::UIEvent& event) override;
    // The touch that stopped the tutorial goes no further.
    void touchesMoved(const std::vector<platform::Touch>&, const platform::UIEvent&) override {}
    void touchesEnded(const std::vector<platform::Touch>&, const platform::UIEvent&) override {}
    void touchesCancelled(const std::vector<platform::Touch>&, const platform::UIEvent&) override {}

    bool isRunning() const { return timer_ != nullptr; }
    int curTag() const { return curTag_; }
    int topCurTag() const { return topCurTag_; }
    bool tutorialFlag() const { return tutorialFlag_; }
    const std::shared_ptr<platform::ImageView>& arrowView() const { return arrowView_; }
    const std::shared_ptr<platform::ImageView>& arrowView1() const { return arrowView1_; }
    const std::shared_ptr<platform::Label>& labelText() const { return labelText_; }
    const std::shared_ptr<platform::Label>& labelText1() const { return labelText1_; }

private:
    std::array<std::shared_ptr<platform::View>, 4> parts() const;
    void schedule(double seconds, void (HelpView::*step)());
    void fadeIn(platform::View& arrow, platform::View& label);
    void darken(const std::shared_ptr<platform::View>& flashPanel);
    static int following(int step, int first, int last);
    static int preceding(int step, int first, int last);

    std::shared_ptr<platform::Timer> timer_;
    int curTag_ = firstMainBarStep;
    int topCurTag_ = firstHeaderStep;
    bool tutorialFlag_ = false;
    bool expanded_ = false;
    // The panel this tutorial dimmed, to be brought back when it stops.
    std::weak_ptr<platform::View> dimmedPanel_;
    std::weak_ptr<HelpViewHost> host_;
    std::shared_ptr<platform::ImageView> arrowView_, arrowView1_;
    std::shared_ptr<platform::Label> labelText_, labelText1_;
};
