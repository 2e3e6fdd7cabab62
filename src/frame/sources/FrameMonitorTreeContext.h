#pragma once
// The monitor tree's context in the running program.

#include "sources/MonitorTreeContext.h"

#include <functional>
#include <memory>

class CExampleView;
class CMainFrame;

// The form over a wall view, which answers the wall's calls, the operator and the matrix manager
// it sends with; `view` is asked at each call (null: no wall, the program's stores answer).
std::unique_ptr<IMonitorTreeContext> MakeWallMonitorTreeContext(std::function<CExampleView*()> view);
// The program's form over a frame's wall view (null: the program's main frame, looked up at each
// call).
std::unique_ptr<IMonitorTreeContext> MakeFrameMonitorTreeContext(CMainFrame* frame);
