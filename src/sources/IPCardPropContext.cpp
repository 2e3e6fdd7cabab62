/*
 * Gives the default context the shared CLocalPlatform instance, which it does not own.
 */
#include "sources/IPCardPropContext.h"

#include "cameras/LocalPlatform.h"

CLocalPlatform& CIPCardPropContext::Platform()
{
    return *CLocalPlatform::GetInstance();
}
