#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

class Effect;

// `--list`: the effects the application loads, one line each: flags, number of children of a group, name.
int listCommand(std::span<char* const> arguments);

// `--effect NAME [--child N] [--size WxH] [--frames N] [--mods key=value,...] [--frame SPEC] --in PICTURE
// --out OUT.png`: draws the effect over a still picture on a headless context and writes the result as PNG; a frame
// (a frame spec string such as "VignetteFrame(3)") is drawn over it.
int effectCommand(std::span<char* const> arguments);

// `--bench NAME [--size WxH] [--frames N] [--in PICTURE]`: the time per pass of the effect and of
// the plain textured quad, drawn alike.
int benchCommand(std::span<char* const> arguments);

// The effect `--effect` draws: a class name or a spec string "Name(argument)", a class with variants
// drawn as its group; set up for full-screen passes of width x height. nullptr with `problem`. Needs
// the GL lock.
std::shared_ptr<Effect> makeEffectByName(const std::string& name, int width, int height, std::string& problem);

// One full-screen pass of the effect as `--effect` draws it, from the picture on texture unit 0 into
// the bound framebuffer.
void drawEffectPass(Effect& effect, std::int64_t frame);
