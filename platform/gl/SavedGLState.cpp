/*
 * Copies a set of GL state when constructed and writes it back when destroyed, so that code in
 * between can draw with its own settings. The constructor also records the vertex arrays, but just
 * for the attribute indices it is given, and leaves texture unit 0 active. Both ends need the same
 * context to be current. The framebuffer binding is not part of the saved state.
 */
#include "platform/gl/SavedGLState.h"

#include <GLES2/gl2.h>

namespace platform {

namespace {

// The constructor asks and the destructor sets exactly these switches; others, such as GL_DITHER,
// keep what the code in between did to them.
constexpr GLenum savedSwitches[] = {GL_BLEND, GL_CULL_FACE, GL_DEPTH_TEST, GL_STENCIL_TEST, GL_SCISSOR_TEST};

} // namespace

SavedGLState::SavedGLState(std::initializer_list<unsigned> attributes) {
    glGetIntegerv(GL_CURRENT_PROGRAM, &program_);
    // The active unit is read before the switch to unit 0. GL_TEXTURE_BINDING_2D answers for the
    // active unit, so texture_ is the binding of unit 0.
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture_);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture_);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer_);
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBuffer_);
    glGetIntegerv(GL_VIEWPORT, viewport_);
    glGetIntegerv(GL_SCISSOR_BOX, scissorBox_);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour_);
    glGetIntegerv(GL_BLEND_EQUATION_RGB, &blendEquationRGB_);
    glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &blendEquationAlpha_);
    glGetIntegerv(GL_BLEND_SRC_RGB, &blendSourceRGB_);
    glGetIntegerv(GL_BLEND_DST_RGB, &blendDestinationRGB_);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSourceAlpha_);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDestinationAlpha_);
    for (GLenum capability : savedSwitches) switches_.push_back({capability, glIsEnabled(capability) == GL_TRUE});
    for (unsigned index : attributes) {
        Attribute a;
        a.index = index;
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &a.enabled);
        // The buffer is recorded for each attribute, as it may differ from the one now bound to
        // GL_ARRAY_BUFFER.
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &a.buffer);
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_SIZE, &a.size);
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_TYPE, &a.type);
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &a.normalized);
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &a.stride);
        glGetVertexAttribPointerv(index, GL_VERTEX_ATTRIB_ARRAY_POINTER, &a.pointer);
        attributes_.push_back(a);
    }
}

SavedGLState::~SavedGLState() {
    // An attribute's array is tied to the buffer bound when it was pointed, so each is pointed
    // again with its own buffer bound before the saved array buffer comes back.
    for (const Attribute& a : attributes_) {
        glBindBuffer(GL_ARRAY_BUFFER, GLuint(a.buffer));
        glVertexAttribPointer(a.index, a.size, GLenum(a.type), GLboolean(a.normalized), a.stride, a.pointer);
        if (a.enabled) {
            glEnableVertexAttribArray(a.index);
        } else {
            glDisableVertexAttribArray(a.index);
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, GLuint(arrayBuffer_));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, GLuint(elementBuffer_));
    glUseProgram(GLuint(program_));
    // texture_ belongs to unit 0, so it is bound before the caller's unit becomes active again;
    // this counts on unit 0 still being the active one here.
    glBindTexture(GL_TEXTURE_2D, GLuint(texture_));
    glActiveTexture(GLenum(activeTexture_));
    glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    glScissor(scissorBox_[0], scissorBox_[1], scissorBox_[2], scissorBox_[3]);
    glClearColor(clearColour_[0], clearColour_[1], clearColour_[2], clearColour_[3]);
    glBlendEquationSeparate(GLenum(blendEquationRGB_), GLenum(blendEquationAlpha_));
    // GL takes source and destination for colour first, then the same pair for alpha.
    glBlendFuncSeparate(GLenum(blendSourceRGB_), GLenum(blendDestinationRGB_), GLenum(blendSourceAlpha_),
                        GLenum(blendDestinationAlpha_));
    for (const Switch& s : switches_) setEnabled(s.capability, s.enabled);
}

void SavedGLState::setEnabled(unsigned capability, bool enabled) {
    if (enabled) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
}

} // namespace platform
