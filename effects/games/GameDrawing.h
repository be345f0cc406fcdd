#pragma once

#include <array>

class Shader;

// Small drawing pieces the board games share.

// The corners of an upright rectangle as one four-vertex triangle strip in the order the games
// pair them with a picture's texture coordinates: top left, top right, bottom left, bottom right.
std::array<float, 8> cornerStrip(float left, float bottom, float right, float top);

// Every vertex drawn next with the program gets this colour: its "color" attribute array is
// switched off and the attribute set to a constant (the plain colour program, in use).
void setConstantColor(Shader& shader, float red, float green, float blue, float alpha = 1);
