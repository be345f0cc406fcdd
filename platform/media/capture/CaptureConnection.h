#pragma once

#include "platform/media/capture/CaptureTypes.h"

namespace platform {

class CaptureOutput;

// The path from a session's input to one output; deliveries name it so a receiver of several
// outputs can tell them apart by identity.
class CaptureConnection {
public:
    CaptureConnection(MediaType type, const CaptureOutput* output) : type_(type), output_(output) {}
    MediaType mediaType() const { return type_; }
    const CaptureOutput* output() const { return output_; }

private:
    MediaType type_;
    const CaptureOutput* output_;
};

} // namespace platform
