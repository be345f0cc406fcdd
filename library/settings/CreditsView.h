#pragma once

#include <memory>

#include "platform/ui/ViewController.h"

namespace platform {
class Label;
class ScrollView;
}

// The credits page, shown in a sheet over the settings: the credits text in 12-point bold,
// scrolling. "Done" or Escape closes it; `closed` runs then.
class CreditsView : public platform::ViewController {
public:
    static constexpr float fontSize = 12;
    static constexpr const char* fontName = "Helvetica-Bold";

    explicit CreditsView(std::function<void()> closed = {});

    const std::shared_ptr<platform::ScrollView>& scrollView() const { return scroll_; }
    const std::shared_ptr<platform::Label>& textLabel() const { return text_; }
    void close();

    bool keyPressed(const platform::KeyPress& press) override;

protected:
    void loadView() override;
    void viewDidDisappear(bool animated) override;

private:
    std::function<void()> closed_;
    std::shared_ptr<platform::ScrollView> scroll_;
    std::shared_ptr<platform::Label> text_;
};
