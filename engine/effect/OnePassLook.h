#pragma once

class Effect;

// A one-pass look: its draw is one quad drawn with its own program (`shader`), no blending, no
// other program, every uniform set at each draw through that program, no table on
// colourMappedTableUnit. The colour stage then applies itself inside that pass with a variant of
// the program instead of adjusting a drawn copy.
//
// A class says so for itself, on its own registration, and never for its subclasses, whose draw
// may be another:
//   VANTOR_REGISTER_CLASS(SaturateEffect, StandardEffect).classOperation(onePassLookOperationName, true);
inline constexpr const char* onePassLookOperationName = "onePassLook";

// The effect's own class (not a superclass) answers `true`.
bool isOnePassLook(const Effect& effect);

// For tests: while false no effect counts as one, so that every colour stage adjusts a drawn copy
// (the picture a one-pass look must match).
void setOnePassLooksForTesting(bool enabled);
