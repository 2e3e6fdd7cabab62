/*
 * Picks single fields out of dotted text, with the dot count bounding the index.
 */
#include "app/DottedField.h"

namespace {

QString TrimDots(QString text)
{
    while (text.startsWith(u'.'))
        text.remove(0, 1);
    while (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

}  // namespace

int CountDots(const QString& text)
{
    return static_cast<int>(text.count(u'.'));
}

QString GetDottedField(const QString& text, int n)
{
    // One dot makes two fields, so n may equal the count.
    if (n < 0 || n > CountDots(text))
        return {};
    return TrimDots(text.section(u'.', n, n));
}

QString GetDottedFieldStrict(const QString& text, int n)
{
    // For "a.b", n = 1 stops here; a negative n is turned away by GetDottedField.
    return n < CountDots(text) ? GetDottedField(text, n) : QString();
}
