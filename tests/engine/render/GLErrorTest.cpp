/*
 * Checks that checkGLError returns the pending GL error code and clears it, so the glGetError that
 * follows finds nothing.
 */
#include <gtest/gtest.h>

#include "engine/render/GLError.h"
#include "tests/support/HeadlessGL.h"

namespace {

using GLErrorTest = HeadlessGLTest;

TEST_F(GLErrorTest, ReadsAndClearsThePendingError)
{
    EXPECT_EQ(checkGLError("clean"), 0u);
    glBindTexture(0x1234, 0); // not a texture target
    EXPECT_EQ(checkGLError("after a bad call"), static_cast<unsigned>(GL_INVALID_ENUM));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
