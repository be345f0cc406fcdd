#pragma once

#include "platform/media/capture/CaptureDataOutput.h"

namespace platform {

// Microphone sound for a delegate; every block is delivered, in order.
class CaptureAudioDataOutput : public CaptureDataOutput {
public:
    MediaType mediaType() const override { return MediaType::Audio; }

protected:
    bool discardsLateBuffers() const override { return false; }
};

} // namespace platform
