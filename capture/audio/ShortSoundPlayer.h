#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace platform {
class AudioPlayer;
}

// A short bundle sound (the shutter click, the self-timer beep) read once from an AIFF or WAVE
// file and played from its start whenever asked, cutting off a play still under way.
class ShortSoundPlayer {
public:
    // Reads the bundle resource "<name>.<type>"; nullptr with `error` when it cannot be read.
    static std::shared_ptr<ShortSoundPlayer> load(std::string_view name, std::string_view type,
                                                  std::string* error = nullptr);
    ~ShortSoundPlayer();

    // Makes the output ready so that the first play starts at once.
    void prepareToPlay();
    // Stops, rewinds and plays.
    void play();

    double duration() const;
    int frameCount() const;
    // Plays started by this player.
    int playCount() const { return plays_; }
    // Plays started by every player of the process, for tests.
    static int totalPlayCount();

private:
    struct Sound;
    explicit ShortSoundPlayer(std::shared_ptr<Sound> sound);

    std::shared_ptr<Sound> sound_;
    std::mutex mutex_;
    std::unique_ptr<platform::AudioPlayer> player_;
    std::atomic<int> plays_{0};
};
