/*
 * Locks a view's GL context for the length of a scope, keeping its own shared pointer so that the
 * very context it locked stays alive and is the one unlocked, even if the view goes away or
 * changes context meanwhile.
 */
#include "engine/render/ViewGLLock.h"

#include "engine/render/EAGLView.h"
#include "platform/gl/GLContext.h"

ViewGLLock::ViewGLLock(const EAGLView* view) : context_(view ? view->context() : nullptr) {
    if (context_) context_->lock();
}

ViewGLLock::~ViewGLLock() {
    if (context_) context_->unlock();
}
