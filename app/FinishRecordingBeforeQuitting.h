#pragma once

// Quitting must not cut off a movie: stops the GL view's recording when one is starting or running,
// then turns the main run loop until the movie is finished (in the album with its thumbnail, or
// given up with its alert) or until `limitSeconds` have passed on the clock, so that a writer that
// hangs cannot keep the process alive. Answers whether the recording ended. Main thread.
bool finishRecordingBeforeQuitting(double limitSeconds);
