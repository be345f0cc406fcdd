/*
 * Swaps the sampling filters of the 2D texture on one unit and puts the old ones back when the
 * scope ends. GL keeps filters in the texture object, not in the unit, so the constructor notes
 * the texture's name beside its two old filters, and the destructor returns to that same texture
 * whatever the unit holds by then. Every visit goes through onUnit, which moves the active unit
 * and restores it. Both ends of the scope make GL calls, so the context must be current at each.
 */
#include "engine/render/TextureFilterScope.h"

namespace {

// Runs `change` on the 2D texture of `unit`, the active unit left as it was.
template <typename Change>
void onUnit(GLenum unit, Change change) {
    GLint active = GL_TEXTURE0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glActiveTexture(unit);
    change();
    // A `return` inside `change` leaves only the lambda, so this line still runs after an early
    // exit there.
    glActiveTexture(static_cast<GLenum>(active));
}

} // namespace

// `unit` is a plain index: 3 is stored as GL_TEXTURE0 + 3, the form that glActiveTexture takes.
TextureFilterScope::TextureFilterScope(unsigned unit, GLint minFilter, GLint magFilter) : unit_(GL_TEXTURE0 + unit) {
    onUnit(unit_, [&] {
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        texture_ = static_cast<GLuint>(bound);
        // Name 0 is GL's default texture, which must not take the filters. Leaving here keeps
        // texture_ at 0 and changed_ false, so applied() answers false and the destructor does
        // nothing.
        if (!texture_) return;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter_);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter_);
        // Must come after the reads and before the writes. With GL_LINEAR for both on the texture,
        // asking for GL_NEAREST sets changed_, while asking for GL_LINEAR twice leaves it false
        // and spares the destructor its GL calls.
        changed_ = minFilter_ != minFilter || magFilter_ != magFilter;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    });
}

TextureFilterScope::~TextureFilterScope() {
    // False both when no texture was bound and when the texture already had the wanted filters.
    if (!changed_) return;
    onUnit(unit_, [this] {
        // The draw may have left another texture here; it is noted so that it can be bound again
        // after the restore.
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter_);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    });
}

GLint TextureFilterScope::magFilterOn(unsigned unit) {
    // Stays the answer when nothing is bound, because the query below is then skipped.
    GLint filter = GL_LINEAR;
    onUnit(GL_TEXTURE0 + unit, [&] {
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        if (bound) glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
    });
    return filter;
}
