#include "engine/render/shaders/ShaderSources.h"

std::span<const ShaderSource> shaderSourcesGroup2() { return {}; }
