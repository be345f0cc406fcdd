#pragma once

#include <memory>
#include <string_view>

class Shader;

// A program of the library vertex source "MotionBlur" and an inline fragment that reads the sharp
// picture ("s_texture", through the live picture's matrices) as `sharp` and a blurred copy of it
// ("s_blurTexture", at the raw texture coordinates) as `blurred`, and runs `body`, which sets
// gl_FragColor. `declarations` adds uniforms of its own. Equal texts share one cached program.
std::shared_ptr<Shader> sharpAndBlurredProgram(std::string_view declarations, std::string_view body);
