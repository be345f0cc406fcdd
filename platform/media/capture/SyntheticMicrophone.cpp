/*
 * Opens the microphone's stream through the SyntheticCamera that also serves the synthetic
 * cameras, and computes the tone from the frequency and sample index alone, so a block needs no
 * phase carried over from the one before.
 */
#include "platform/media/capture/SyntheticMicrophone.h"

#include "platform/media/capture/SyntheticCamera.h"

#include <cmath>
#include <numbers>

namespace platform {

std::unique_ptr<CaptureDeviceStream> SyntheticMicrophone::openStream(const CaptureStreamRequest& request,
                                                                     std::shared_ptr<CaptureStreamSink> sink,
                                                                     CaptureError* error)
{
    auto camera = camera_.lock();
    if (!camera) {
        if (error)
            *error = {CaptureError::DeviceNotAvailable, "SyntheticMicrophone: the microphone is gone"};
        return nullptr;
    }
    return camera->openStream(*this, request, std::move(sink));
}

std::int16_t SyntheticMicrophone::toneSample(double frequency, std::int64_t n)
{
    // A quarter of full scale leaves head-room for effects that amplify.
    const double phase = 2 * std::numbers::pi * frequency * double(n) / SyntheticCamera::kSampleRate;
    // The sine stays within -1 to 1, so the result fits 16 bits. A frequency of a quarter of the
    // sample rate gives pi / 2 at n = 1, hence the peak, 8191.
    return std::int16_t(std::lround(8191.0 * std::sin(phase)));
}

} // namespace platform
