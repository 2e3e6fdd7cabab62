#pragma once
// A camera of the MingSoft platform as a camera object: two texts of the platform's camera record
// besides the name. Nothing in the program creates one yet.

#include "cameras/GenCamera.h"

class CMingSoftCamera : public CGenCamera {
public:
    int Start() override { return 0; }
    int Stop() override { return 0; }

    char szFirstText[64] = {};
    char szSecondText[64] = {};
};
