#pragma once
// The scene list's context in the running program.

#include <memory>

class CMainFrame;
class IScenesBarContext;

// The program's form over a frame (null: the program's main frame, looked up at each call).
std::unique_ptr<IScenesBarContext> MakeFrameScenesBarContext(CMainFrame* frame);
