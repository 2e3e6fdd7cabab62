#pragma once
// The control-keyboard bridge and the peer keyboard link as the application runs them: brought
// up after the main window, and down at exit (where the bridge says goodbye to the keyboard and
// logs the matrix out).

// Reads Controllers\Config\Keyboard.ini and, where it exists, opens the channels and starts the
// threads.
void StartKeyboardBridge();
void StopKeyboardBridge();
