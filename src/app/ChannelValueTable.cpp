/*
 * Holds channel values in memory and mirrors them in one section of a profile file. Load sets the
 * path that SetValue later writes to; SetValue changes the map first and undoes that if the write
 * fails.
 */
#include "app/ChannelValueTable.h"

#include "app/Log.h"
#include "app/StoreSaveNotice.h"
#include "platform/Profile.h"

#include <optional>

void CChannelValueTable::Load(const QString& path)
{
    m_mapValues.clear();
    m_strPath = path;
    for (int channel = 1; channel <= kMaxChannels; ++channel) {
        // The default of -1 makes a missing key fail the same test as a stored negative value.
        const int value = platform::GetPrivateProfileInt(m_strSection, QString::number(channel), -1, path);
        if (value >= 0)
            m_mapValues[channel] = value;
    }
}

bool CChannelValueTable::SetValue(int channel, int value)
{
    const int* held = Find(channel);
    // The old value is copied because held points into the map, where the next assignment
    // overwrites it.
    const std::optional<int> before = held ? std::optional<int>(*held) : std::nullopt;
    m_mapValues[channel] = value;
    // Before a load there is no file to write to; the value still holds for this run.
    if (m_strPath.isEmpty())
        return true;
    if (platform::WritePrivateProfileString(m_strSection, QString::number(channel), QString::number(value),
                                            m_strPath)) {
        NotifyStoreLoadedOrSaved(m_strPath);
        return true;
    }
    // A channel that had no entry is erased, so Find returns nullptr for it again.
    if (before)
        m_mapValues[channel] = *before;
    else
        m_mapValues.erase(channel);
    const QByteArray section = m_strSection.toUtf8();
    const QByteArray where = m_strPath.toUtf8();
    WriteLog(GetLogDir(), 0, "%s channel %d not saved to %s, put back", section.constData(), channel, where.constData());
    NotifyStoreEditPutBack(m_strPath);
    return false;
}

const int* CChannelValueTable::Find(int channel) const
{
    const auto it = m_mapValues.find(channel);
    return it == m_mapValues.end() ? nullptr : &it->second;
}
