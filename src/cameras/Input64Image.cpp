#include "cameras/Input64Image.h"

CInput64Image::CInput64Image() = default;

bool CInput64Image::Create(QWidget* parent)
{
    if (!parent)
        return false;
    setParent(parent);
    m_bCreated = true;
    return true;
}

void CInput64Image::SetChannelList(const std::map<int, int>& channels)
{
    m_mapChannels = channels;
}

void CInput64Image::RecalcLayout()
{
    update();
}

void CInput64Image::OnStop()
{
    m_bPlaying = false;
    UpdateButtons();
}

void CInput64Image::UpdateButtons()
{
    update();
}
