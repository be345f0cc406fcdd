#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"

namespace platform {

class Button;

enum class AlertActionStyle { Default, Cancel, Destructive };

struct AlertAction {
    std::string title;
    AlertActionStyle style = AlertActionStyle::Default;
    std::function<void()> handler;
};

// A message box presented over the screen: a title, a message and a row of buttons (a column when
// there are more than two). A chosen button dismisses the alert, then runs its handler.
class AlertController : public ViewController {
public:
    static constexpr float boxWidth = 270;
    static constexpr float buttonHeight = 44;

    AlertController(std::string title, std::string message);
    // A message with one "OK" button that only closes it (a failure the user is told of).
    static std::shared_ptr<AlertController> withOK(std::string title, std::string message);
    // A cancelling button, then the others; `chosen` hears which was pressed: -1 the cancelling
    // one, else the index into `others`.
    static std::shared_ptr<AlertController> withChoices(std::string title, std::string message, std::string cancel,
                                                        const std::vector<std::string>& others,
                                                        std::function<void(int)> chosen);

    const std::string& message() const { return message_; }
    void addAction(AlertAction action);
    const std::vector<AlertAction>& actions() const { return actions_; }
    // What a tap on the action's button does; only the first choice counts.
    void chooseAction(std::size_t index);
    // The button of an action once the view is made (nullptr before or out of range).
    std::shared_ptr<Button> buttonForAction(std::size_t index) const;
    // Escape chooses the cancelling action (or the only action), Return the only or the default
    // one that is not the cancelling one when there is just one such.
    bool keyPressed(const KeyPress& press) override;

protected:
    void loadView() override;

private:
    std::string message_;
    std::vector<AlertAction> actions_;
    std::vector<std::shared_ptr<Button>> buttons_;
    bool chosen_ = false;
};

} // namespace platform
