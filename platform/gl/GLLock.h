#pragma once

#include "platform/gl/GLContext.h"

namespace platform {

// Holds the GL lock for a scope: `platform::GLLock lock(*context);`.
class GLLock {
public:
    explicit GLLock(GLContext& context) : context_(context) { context_.lock(); }
    ~GLLock() { context_.unlock(); }
    GLLock(const GLLock&) = delete;
    GLLock& operator=(const GLLock&) = delete;

private:
    GLContext& context_;
};

} // namespace platform
