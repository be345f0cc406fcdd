/*
 * Switches the texture bound to one unit to linear filtering for the lifetime of an object, then
 * puts its old filters back. The constructor records the texture and both filters; the destructor
 * uses that record, so the GL context must be current at both ends.
 */
#include "engine/render/LinearSampling.h"

namespace {

// Runs `change` on the 2D texture of `unit`, the active unit left as it was.
template <typename Change>
void onUnit(GLenum unit, Change change) {
    GLint active = GL_TEXTURE0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glActiveTexture(unit);
    change();
    glActiveTexture(static_cast<GLenum>(active));
}

} // namespace

LinearSampling::LinearSampling(unsigned unit) : unit_(GL_TEXTURE0 + unit) {
    onUnit(unit_, [this] {
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        texture_ = static_cast<GLuint>(bound);
        // With nothing bound, texture_ stays 0, which tells the destructor there is nothing to
        // restore.
        if (!texture_) return;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter_);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    });
}

LinearSampling::~LinearSampling() {
    if (!texture_ || (minFilter_ == GL_LINEAR && magFilter_ == GL_LINEAR)) return;
    onUnit(unit_, [this] {
        // The draw may have bound another texture to the unit meanwhile.
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        // Filters belong to the texture object, so the recorded one must be bound again to be
        // reached.
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter_);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    });
}
