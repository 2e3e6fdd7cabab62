#pragma once
// The application object: process-wide state that the subsystems read and write directly.

#include <QString>

class CBCGPTessalyApp {
public:
    CBCGPTessalyApp();
    ~CBCGPTessalyApp();

    // Constructs the one instance in its place (main() and the test programs call it once,
    // after QCoreApplication exists); Destroy() ends it.
    static void Create();
    static void Destroy();
    static bool Exists();

    // Stores the processor type detected after a connect as the type of the current controller
    // (and of no other) in the controller list.
    void SetCurrentDeviceType(int type);

    // Program folder, ending with "/"; every configuration path is built from it.
    QString g_strAppDir;
};

// The one application object. It is constructed by main() rather than during static
// initialisation: its construction talks to the device libraries and reads files.
extern CBCGPTessalyApp& theApp;
