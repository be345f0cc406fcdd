// The music of a recording: played aloud from "musicPosition" and read as PCM in step with the
// player, one recorded frame at a time; the end of the music ends the recording.
#include "capture/writers/KZVideoWriter.h"

#include <algorithm>
#include <cmath>

#include "capture/sources/SourceHandler.h"
#include "platform/foundation/Localization.h"
#include "platform/media/av/AssetReader.h"
#include "platform/media/av/AssetWriter.h"
#include "platform/media/av/PcmConverter.h"
#include "platform/media/capture/SampleBuffer.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/SerialQueue.h"

namespace {

// A decoded music packet is shorter than a frame at 30 Hz (1024 samples are 23 ms), so one buffer
// per frame would let the written music fall behind the played music; every due buffer is taken.
constexpr int kMaxMusicBuffersPerFrame = 32;

// The music from `position` on as PCM of `channels` channels; nullptr with `error` unless the file has
// exactly one sound track that can be read.
std::shared_ptr<platform::AssetReader> openMusicReader(const std::string& url, double position, int channels,
                                                       std::string& error) {
    std::shared_ptr<platform::AssetReader> reader = platform::AssetReader::open(url, error);
    if (!reader) return nullptr;
    if (reader->audioTrackCount() != 1) {
        error = "KZVideoWriter: the music has " + std::to_string(reader->audioTrackCount()) + " sound tracks";
        return nullptr;
    }
    reader->setTimeRange({position, reader->duration()});
    if (!reader->addAudioOutput(channels) || !reader->startReading()) {
        error = reader->error();
        return nullptr;
    }
    return reader;
}

} // namespace

void KZVideoWriter::startMusic() {
    dropMusic();
    auto handler = SourceHandler::theHandler();
    const std::string url = handler->musicURL().string();
    const double position = std::max(0.0, handler->musicPosition().seconds());
    const int channels = audioFilter_ != 0 ? 1 : 2;
    const std::uint64_t serial = recordingSerial_;
    const platform::AudioPlayer::Output output = musicOutput_;
    std::weak_ptr<KZVideoWriter> weakSelf = weak_from_this();
    handler->startStopQueue().async([weakSelf, url, position, channels, serial, output] {
        std::string error;
        std::shared_ptr<platform::AssetReader> reader = openMusicReader(url, position, channels, error);
        std::shared_ptr<platform::AudioPlayer> player;
        if (reader) player = platform::AudioPlayer::open(url, error, output);
        auto self = weakSelf.lock();
        if (!self) return;
        if (!player) {
            self->musicFailed(serial, url, error);
            return;
        }
        player->play();
        player->seek(position, [weakSelf, player, reader, serial] {
            if (auto self = weakSelf.lock()) self->musicReady(serial, player, reader);
        });
    });
}

void KZVideoWriter::musicReady(std::uint64_t serial, std::shared_ptr<platform::AudioPlayer> player,
                               std::shared_ptr<platform::AssetReader> reader) {
    Lock lock(lock_);
    // A recording stopped or aborted meanwhile has no use for the music any more.
    if (serial != recordingSerial_ || state_ != stateIdle || !assetWriter_) {
        player->pause();
        return;
    }
    musicPlayer_ = std::move(player);
    musicReader_ = std::move(reader);
    state_ = stateStarting;
}

void KZVideoWriter::musicFailed(std::uint64_t serial, const std::string& url, const std::string& why) {
    {
        Lock lock(lock_);
        if (serial != recordingSerial_ || state_ != stateIdle || !assetWriter_) return;
    }
    // Nothing would ever be written while the screen shows a recording: end it now, saying which
    // file it was, since the user chose it among many.
    const std::string name = std::filesystem::path(url).filename().string();
    failRecording("Error when recording video.",
                  {why.empty() ? "KZVideoWriter: the music cannot be read" : why, 0,
                   platform::localized("The music file cannot be used:") + " " + name});
}

void KZVideoWriter::processMusic() {
    std::vector<std::shared_ptr<platform::SampleBuffer>> due;
    bool ended = false;
    {
        Lock lock(lock_);
        if (pauseClock_.paused() || !musicPlayer_) return;
        if (musicPlayer_->rate() == 0) musicPlayer_->play();
        for (int taken = 0; taken < kMaxMusicBuffersPerFrame; ++taken) {
            if (musicReader_ && !musicBuffer_) {
                if (musicReader_->status() == platform::AssetReader::Status::Reading)
                    musicBuffer_ = musicReader_->copyNextAudioBuffer();
                if (!musicBuffer_ && musicReader_->status() != platform::AssetReader::Status::Reading) {
                    ended = !musicEndAnnounced_;
                    musicEndAnnounced_ = true;
                    break;
                }
            }
            if (!musicBuffer_ || musicBuffer_->presentationTime > musicPlayer_->currentTime()) break;
            const auto time = platform::MediaTime::make(
                std::llround(musicBuffer_->presentationTime * musicBuffer_->sampleRate), musicBuffer_->sampleRate);
            due.push_back(platform::SampleBuffer::audio(std::move(musicBuffer_->samples), musicBuffer_->channels,
                                                        musicBuffer_->sampleRate, time));
            musicBuffer_.reset();
        }
    }
    for (const auto& buffer : due) processAudioSampleBuffer(buffer);
    if (ended) {
        std::weak_ptr<KZVideoWriter> weakSelf = weak_from_this();
        platform::dispatchAsyncMain([weakSelf] {
            if (auto self = weakSelf.lock()) self->stopRecording();
        });
    }
}

void KZVideoWriter::stopMusic() {
    Lock lock(lock_);
    if (musicPlayer_) musicPlayer_->pause();
}

void KZVideoWriter::dropMusic() {
    Lock lock(lock_);
    if (musicPlayer_) musicPlayer_->pause();
    musicPlayer_.reset();
    musicReader_.reset();
    musicBuffer_.reset();
}
