#pragma once
// The games' scene files name pictures of the bundle and need the GL lock to load them: a
// headless GL context held for the whole run and a bundle folder holding the pictures the seeds
// name ("tiles.png", "atlas.png").

namespace fuzzing {

// Once per process, before the first input; ends the process when no GL context can be made.
void prepareSceneBundle();

} // namespace fuzzing
