#pragma once

#include <vector>

#include "platform/scenegraph/SceneMatrix.h"

namespace platform {

// A stack of matrices whose top is the current one. The framework keeps two, model-view and
// projection, shared by every director: scenes are only ever visited one at a time under the GL
// lock. Popping the last matrix leaves the identity, so an unbalanced pop cannot empty the stack.
class SceneMatrixStack {
public:
    static SceneMatrixStack& modelView();
    static SceneMatrixStack& projection();

    SceneMatrixStack() : stack_{sceneMatrixIdentity()} {}

    void push() { stack_.push_back(stack_.back()); }
    void pop();
    void loadIdentity() { stack_.back() = sceneMatrixIdentity(); }
    void load(const SceneMatrix& m) { stack_.back() = m; }
    // top := top × m, so m applies to what is drawn before the matrices already on the stack.
    void multiply(const SceneMatrix& m) { stack_.back() = sceneMatrixMultiply(stack_.back(), m); }
    const SceneMatrix& top() const { return stack_.back(); }
    std::size_t depth() const { return stack_.size(); }

private:
    std::vector<SceneMatrix> stack_;
};

// projection × model-view: what the framework's programs take as "u_MVPMatrix".
SceneMatrix sceneModelViewProjection();

} // namespace platform
