/*
 * Keeps one table of storyboards for the whole process, each mapping scene identifiers to
 * factories. A scene has to be registered before it is asked for; the initial scene goes through
 * the same lookup as the others.
 */
#include "platform/ui/Storyboard.h"

#include <cstdio>

#include "platform/ui/ViewController.h"

namespace platform {

Storyboard& Storyboard::named(std::string_view name) {
    static std::map<std::string, std::unique_ptr<Storyboard>, std::less<>> storyboards;
    auto found = storyboards.find(name);
    // The storyboards are held by pointer and are not erased, so returned references stay valid as
    // the table grows. The private constructor rules out std::make_unique.
    if (found == storyboards.end())
        found = storyboards.emplace(std::string(name), std::unique_ptr<Storyboard>(new Storyboard(std::string(name)))).first;
    return *found->second;
}

// Registering an identifier again replaces its factory.
void Storyboard::registerScene(std::string identifier, Factory factory) {
    factories_[std::move(identifier)] = std::move(factory);
}

bool Storyboard::hasScene(std::string_view identifier) const { return factories_.find(identifier) != factories_.end(); }

std::shared_ptr<ViewController> Storyboard::instantiateViewController(std::string_view identifier) const {
    auto found = factories_.find(identifier);
    // Calling an empty std::function would throw, so it counts as unknown.
    if (found == factories_.end() || !found->second) {
        // A string_view need not end in a null character, so its length is passed too.
        std::fprintf(stderr, "Storyboard: \"%s\" has no scene \"%.*s\"\n", name_.c_str(), int(identifier.size()),
                     identifier.data());
        return nullptr;
    }
    return found->second();
}

std::shared_ptr<ViewController> Storyboard::instantiateInitialViewController() const {
    if (initial_.empty()) {
        std::fprintf(stderr, "Storyboard: \"%s\" has no initial scene\n", name_.c_str());
        return nullptr;
    }
    return instantiateViewController(initial_);
}

} // namespace platform
