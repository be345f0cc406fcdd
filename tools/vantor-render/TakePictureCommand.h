#pragma once

#include <span>

// `--take-picture [--effect NAME] [--source PICTURE|synthetic] [--size WxH]`: takes one picture the
// way the shutter button does, headless (source, picture pass, picture writer, album), in the
// folders under VANTOR_HOME, and prints the album file it wrote.
int takePictureCommand(std::span<char* const> arguments);
