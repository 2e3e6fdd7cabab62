/*
 * Joins two timing tables into one run of positions, so a single slider can walk both, and
 * supplies the refresh rates and texts that go with a size. The table counts are taken once in the
 * constructor, while each lookup asks CResolutionFileManger again. EntryAt turns a position into
 * an entry, and PositionOfSize goes the other way and confirms its answer through EntryAt.
 */
#include "settings/SpliceScreenTable.h"

#include "app/Language.h"
#include "devices/contrl/ContrlTypes.h"
#include "app/ResolutionFileManger.h"

CSpliceScreenTable::CSpliceScreenTable()
{
    const CResolutionFileManger* tables = CResolutionFileManger::GetInst();
    m_nNormal = tables->GetResolutionCount(kNormalType);
    m_nHigh = tables->GetResolutionCount(kHighType);
}

bool CSpliceScreenTable::EntryAt(int position, tagRESOLUTION_TIMING* pEntry, int* pType, int* pId) const
{
    if (position < 0 || position >= PositionCount())
        return false;
    // The first high position equals the normal count: with 10 normal entries, position 9 is id 9
    // of type 0 and position 12 is id 2 of type 3.
    const bool high = position >= m_nNormal;
    const int type = high ? kHighType : kNormalType;
    const int id = high ? position - m_nNormal : position;
    tagRESOLUTION_TIMING entry;
    if (!CResolutionFileManger::GetInst()->GetResolutionItem(type, id, &entry))
        return false;
    // The outputs are written after the lookup has succeeded, so a false return leaves the
    // caller's variables untouched.
    if (pEntry)
        *pEntry = entry;
    if (pType)
        *pType = type;
    if (pId)
        *pId = id;
    return true;
}

int CSpliceScreenTable::PositionOfSize(int width, int height) const
{
    const CResolutionFileManger* tables = CResolutionFileManger::GetInst();
    for (const int type : {kNormalType, kHighType}) {
        tagRESOLUTION_TIMING entry;
        for (int n = 0; tables->GetResolutionItemAt(type, n, &entry); ++n) {
            if (entry.nDeLength != width || entry.nDeHeight != height)
                continue;
            // The position is built from the entry's own id, not from its place n in the table,
            // because EntryAt looks entries up by id.
            const int position = type == kHighType ? m_nNormal + entry.nId : entry.nId;
            // An id beyond the trackbar's positions cannot be chosen there.
            if (EntryAt(position, nullptr))
                return position;
        }
    }
    return -1;
}

QList<tagRefreshItem> CSpliceScreenTable::FourKRates(int width, int height)
{
    if ((width == 3840 && height == 2160) || (width == 3840 && height == 2400))
        return {{QStringLiteral("30"), 30}, {QStringLiteral("25"), 25}};
    if (width == 1920 && height == 2160)
        return {{QStringLiteral("60"), 60}, {QStringLiteral("50"), 50}};
    return {};
}

QList<tagRefreshItem> CSpliceScreenTable::SplitOneRates(int height)
{
    if (height == 720)
        return {{QStringLiteral("60"), 60}};
    return {{QStringLiteral("30"), 30}, {QStringLiteral("60"), 60}};
}

int CSpliceScreenTable::IndexOfRate(const QList<tagRefreshItem>& items, int rate)
{
    for (int i = 0; i < items.size(); ++i)
        if (items[i].nRate == rate)
            return i;
    // Used as a combo box index, -1 selects no item.
    return -1;
}

void CSpliceScreenTable::LengthenLine(tagSCREEN_RESOLUTIONEX* r)
{
    if (r->nDeHeight == 1080 && r->nRefreshRate == 25)
        r->nPixelRate = 2640;
}

QString SpliceScreenText(const char* simplified, const char* traditional, const char* english)
{
    const int language = GetLanguageIndex();
    return QString::fromUtf8(language == 0 ? simplified : language == 1 ? traditional : english);
}
