#include "app/ChannelValueTable.h"

#include "app/Log.h"
#include "platform/Profile.h"

void CChannelValueTable::Load(const QString& path)
{
    m_mapValues.clear();
    m_strPath = path;
    for (int channel = 1; channel <= kMaxChannels; ++channel) {
        const int value = platform::GetPrivateProfileInt(m_strSection, QString::number(channel), -1, path);
        if (value >= 0)
            m_mapValues[channel] = value;
    }
}

void CChannelValueTable::SetValue(int channel, int value)
{
    m_mapValues[channel] = value;
    // Before a load there is no file to write to; the value still holds for this run.
    if (m_strPath.isEmpty())
        return;
    if (!platform::WritePrivateProfileString(m_strSection, QString::number(channel), QString::number(value),
                                             m_strPath)) {
        const QByteArray section = m_strSection.toUtf8();
        const QByteArray where = m_strPath.toUtf8();
        WriteLog(GetLogDir(), 0, "%s channel %d not saved to %s", section.constData(), channel, where.constData());
    }
}

const int* CChannelValueTable::Find(int channel) const
{
    const auto it = m_mapValues.find(channel);
    return it == m_mapValues.end() ? nullptr : &it->second;
}
