/*
 * Splits a command template once into literal and field tokens, then matches received bytes
 * against them from the front. The constructor fills m_tokens; Read walks them with a single
 * position and tells the caller whether to take the bytes, wait for more or give up.
 */
#include "plugin/CommandTemplate.h"

namespace {

struct Placeholder {
    const char* text;
    CommandTemplate::Field field;
};
const Placeholder kPlaceholders[] = {
    {"%addr", CommandTemplate::Field::Addr},
    {"%out", CommandTemplate::Field::Out},
    {"%in", CommandTemplate::Field::In},
    {"%id", CommandTemplate::Field::Id},
};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

CommandTemplate::CommandTemplate(const QString& text) : m_text(text)
{
    const QByteArray bytes = text.toUtf8();
    QByteArray literal;
    // "S%in,%out." becomes the literal "S", In, the literal ",", Out and the literal ".". A "%"
    // that starts no placeholder stays literal text.
    for (qsizetype i = 0; i < bytes.size();) {
        const Placeholder* found = nullptr;
        for (const Placeholder& p : kPlaceholders) {
            if (bytes.mid(i).startsWith(p.text)) {
                found = &p;
                break;
            }
        }
        if (!found) {
            literal.append(bytes.at(i++));
            continue;
        }
        if (!literal.isEmpty())
            m_tokens.push_back({false, Field::Addr, literal});
        literal.clear();
        m_tokens.push_back({true, found->field, {}});
        i += static_cast<qsizetype>(qstrlen(found->text));
    }
    if (!literal.isEmpty())
        m_tokens.push_back({false, Field::Addr, literal});
}

bool CommandTemplate::Has(Field field) const
{
    for (const Token& t : m_tokens)
        if (t.isField && t.field == field)
            return true;
    return false;
}

CommandTemplate::Match CommandTemplate::Read(const QByteArray& bytes, int channelPad, int addrPad) const
{
    Match match;
    // Without this an empty template would match everything as a Full of 0 bytes.
    if (m_tokens.empty())
        return match;
    qsizetype pos = 0;
    const qsizetype size = bytes.size();
    for (size_t i = 0; i < m_tokens.size(); ++i) {
        const Token& t = m_tokens[i];
        const bool last = i + 1 == m_tokens.size();
        if (!t.isField) {
            // Compares only as much of the literal as has arrived; if that part agrees but is
            // short, the match is Partial.
            const qsizetype n = qMin(size - pos, t.literal.size());
            if (bytes.mid(pos, n) != t.literal.left(n))
                return match;
            if (n < t.literal.size()) {
                match.result = Result::Partial;
                return match;
            }
            pos += n;
            continue;
        }
        const int pad = t.field == Field::Addr ? addrPad : channelPad;
        // The width limits a number only when another one follows directly: with a pad of 3,
        // "%in%out" reads "001002" as 1 and 2. Elsewhere the number runs to the first byte that is
        // no digit.
        const bool fixed = pad >= 2 && !last && m_tokens[i + 1].isField;
        const qsizetype start = pos;
        // The minus sign counts towards the width, so "-01" fills a pad of 3.
        if (pos < size && bytes.at(pos) == '-')
            ++pos;
        while (pos < size && IsDigit(bytes.at(pos)) && (!fixed || pos - start < pad))
            ++pos;
        const bool digits = pos > start && IsDigit(bytes.at(pos - 1));
        // The number may go on in bytes still to come.
        if ((pos == size && !last && (!fixed || pos - start < pad)) || (!digits && pos == size)) {
            // A last number that reaches the end of the bytes does not wait: it counts as complete
            // once it has a digit.
            match.result = Result::Partial;
            return match;
        }
        if (!digits)
            return match;
        bool ok = false;
        const int value = bytes.mid(start, pos - start).toInt(&ok);
        // Digits too many for an int make the match None.
        if (!ok)
            return match;
        match.numbers[t.field] = value;
    }
    match.result = Result::Full;
    match.consumed = pos;
    return match;
}
