/*
 * Loads a whole bundle sound into memory and replays it through a platform player made on first
 * need. The PCM data is filled once in load and only read afterwards; the mutex guards the player,
 * and the play counters are atomic so that they can be read without it.
 */
#include "capture/audio/ShortSoundPlayer.h"

#include <atomic>
#include <vector>

#include "capture/audio/WaveFile.h"
#include "platform/media/BundleResources.h"
#include "platform/media/av/AudioPlayer.h"
#include "platform/media/av/PcmBuffer.h"

namespace {

std::atomic<int> allPlays{0};

// Longer than any interface sound should be; a file that claims more is not read.
constexpr std::uint64_t kMaxFrames = 10 * 48000;

} // namespace

struct ShortSoundPlayer::Sound {
    platform::PcmBuffer pcm;
};

std::shared_ptr<ShortSoundPlayer> ShortSoundPlayer::load(std::string_view name, std::string_view type,
                                                         std::string* error) {
    const std::string file = std::string(name) + "." + std::string(type);
    const auto path = platform::BundleResources::pathFor(file);
    auto fail = [&](const std::string& why) -> std::shared_ptr<ShortSoundPlayer> {
        if (error) *error = "ShortSoundPlayer: " + why + " " + file;
        return nullptr;
    };
    if (path.empty()) return fail("no resource named");
    WaveFormatDescription description;
    WaveFilePtr wave = wave_open(path.c_str(), description);
    if (!wave) return fail("cannot read");
    // frames counts samples over all channels, so the limit grows with them: 960000 for stereo. It
    // is checked before the header's claim decides the size of the allocation.
    if (description.channels <= 0 || description.rate <= 0 || description.frames > kMaxFrames * description.channels)
        return fail("unusable sound in");

    auto sound = std::make_shared<Sound>();
    sound->pcm.sampleRate = static_cast<int>(description.rate);
    sound->pcm.channels = description.channels;
    sound->pcm.samples.resize(description.frames);
    // Trims the buffer to what was really read, so a truncated file plays without a zero-filled
    // tail.
    sound->pcm.samples.resize(wave_read(*wave, sound->pcm.samples.data(), sound->pcm.samples.size()));
    if (sound->pcm.samples.empty()) return fail("no samples in");
    // The constructor is private, which rules out make_shared here.
    return std::shared_ptr<ShortSoundPlayer>(new ShortSoundPlayer(std::move(sound)));
}

ShortSoundPlayer::ShortSoundPlayer(std::shared_ptr<Sound> sound) : sound_(std::move(sound)) {}

// Defined here because unique_ptr needs the complete AudioPlayer, which the header only declares.
ShortSoundPlayer::~ShortSoundPlayer() = default;

void ShortSoundPlayer::prepareToPlay() {
    std::lock_guard lock(mutex_);
    if (!player_) player_ = std::make_unique<platform::AudioPlayer>();
}

void ShortSoundPlayer::play() {
    // Takes and releases the mutex itself, so it has to run before the lock below; std::mutex is
    // not recursive.
    prepareToPlay();
    std::lock_guard lock(mutex_);
    player_->stop();
    player_->playSamples(sound_->pcm);
    ++plays_;
    ++allPlays;
}

double ShortSoundPlayer::duration() const { return sound_->pcm.duration(); }

int ShortSoundPlayer::frameCount() const { return static_cast<int>(sound_->pcm.frameCount()); }

int ShortSoundPlayer::totalPlayCount() { return allPlays; }
