#include "cameras/CameraSceneXml.h"

CCameraSceneXml* CCameraSceneXml::GetInstance()
{
    static CCameraSceneXml store;
    return &store;
}

int CCameraSceneXml::LoadLoopList(const QString& path)
{
    // No camera scene is polled yet, so the map stays empty.
    m_strLoopListPath = path;
    return 0;
}
