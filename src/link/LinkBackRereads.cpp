/*
 * Keeps a set of wanted reads under one lock. AtGoodPoll fills it by processor type when the link
 * came back and returns a copy; the calls that report a read's outcome then clear or restore
 * single entries. What the processor has once delivered is marked apart from this set, and those
 * marks outlast LinkLost.
 */
#include "link/LinkBackRereads.h"

namespace {

constexpr int kRereadMixMatrixType = 5;
constexpr int kRereadSdiMatrixType = 6;

bool HasWallGroups(int processorType)
{
    return processorType == 2 || processorType == 4;
}

}  // namespace

CLinkBackRereads::CLinkBackRereads(int nProcessorType, unsigned nGroupsTheProcessorHas, bool bSdiRoutesRead)
    : m_nProcessorType(nProcessorType), m_nListedGroups(nGroupsTheProcessorHas), m_bSdiRoutesRead(bSdiRoutesRead)
{
}

CLinkBackRereads::tagReads CLinkBackRereads::AtGoodPoll(bool bLinkCameBack)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (bLinkCameBack) {
        m_wanted = tagReads();
        // (1u << 4) - 1 is 15: bits 0 to 3, one per group.
        if (HasWallGroups(m_nProcessorType))
            m_wanted.nGroups = (1u << kGroups) - 1;
        m_wanted.bSdiRoutes = m_nProcessorType == kRereadSdiMatrixType;
        m_wanted.bMixOutputs = m_nProcessorType == kRereadMixMatrixType;
    }
    return m_wanted;
}

void CLinkBackRereads::GroupRead(int nGroup, bool bWindowsRead)
{
    if (nGroup < 0 || nGroup >= kGroups)
        return;
    const unsigned bit = 1u << nGroup;
    std::lock_guard<std::mutex> guard(m_lock);
    if (bWindowsRead)
        m_nListedGroups |= bit;
    // Cleared after a failed read too, so a group is asked for once per return of the link.
    m_wanted.nGroups &= ~bit;
}

bool CLinkBackRereads::HadGroup(int nGroup)
{
    if (nGroup < 0 || nGroup >= kGroups)
        return false;
    std::lock_guard<std::mutex> guard(m_lock);
    return (m_nListedGroups & (1u << nGroup)) != 0;
}

void CLinkBackRereads::ProcessorHasGroup(int nGroup)
{
    if (nGroup < 0 || nGroup >= kGroups)
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    m_nListedGroups |= 1u << nGroup;
}

void CLinkBackRereads::SdiRoutesRead(bool bRead)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (bRead)
        m_bSdiRoutesRead = true;
    // A failed read stays wanted only if an earlier one succeeded or the constructor was told so.
    m_wanted.bSdiRoutes = !bRead && m_bSdiRoutesRead;
}

void CLinkBackRereads::MixOutputsRead(bool bComplete)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_wanted.bMixOutputs = !bComplete;
}

void CLinkBackRereads::MixOutputsNotTaken()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_wanted.bMixOutputs = true;
}

void CLinkBackRereads::LinkLost()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_wanted = tagReads();
}
