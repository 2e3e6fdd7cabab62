// The plain form of the source tree's context: what tests fill in.
#include "sources/SourceTreeContext.h"

#include "app/FixedText.h"
#include "app/InputTable.h"
#include "scenes/SignalModeFile.h"
#include "sources/IPCardPropContext.h"

// Answers lookups from the maps a test fills in and passes cut-mode edits on to CSignalModeFile.
// The three edits take one path: check nSourceListIndex, open strSignalModePath, change that
// index's map, and turn the outcome into text in nLanguage. Lookups use find, so asking about an
// unknown input adds no entry.
int CSourceTreeContext::SignalTypeImage(int channel, int kind) const
{
    const auto it = signalTypes.find(channel);
    return CInputTable::ModeCodeOf(it == signalTypes.end() ? nullptr : &it->second, kind);
}

// Writes both outputs on every path, so an input keeps its name even when its mode has none.
void CSourceTreeContext::FillSourceName(int channel, int mode, QString* source, QString* modeName) const
{
    const auto name = sourceNames.find(channel);
    *source = name == sourceNames.end() ? QString() : name->second;
    modeName->clear();
    const std::map<int, tagSourceRegions>* modes = CutModes(nSourceListIndex);
    // CutModes gives null for a list index such as -1; mode 0, the whole picture, leaves modeName
    // empty.
    if (!modes || mode < 1 || mode > 255)
        return;
    const auto entry = modes->find(channel);
    if (entry == modes->end())
        return;
    if (const tagSignalMode* found = entry->second.FindMode(mode))
        *modeName = FixedText(found->name);
}

QString CSourceTreeContext::AddSignalMode(int channel, int hstart, int vstart, int hsize, int vsize,
                                          const QString& name)
{
    // Must precede the indexing below, since -1 would reach outside the four-element array.
    if (!Valid(nSourceListIndex))
        return {};
    const CSignalModeFile file(strSignalModePath);
    return file.WhyNotTaken(file.Add(cutModes[nSourceListIndex], channel, hstart, vstart, hsize, vsize, name), nLanguage);
}

QString CSourceTreeContext::UpdateSignalMode(int channel, int mode, int hstart, int vstart, int hsize, int vsize,
                                             const QString& name)
{
    if (!Valid(nSourceListIndex))
        return {};
    const CSignalModeFile file(strSignalModePath);
    return file.WhyNotTaken(file.Update(cutModes[nSourceListIndex], channel, mode, hstart, vstart, hsize, vsize, name),
                            nLanguage);
}

QString CSourceTreeContext::RemoveSignalMode(int channel, int mode)
{
    if (!Valid(nSourceListIndex))
        return {};
    const CSignalModeFile file(strSignalModePath);
    return file.WhyNotTaken(file.Remove(cutModes[nSourceListIndex], channel, mode), nLanguage);
}

// Defined here because the header only forward-declares the interface; each call hands the caller
// a new object to own.
std::unique_ptr<IIPCardPropContext> CSourceTreeContext::MakeIPCardPropContext()
{
    return std::make_unique<CIPCardPropContext>();
}
