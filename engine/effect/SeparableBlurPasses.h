#pragma once

class RenderTexture;
class Shader;
class StandardEffect;

// The two passes of a separable blur over the reduced picture in `a`: across into `b`, then up
// and down back into `a`, through `blur` (a program made from the texts of GaussianBlurKernel)
// with linear filtering and the effect's standard uniforms. Needs the GL lock.
void blurAcrossThenDown(StandardEffect& effect, Shader& blur, RenderTexture& a, RenderTexture& b);

// The same blur read straight from the effect's input picture (its source unit, through its own
// matrices), which the pass across reduces to the size of `a` on the way; the blurred picture
// ends in `a`. The input picture keeps its own filtering.
void blurPictureAcrossThenDown(StandardEffect& effect, Shader& blur, RenderTexture& a, RenderTexture& b);
