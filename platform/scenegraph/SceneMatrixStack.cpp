/*
 * Keeps the model-view and projection stacks, each created on first use with a single identity
 * matrix, and multiplies their tops so that model-view applies before projection.
 */
#include "platform/scenegraph/SceneMatrixStack.h"

namespace platform {

SceneMatrixStack& SceneMatrixStack::modelView()
{
    static SceneMatrixStack stack;
    return stack;
}

SceneMatrixStack& SceneMatrixStack::projection()
{
    static SceneMatrixStack stack;
    return stack;
}

void SceneMatrixStack::pop()
{
    if (stack_.size() > 1)
        stack_.pop_back();
    else
        loadIdentity();
}

SceneMatrix sceneModelViewProjection()
{
    return sceneMatrixMultiply(SceneMatrixStack::projection().top(), SceneMatrixStack::modelView().top());
}

} // namespace platform
