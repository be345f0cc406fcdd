#pragma once

class RenderTexture;
class Shader;
class StandardEffect;

// The two passes of a separable blur over the reduced picture in `a`: across into `b`, then up
// and down back into `a`, through `blur` (a program made from the texts of GaussianBlurKernel)
// with linear filtering and the effect's standard uniforms. Needs the GL lock.
void blurAcrossThenDown(StandardEffect& effect, Shader& blur, RenderTexture& a, RenderTexture& b);
