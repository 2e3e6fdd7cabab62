#pragma once
// The source trees' context in the running program: the main frame's lists, its wall view and
// the program's stores.

#include <memory>

class CMainFrame;
class ISourceTreeContext;

// Over a frame (null: the program's main frame, looked up at each call).
std::unique_ptr<ISourceTreeContext> MakeFrameSourceTreeContext(CMainFrame* frame);
