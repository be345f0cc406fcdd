#pragma once

#include <span>

// `--record SECONDS [--source synthetic|PICTURE|MOVIE] [--effect NAME] [--audio mic|none|music FILE|movie]
// [--filter 0-6] [--size WxH]`: records through the application's own recording path on a headless
// context, with the synthetic camera and microphone on a manual clock, into the album under
// VANTOR_HOME; prints the movie file.
int recordCommand(std::span<char* const> arguments);
