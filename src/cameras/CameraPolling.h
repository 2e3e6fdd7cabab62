#pragma once
// The camera polling worker: once a second every enabled entry of the polling map takes its next
// camera. What a step should show is not decided yet, so the camera taken goes nowhere and no
// window changes; the entries' loop times are kept for the dialog and the file only.

// Starts the worker unless one runs already. True when this call started it.
bool StartCameraPolling();
// Asks the worker to stop and joins it (it ends within a second); nothing when none runs. The
// program's exit calls it.
void StopCameraPolling();
bool IsCameraPollingRunning();
