/*
 * Makes room at the tail of a receive buffer, by sliding the unread bytes to the front or by
 * moving them to larger storage. Pointers and views taken earlier may no longer be valid after
 * Reserve or Append.
 */
#include "InputBuffer.h"

#include <cstring>

char* InputBuffer::Reserve(qsizetype room)
{
    if (m_capacity - m_end >= room)
        return m_bytes.get() + m_end;
    const qsizetype unread = Size();
    if (m_capacity - unread >= room) {
        std::memmove(m_bytes.get(), m_bytes.get() + m_begin, static_cast<size_t>(unread));
    } else {
        // With capacity 100, 30 unread and room 80, this gives max(200, 110) = 200.
        const qsizetype capacity = qMax(2 * m_capacity, unread + room);
        std::unique_ptr<char[]> bytes(new char[static_cast<size_t>(capacity)]);
        if (unread > 0)
            std::memcpy(bytes.get(), m_bytes.get() + m_begin, static_cast<size_t>(unread));
        m_bytes = std::move(bytes);
        m_capacity = capacity;
    }
    m_moved += static_cast<quint64>(unread);
    m_begin = 0;
    m_end = unread;
    return m_bytes.get() + m_end;
}

void InputBuffer::Append(const char* bytes, qsizetype n)
{
    if (n <= 0)
        return;
    std::memcpy(Reserve(n), bytes, static_cast<size_t>(n));
    Commit(n);
}
