#pragma once

#include <memory>

class ZizivEzereViewController;

// The view-tree dump's lines about what the main screen works with, so that a check outside the
// application sees the effect of a picker, a popover or the settings without reading pixels:
//   "source class"  the main source's class ("CameraSource", "ImageSource", "VideoSource"),
//   "sound"         the sound source: 0 microphone, 1 none, 2 music, 3 the movie's own,
//   "filter"        the voice filter's number,
//   "aspect"        the aspect-ratio setting (0 to 7) and "fill" or "fit",
//   "mode"          "photo" or "video",
//   "music"         the chosen song's file, empty when there is none.
// Lines are empty while the controller is gone. Main thread.
void addMainScreenStateLines(std::weak_ptr<ZizivEzereViewController> controller);
void removeMainScreenStateLines();
