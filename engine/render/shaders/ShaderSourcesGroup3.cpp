#include "engine/render/shaders/ShaderSources.h"

std::span<const ShaderSource> shaderSourcesGroup3() { return {}; }
