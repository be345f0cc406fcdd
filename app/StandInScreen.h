#pragma once

#include <functional>
#include <string>

#include "platform/ui/ViewController.h"

namespace platform {
class Button;
}

// A full-screen stand-in for a screen that is not built yet: its name, a line about it and a
// "Done" button (Escape does the same) that closes it and then runs the closing action.
class StandInScreen : public platform::ViewController {
public:
    StandInScreen(std::string name, std::string message, std::function<void()> closed);

    // What the Done button does.
    void done();
    const std::shared_ptr<platform::Button>& doneButton() const { return doneButton_; }
    bool keyPressed(const platform::KeyPress& press) override;

protected:
    void loadView() override;

private:
    std::string message_;
    std::function<void()> closed_;
    std::shared_ptr<platform::Button> doneButton_;
    bool closing_ = false;
};
