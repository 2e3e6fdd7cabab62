#pragma once
// The wall's audio-follow entry: when a video input goes into a window, its audio goes to the
// window's audio output.

class CAudioVideoSyncMap;

// With the module switch AudioVideoSync on: closes the audio the window had, then, on processors
// of types 2, 4 (quarter pictures 1..4 only; others the whole input) and 5, switches the input's
// audio to the window. The switch's result; 0 when the switch is off or the processor's windows
// carry no audio of their own.
int FollowWindowAudio(CAudioVideoSyncMap& map, int input, int channel, int window);
