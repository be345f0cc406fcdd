#pragma once

#include "platform/gl/GLContext.h"

// Lets other threads (the render and capture queues) take the GL lock that a fixture holds on the
// test thread, for as long as it lives; the lock is taken back as deep as it was.
class ReleasedGLLock {
public:
    explicit ReleasedGLLock(platform::GLContext& context) : context_(context), depth_(context.lockDepth()) {
        for (int i = 0; i < depth_; ++i) context_.unlock();
    }
    ~ReleasedGLLock() {
        for (int i = 0; i < depth_; ++i) context_.lock();
    }
    ReleasedGLLock(const ReleasedGLLock&) = delete;
    ReleasedGLLock& operator=(const ReleasedGLLock&) = delete;

private:
    platform::GLContext& context_;
    int depth_;
};
