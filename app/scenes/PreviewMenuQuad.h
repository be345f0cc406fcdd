#pragma once

// A quad over the whole viewport in one colour with the shared plain-colour program, its depth at
// the far plane: the depth test is on with the function "always" while it draws, then off with
// the function "less" again. Nothing happens before the shared programs exist. GL lock held.
void drawPlainColorQuad(float red, float green, float blue, float alpha);
