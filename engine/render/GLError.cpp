#include "engine/render/GLError.h"

#include <GLES2/gl2.h>

unsigned int checkGLError(const char* /*label*/)
{
    // One glGetError clears one flag; a driver may hold several. The bound keeps a lost context
    // (which can answer errors for ever) from stalling the caller.
    GLenum first = GL_NO_ERROR;
    for (int i = 0; i < 8; ++i) {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR)
            break;
        if (first == GL_NO_ERROR)
            first = error;
    }
    return first;
}
