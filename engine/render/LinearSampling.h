#pragma once

// While it lives, the texture bound to a unit is sampled with linear filtering; its own filters
// come back afterwards. A program that reads halfway between two texels then gets their mean in
// one tap, which is how the edge looks read eight neighbours in four.
//
//   LinearSampling linear(sourceTextureUnit());
//   standardDraw();

#include <GLES2/gl2.h>

class LinearSampling {
public:
    explicit LinearSampling(unsigned unit);
    ~LinearSampling();
    LinearSampling(const LinearSampling&) = delete;
    LinearSampling& operator=(const LinearSampling&) = delete;

private:
    GLenum unit_;
    GLuint texture_ = 0;
    GLint minFilter_ = GL_LINEAR, magFilter_ = GL_LINEAR;
};
