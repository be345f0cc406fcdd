#pragma once

#include <memory>
#include <optional>
#include <string>

class Shader;

// The variant of an effect's program that applies the colour stage's lookup table to the colour
// the effect writes, so that a look drawn in one pass needs no drawn copy for the colour stage.
// The variant's fragment source is the effect's own with its `main` renamed, wrapped by a `main`
// that runs it and then looks its colour up (clamped, as a drawn copy would store it) in the
// table on unit colourMappedTableUnit, with the "ColorMap" program's own lookup.

// A unit no effect binds a texture on.
inline constexpr unsigned colourMappedTableUnit = 7;

// The wrapped fragment source; none when the source has no single `void main()` to rename or
// writes gl_FragData, which the wrapper would not see.
std::optional<std::string> colourMappedFragmentSource(const std::string& fragment);

// The variant of `program` with the table sampler on colourMappedTableUnit, built once per
// program and kept; none when `program` has no fragment text the wrapper can take or the variant
// does not link. Under the GL lock.
std::shared_ptr<Shader> colourMappedProgram(const std::shared_ptr<Shader>& program);
