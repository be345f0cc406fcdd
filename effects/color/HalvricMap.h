#pragma once

class Shader;

// Binds a Halvric look's colour map to texture unit 1 of the shared "Halvric" program. The thermal
// looks share that program and leave their own phase in it, so the map's offset is put back to 0.
void bindHalvricMap(const Shader& program, unsigned mapTexture);
