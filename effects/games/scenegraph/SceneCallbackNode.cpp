/*
 * Gives this node's turn in the scene visit to a callback on the current effect, then restores
 * what the scene expects of GL; without an effect or callback it draws nothing.
 */
#include "effects/games/scenegraph/SceneCallbackNode.h"

#include <GLES2/gl2.h>

#include "effects/games/scenegraph/SceneGraphEffect.h"
#include "platform/scenegraph/SceneGLState.h"
#include "platform/scenegraph/SceneShaderProgram.h"

void SceneCallbackNode::draw()
{
    SceneGraphEffect* effect = SceneGraphEffect::currentEffect();
    if (effect == nullptr || !selector_)
        return;
    selector_(*effect, *this);
    // The callee bound its own program, textures and arrays.
    platform::SceneGLState::forget();
    glActiveTexture(GL_TEXTURE0 + platform::SceneShaderProgram::textureUnit);
}
