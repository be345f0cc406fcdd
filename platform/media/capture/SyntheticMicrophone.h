#pragma once

#include "platform/media/capture/CaptureDevice.h"

namespace platform {

class SyntheticCamera;

// The synthetic backend's microphone: a sine at the configured frequency, mono, signed 16-bit,
// 44100 Hz, in blocks of the configured length.
class SyntheticMicrophone final : public CaptureDevice {
public:
    explicit SyntheticMicrophone(std::weak_ptr<SyntheticCamera> camera) : camera_(std::move(camera)) {}

    std::string uniqueID() const override { return "synthetic:microphone"; }
    std::string localizedName() const override { return "Synthetic Microphone"; }
    MediaType mediaType() const override { return MediaType::Audio; }
    PixelSize stillImageSize() const override { return {}; }
    std::vector<PixelFormat> stillPixelFormats() const override { return {}; }
    std::unique_ptr<CaptureDeviceStream> openStream(const CaptureStreamRequest& request,
                                                    std::shared_ptr<CaptureStreamSink> sink,
                                                    CaptureError* error) override;

    // Sample n of the tone (n counts from the stream's start).
    static std::int16_t toneSample(double frequency, std::int64_t n);

private:
    std::weak_ptr<SyntheticCamera> camera_;
};

} // namespace platform
