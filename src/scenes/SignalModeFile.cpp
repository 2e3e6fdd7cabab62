/*
 * Edits the signal modes of each input in memory and keeps a profile file in step, with the
 * channel as section and the mode id as key. Add, Update and Remove change the caller's map first
 * and then write; if the write fails they put the map back, so both keep the old state. Written
 * then reports the outcome. Ids run from 1 without gaps: Add takes the next number from the list's
 * size, and Remove renumbers to keep that true.
 */
#include "scenes/SignalModeFile.h"

#include "app/FixedText.h"
#include "app/StoreSaveNotice.h"
#include "platform/Profile.h"

#include <algorithm>

namespace {

// What the reader counts as an emptied key: a value of a few characters holds no mode.
constexpr int kEmptyValueChars = 4;

tagSignalMode MakeMode(int id, int hstart, int vstart, int hsize, int vsize, const QString& name)
{
    tagSignalMode mode;
    mode.id = id;
    SetFixedText(mode.name, CSignalModeFile::StorableName(name));
    mode.hstart = hstart;
    mode.vstart = vstart;
    mode.hsize = hsize;
    mode.vsize = vsize;
    return mode;
}

// The input's modes, with *mode at the one numbered modeId; null when either is unknown.
std::vector<tagSignalMode>* FindMode(std::map<int, tagSourceRegions>& inputs, int channel, int modeId,
                                     std::vector<tagSignalMode>::iterator* mode)
{
    // For an unknown channel *mode is not set, so callers must test the returned pointer before
    // they use the iterator.
    const auto entry = inputs.find(channel);
    if (entry == inputs.end())
        return nullptr;
    std::vector<tagSignalMode>& modes = entry->second.vecModes;
    *mode = std::find_if(modes.begin(), modes.end(), [&](const tagSignalMode& m) { return m.id == modeId; });
    return *mode == modes.end() ? nullptr : &modes;
}

}  // namespace

QString CSignalModeFile::StorableName(const QString& name)
{
    QString text = name;
    // Commas separate the fields of a stored value, so they are replaced along with white space
    // and null characters: "a b,c" becomes "a_b_c".
    for (QChar& c : text) {
        if (c.isSpace() || c == u',' || c.unicode() == 0)
            c = u'_';
    }
    return text;
}

QString CSignalModeFile::ModeValue(const tagSignalMode& mode)
{
    // The file order differs from MakeMode's: each start is followed by its size. hstart 10,
    // vstart 20, hsize 1920, vsize 1080 and name "A" give "A ,10,1920,20,1080".
    return QStringLiteral("%1 ,%2,%3,%4,%5")
        .arg(StorableName(FixedText(mode.name)))
        .arg(mode.hstart)
        .arg(mode.hsize)
        .arg(mode.vstart)
        .arg(mode.vsize);
}

bool CSignalModeFile::WriteMode(int channel, const tagSignalMode& mode) const
{
    return platform::WritePrivateProfileString(QString::number(channel), QString::number(mode.id), ModeValue(mode),
                                               m_strPath);
}

// Common end of the three edits. The caller must have restored its map before passing false, since
// the notice says the edit was put back.
SignalModeEdit CSignalModeFile::Written(bool written) const
{
    if (!written) {
        NotifyStoreEditPutBack(m_strPath);
        return SignalModeEdit::NotWritten;
    }
    NotifyStoreLoadedOrSaved(m_strPath);
    return SignalModeEdit::Done;
}

QString CSignalModeFile::WhyNotTaken(SignalModeEdit edit, int language) const
{
    return edit == SignalModeEdit::NotWritten ? StoreEditPutBackText(m_strPath, language) : QString();
}

SignalModeEdit CSignalModeFile::Add(std::map<int, tagSourceRegions>& inputs, int channel, int hstart, int vstart, int hsize,
                          int vsize, const QString& name) const
{
    // An input without an entry gets one: the mode the operator just made is kept, not only shown.
    const bool had = inputs.count(channel) != 0;
    tagSourceRegions& regions = inputs[channel];
    // With modes 1 and 2 present the new one gets 3; this is a free number only while the ids have
    // no gaps.
    const int id = static_cast<int>(regions.vecModes.size()) + 1;
    if (id > kMaxModes)
        return SignalModeEdit::Unchanged;
    regions.vecModes.push_back(MakeMode(id, hstart, vstart, hsize, vsize, name));
    if (WriteMode(channel, regions.vecModes.back()))
        return Written(true);
    // An entry made by this call is removed whole, so a failed write leaves no empty input behind.
    if (had)
        regions.vecModes.pop_back();
    else
        inputs.erase(channel);
    return Written(false);
}

SignalModeEdit CSignalModeFile::Update(std::map<int, tagSourceRegions>& inputs, int channel, int modeId, int hstart, int vstart,
                             int hsize, int vsize, const QString& name) const
{
    std::vector<tagSignalMode>::iterator mode;
    if (!FindMode(inputs, channel, modeId, &mode))
        return SignalModeEdit::Unchanged;
    // Copied before the overwrite, as the iterator points at the mode being replaced.
    const tagSignalMode before = *mode;
    *mode = MakeMode(modeId, hstart, vstart, hsize, vsize, name);
    if (WriteMode(channel, *mode))
        return Written(true);
    *mode = before;
    return Written(false);
}

SignalModeEdit CSignalModeFile::Remove(std::map<int, tagSourceRegions>& inputs, int channel, int modeId) const
{
    std::vector<tagSignalMode>::iterator mode;
    std::vector<tagSignalMode>* modes = FindMode(inputs, channel, modeId, &mode);
    if (!modes)
        return SignalModeEdit::Unchanged;
    // The whole list is kept, not just the erased mode, because renumbering also changes the ids
    // of those after it.
    const std::vector<tagSignalMode> before = *modes;
    modes->erase(mode);

    const QString section = QString::number(channel);
    platform::ProfileBatch batch(m_strPath);
    int id = 0;
    // Removing 2 from 1, 2, 3 turns 3 into 2 and rewrites it under key 2. Single write results are
    // not looked at here; Commit decides.
    for (tagSignalMode& m : *modes) {
        m.id = ++id;
        WriteMode(channel, m);
    }
    // Clears the keys past the last mode, in that example from 3 up, so that a removed mode does
    // not remain in the file. Values already short enough to count as emptied are not written
    // again.
    for (int k = id + 1; k <= kMaxModes; ++k) {
        const QString key = QString::number(k);
        if (platform::GetPrivateProfileString(section, key, QString(), m_strPath).size() > kEmptyValueChars)
            platform::WritePrivateProfileString(section, key, QStringLiteral(""), m_strPath);
    }
    if (batch.Commit())
        return Written(true);
    *modes = before;
    return Written(false);
}
