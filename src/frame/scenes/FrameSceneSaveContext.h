#pragma once
// The scene save dialog's context in the running program.

#include <memory>

class CMainFrame;
class ISceneSaveContext;

// The program's form over a frame (null: the program's main frame, looked up at each call).
std::unique_ptr<ISceneSaveContext> MakeFrameSceneSaveContext(CMainFrame* frame);
