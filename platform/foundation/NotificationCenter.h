#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

struct Notification {
    std::string name;
    const void* sender = nullptr;
};

class NotificationCenter;

// Keeps one observation alive; destroying or resetting it removes the observation. Safe to
// destroy after the centre is gone.
class ObserverToken {
public:
    ObserverToken() = default;
    ObserverToken(ObserverToken&& other) noexcept;
    ObserverToken& operator=(ObserverToken&& other) noexcept;
    ObserverToken(const ObserverToken&) = delete;
    ObserverToken& operator=(const ObserverToken&) = delete;
    ~ObserverToken();

    void reset();
    bool isActive() const { return id_ != 0; }

private:
    friend class NotificationCenter;
    struct Registry;
    ObserverToken(std::weak_ptr<Registry> registry, std::uint64_t id);
    std::weak_ptr<Registry> registry_;
    std::uint64_t id_ = 0;
};

// In-process named notifications. Posting runs the matching observers synchronously on the posting
// thread, in the order they were added. An observer may add or remove observations (its own too)
// while it is being run; an observation removed during a post is not called afterwards. Removal
// from another thread does not wait for a call already running there.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    static NotificationCenter& defaultCenter();

    void post(std::string_view name, const void* sender = nullptr);

    // A null `sender` observes the name from any sender; otherwise only posts naming that sender.
    // `observer` is only an identity for removeObserver.
    void addObserver(const void* observer, std::string name, Handler handler, const void* sender = nullptr);
    void removeObserver(const void* observer);
    void removeObserver(const void* observer, std::string_view name);

    // The same, owned by the returned token.
    [[nodiscard]] ObserverToken observe(std::string name, Handler handler, const void* sender = nullptr);

    std::size_t observationCount() const;

private:
    std::shared_ptr<ObserverToken::Registry> registry_;
};

} // namespace platform
