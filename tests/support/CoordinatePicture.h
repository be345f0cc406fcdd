#pragma once

#include <GLES2/gl2.h>

#include <optional>

#include "platform/foundation/Geometry.h"
#include "tests/support/HeadlessGL.h"

// A source picture that tells where it is shown: 256 × 256 texels whose red channel is the
// texel's column and green its row, so a pixel read back after a warp names the picture
// coordinate the warp showed there. Blue and alpha are 255 everywhere, which tells the picture's
// pixels from a cleared background. Nearest filtering, so neighbouring texels never blend.
// Needs the GL lock (a HeadlessGLTest holds it).
class CoordinatePicture {
public:
    static constexpr int size = 256;

    CoordinatePicture();
    ~CoordinatePicture();
    CoordinatePicture(const CoordinatePicture&) = delete;
    CoordinatePicture& operator=(const CoordinatePicture&) = delete;

    // Binds the picture on a texture unit (the live picture's is 0); leaves that unit active.
    void bind(unsigned unit = 0) const;
    GLuint texture() const { return texture_; }

private:
    GLuint texture_ = 0;
};

// The picture coordinate a pixel shows (the middle of its texel); nullopt for a pixel no
// picture was drawn into at full strength (its blue is not 255).
std::optional<platform::Point> pictureCoordinateAt(const Rgba& pixel);
