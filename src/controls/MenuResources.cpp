/*
 * Converts menu templates and toolbar records between bytes and structures. Both readers go
 * through CResourceWordReader, which checks the remaining length before it reads a word, and fill
 * a local result that is handed over once the whole input has been read. The writers append words
 * in the order the readers expect them.
 */
#include "controls/MenuResources.h"

#include <vector>

namespace {

// A cursor over borrowed bytes: it keeps a reference, so the array must outlive the reader. A
// failed read or seek leaves the position where it was.
class CResourceWordReader {
public:
    explicit CResourceWordReader(const QByteArray& data) : m_data(data) {}

    bool Seek(qsizetype at)
    {
        // The end itself is a valid position; the next Word there fails.
        if (at < 0 || at > m_data.size())
            return false;
        m_at = at;
        return true;
    }
    bool Word(quint16* value)
    {
        if (m_data.size() - m_at < 2)
            return false;
        // Unsigned bytes keep values from 0x80 up from being sign-extended; the bytes 34 12 give
        // 0x1234.
        const auto* bytes = reinterpret_cast<const unsigned char*>(m_data.constData()) + m_at;
        *value = static_cast<quint16>(bytes[0] | (bytes[1] << 8));
        m_at += 2;
        return true;
    }

private:
    const QByteArray& m_data;
    qsizetype m_at = 0;
};

void AppendResourceWord(QByteArray* out, quint16 value)
{
    out->append(static_cast<char>(value & 0xFF));
    out->append(static_cast<char>(value >> 8));
}

}  // namespace

bool ReadMenuTemplate(const QByteArray& data, QList<tagMenuTemplateItem>* items)
{
    CResourceWordReader reader(data);
    quint16 version = 0;
    quint16 offset = 0;
    if (!reader.Word(&version) || !reader.Word(&offset) || !reader.Seek(4 + qsizetype(offset)))
        return false;
    QList<tagMenuTemplateItem> read;
    // One flag per open level: whether its last item has been read.
    std::vector<bool> levelEnded{false};
    // Each pass uses up at least two words or fails, so the loop ends on any input.
    while (!levelEnded.empty()) {
        tagMenuTemplateItem item;
        if (!reader.Word(&item.flags))
            return false;
        const bool popup = (item.flags & kMenuTemplatePopup) != 0;
        if (!popup && !reader.Word(&item.id))
            return false;
        for (quint16 unit = 0;;) {
            if (!reader.Word(&unit))
                return false;
            if (unit == 0)
                break;
            item.text.append(QChar(unit));
        }
        // Taken before a popup opens its level, so the popup carries the level it stands in.
        item.level = static_cast<int>(levelEnded.size()) - 1;
        if (item.flags & kMenuTemplateEnd)
            levelEnded.back() = true;
        if (popup) {
            levelEnded.push_back(false);
        } else {
            // One item can close several levels. A popup with flags 0x90 at level 0, followed by
            // an item with 0x80, leaves both flags set: both levels are popped, levelsEnded is 2
            // and the template is complete.
            while (!levelEnded.empty() && levelEnded.back()) {
                levelEnded.pop_back();
                ++item.levelsEnded;
            }
        }
        read.push_back(item);
    }
    *items = read;
    return true;
}

QByteArray WriteMenuTemplate(const QList<tagMenuTemplateItem>& items, quint16 offset)
{
    QByteArray out;
    AppendResourceWord(&out, 0);
    AppendResourceWord(&out, offset);
    out.append(QByteArray(offset, '\0'));
    // The level fields are not consulted; the end bits in the flags must already be right.
    for (const tagMenuTemplateItem& item : items) {
        AppendResourceWord(&out, item.flags);
        if (!(item.flags & kMenuTemplatePopup))
            AppendResourceWord(&out, item.id);
        for (QChar unit : item.text)
            AppendResourceWord(&out, unit.unicode());
        AppendResourceWord(&out, 0);
    }
    return out;
}

bool ReadToolbarRecord(const QByteArray& data, tagToolbarRecord* record)
{
    CResourceWordReader reader(data);
    tagToolbarRecord read;
    quint16 count = 0;
    if (!reader.Word(&read.version) || !reader.Word(&read.width) || !reader.Word(&read.height) ||
        !reader.Word(&count))
        return false;
    // A count larger than the data holds fails at the first missing id.
    for (int i = 0; i < count; ++i) {
        quint16 id = 0;
        if (!reader.Word(&id))
            return false;
        read.ids.push_back(id);
    }
    *record = read;
    return true;
}

QByteArray WriteToolbarRecord(const tagToolbarRecord& record)
{
    QByteArray out;
    AppendResourceWord(&out, record.version);
    AppendResourceWord(&out, record.width);
    AppendResourceWord(&out, record.height);
    AppendResourceWord(&out, static_cast<quint16>(record.ids.size()));
    for (quint16 id : record.ids)
        AppendResourceWord(&out, id);
    return out;
}
