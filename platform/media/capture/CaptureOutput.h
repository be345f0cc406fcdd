#pragma once

#include "platform/media/capture/CaptureTypes.h"

#include <memory>
#include <mutex>

namespace platform {

class CaptureConnection;
class CaptureSession;

// Something a session delivers to. Its connection exists while it belongs to a session that has
// an input of the connection's media type.
class CaptureOutput : public std::enable_shared_from_this<CaptureOutput> {
public:
    virtual ~CaptureOutput();
    virtual MediaType mediaType() const = 0;

    // nullptr when the output is in no session, the type differs, or no input of the type exists.
    std::shared_ptr<CaptureConnection> connection(MediaType type) const;
    std::shared_ptr<CaptureSession> session() const;

protected:
    CaptureOutput();

private:
    friend class CaptureSession;
    void attach(std::weak_ptr<CaptureSession> session);
    void detach();

    mutable std::mutex mutex_;
    std::weak_ptr<CaptureSession> session_;
    std::shared_ptr<CaptureConnection> connection_;
};

} // namespace platform
