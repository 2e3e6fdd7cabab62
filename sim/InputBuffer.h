#pragma once
// The bytes a session has received and not yet cut into requests. A link reads straight into
// its tail; requests are cut where they lie and taken from its front without moving what
// follows. The storage is kept from one request to the next, so a client that streams large
// requests reuses the same pages.

#include <QtGlobal>

#include <memory>
#include <string_view>

class InputBuffer {
public:
    std::string_view Unread() const { return {m_bytes.get() + m_begin, static_cast<size_t>(m_end - m_begin)}; }
    qsizetype Size() const { return m_end - m_begin; }
    bool IsEmpty() const { return m_end == m_begin; }
    // The first n unread bytes are taken; once nothing is left the next bytes go to the start.
    void Consume(qsizetype n)
    {
        m_begin += qMin(n, Size());
        if (m_begin == m_end)
            m_begin = m_end = 0;
    }
    void Clear() { m_begin = m_end = 0; }
    // Room for at least room bytes after the unread ones. The unread bytes move to the start
    // only when the tail is too short for them and the room, so bytes cut where they lie are
    // moved at most once per request that outgrows the tail.
    char* Reserve(qsizetype room);
    // n bytes written at what Reserve gave are now unread.
    void Commit(qsizetype n) { m_end += n; }
    void Append(const char* bytes, qsizetype n);
    // Bytes moved inside the buffer (to its start or to larger storage) since it was made.
    quint64 Moved() const { return m_moved; }

private:
    std::unique_ptr<char[]> m_bytes;
    qsizetype m_capacity = 0;
    qsizetype m_begin = 0;
    qsizetype m_end = 0;
    quint64 m_moved = 0;
};
