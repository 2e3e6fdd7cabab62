#include "cameras/MingSoftPlatform.h"

CMingSoftPlatform* CMingSoftPlatform::GetInstance()
{
    static CMingSoftPlatform platform;
    return &platform;
}
