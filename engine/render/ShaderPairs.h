#pragma once

#include <vector>

// A vertex and a fragment source of the shader library that some part of the
// system links into one program; names without the ".vsh" / ".fsh" ending.
struct ShaderPair {
    const char* vertex;
    const char* fragment;
};

// Every pair the system asks the program cache for by name: the same-named
// pairs of the library first, then the fragment sources drawn with another
// source's vertex stage. Kept so that a tool and the tests can link them all.
const std::vector<ShaderPair>& shaderPairs();
