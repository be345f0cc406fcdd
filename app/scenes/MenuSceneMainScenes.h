#pragma once

// Makes the main view controller build the effect grid and its effect scene when the effects are
// loaded (in place of its stand-in). Call once at start-up, before the effects are loaded.
void installMenuScenes();
