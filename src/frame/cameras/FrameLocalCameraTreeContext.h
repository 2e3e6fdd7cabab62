#pragma once
// The camera trees' context in the running program: the main frame of the moment, its wall view
// and PTZ pad, the globals and the platform.

#include <memory>

class ILocalCameraTreeContext;

std::unique_ptr<ILocalCameraTreeContext> MakeFrameLocalCameraTreeContext();
