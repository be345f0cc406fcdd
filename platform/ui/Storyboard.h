#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class ViewController;

// Controllers made by scene identifier: the code-built stand-in for a storyboard file. Each
// controller class registers its factory (under its storyboard's name, "Main" for the main one).
class Storyboard {
public:
    using Factory = std::function<std::shared_ptr<ViewController>()>;

    // The storyboard of that name, made empty on first use.
    static Storyboard& named(std::string_view name);

    void registerScene(std::string identifier, Factory factory);
    bool hasScene(std::string_view identifier) const;
    // A new controller for the scene, or nullptr (with a message) for an unknown identifier.
    std::shared_ptr<ViewController> instantiateViewController(std::string_view identifier) const;
    void setInitialScene(std::string identifier) { initial_ = std::move(identifier); }
    std::shared_ptr<ViewController> instantiateInitialViewController() const;

    const std::string& name() const { return name_; }

private:
    explicit Storyboard(std::string name) : name_(std::move(name)) {}

    std::string name_;
    std::string initial_;
    std::map<std::string, Factory, std::less<>> factories_;
};

} // namespace platform
