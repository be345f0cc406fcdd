#pragma once

#include <box2d/b2_fixture.h>

class b2Shape;
class b2World;

// The pinball table's pieces, in table units (40 wide, 60 high, y down).

// Every fixture of the table, fixed or moving: the same friction, bounce and density.
b2FixtureDef pinballFixture(const b2Shape& shape);

// The walls, slopes, corners, side blocks, inlane guides and the three bumpers, each a static body
// of its own.
void buildPinballTable(b2World& world);
