#pragma once

#include "effects/games/physics/PhysicsBodies.h"

class b2World;

// The pinball table's pieces, in table units (40 wide, 60 high, y down).

// Every fixture of the table, fixed or moving: the same friction, bounce and density.
inline constexpr PhysicsMaterial pinballMaterial{1, 0.3f, 0.85f};

// The walls, slopes, corners, side blocks, inlane guides and the three bumpers, each a static body
// of its own.
void buildPinballTable(b2World& world);
