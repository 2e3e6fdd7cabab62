/*
 * Numbers messages by name and routes each message to a handler: Handles and Dispatch share the
 * search in Find, which walks a map and then its bases.
 */
#include "frame/FrameMessageMap.h"

#include <QByteArray>

#include <map>
#include <mutex>

uint RegisterFrameMessage(const char* name)
{
    // Function-local statics, because the header's inline constants call this during static
    // initialisation, before main.
    static std::mutex lock;
    static std::map<QByteArray, uint> numbers;
    std::lock_guard<std::mutex> guard(lock);
    // The size is taken before the insertion, so the first name gets 0xC000 and the second 0xC001;
    // a known name keeps its entry and number.
    const auto [it, added] = numbers.emplace(QByteArray(name), 0xC000u + static_cast<uint>(numbers.size()));
    return it->second;
}

void CFrameMessageMap::Add(uint message, Handler handler)
{
    m_entries.push_back({message, false, 0, 0, std::move(handler)});
}

void CFrameMessageMap::AddRange(uint message, WPARAM first, WPARAM last, Handler handler)
{
    m_entries.push_back({message, true, first, last, std::move(handler)});
}

const CFrameMessageMap::Entry* CFrameMessageMap::Find(uint message, WPARAM wParam) const
{
    // A map's own entries are all tried before its base's, so they override them.
    for (const CFrameMessageMap* map = this; map; map = map->m_pBase) {
        for (const Entry& e : map->m_entries) {
            if (e.message == message && (!e.bRange || (wParam >= e.first && wParam <= e.last)))
                return &e;
        }
    }
    return nullptr;
}

bool CFrameMessageMap::Handles(uint message, WPARAM wParam) const
{
    return Find(message, wParam) != nullptr;
}

bool CFrameMessageMap::Dispatch(const tagFrameMessage& msg, LRESULT* result) const
{
    if (result)
        *result = 0;
    // A match with an empty handler counts as not taken, and the bases are not tried further.
    const Entry* e = Find(msg.message, msg.wParam);
    if (!e || !e->handler)
        return false;
    // A copy: the handler may add entries, which can move the table.
    const Handler handler = e->handler;
    const LRESULT r = handler(msg);
    if (result)
        *result = r;
    return true;
}
