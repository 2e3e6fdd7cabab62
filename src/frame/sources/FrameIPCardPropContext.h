#pragma once
// The IP decoder card properties dialog's context in the running program: the main frame's card
// exchanges and input lists.

#include <memory>

class CMainFrame;
class IIPCardPropContext;

// On the frame given (null: the application's main frame, looked up at each call).
std::unique_ptr<IIPCardPropContext> MakeFrameIPCardPropContext(CMainFrame* frame = nullptr);
