/*
 * Ties an output to the session it belongs to. The session is held weakly, so an output doesn't
 * keep it alive, and attach() and detach() change session and connection together under the mutex.
 */
#include "platform/media/capture/CaptureOutput.h"

#include "platform/media/capture/CaptureConnection.h"
#include "platform/media/capture/CaptureSession.h"

namespace platform {

CaptureOutput::CaptureOutput() = default;
CaptureOutput::~CaptureOutput() = default;

std::shared_ptr<CaptureConnection> CaptureOutput::connection(MediaType type) const
{
    std::shared_ptr<CaptureSession> owner;
    std::shared_ptr<CaptureConnection> connection;
    {
        std::lock_guard lock(mutex_);
        owner = session_.lock();
        connection = connection_;
    }
    // hasInput() is called after the mutex is released, so session code never runs under it; the
    // local `owner` keeps the session alive for the call.
    if (!owner || !connection || connection->mediaType() != type || !owner->hasInput(type))
        return nullptr;
    return connection;
}

std::shared_ptr<CaptureSession> CaptureOutput::session() const
{
    std::lock_guard lock(mutex_);
    return session_.lock();
}

void CaptureOutput::attach(std::weak_ptr<CaptureSession> session)
{
    std::lock_guard lock(mutex_);
    session_ = std::move(session);
    // A fresh connection per membership, so a delivery from an earlier session never matches.
    connection_ = std::make_shared<CaptureConnection>(mediaType(), this);
}

void CaptureOutput::detach()
{
    std::lock_guard lock(mutex_);
    session_.reset();
    connection_.reset();
}

} // namespace platform
