#pragma once
// Wide texts kept in fixed-size fields of records that are copied by value (window items,
// monitor records). A longer text is cut to the field, never written past it, and never
// split inside a character (CutWholeCharacters).
//
// Also AnsiFieldText, below: a narrow field a device filled in its code page.

#include "platform/CodePage.h"

#include <QString>
#include <QTextBoundaryFinder>

#include <cstddef>
#include <cstring>
#include <string_view>

// The text cut to at most maxChars UTF-16 units at whole characters: never inside a surrogate
// pair, nor between a letter and the accents or joiners that make one character with it (a flag,
// "e" and a combining accent), so a cut name shows and stores what the operator saw of it. Every
// cut of a typed text to its field's length goes through here.
inline QString CutWholeCharacters(const QString& text, qsizetype maxChars)
{
    if (text.size() <= maxChars)
        return text;
    if (maxChars <= 0)
        return QString();
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    characters.setPosition(maxChars);
    const qsizetype end = characters.isAtBoundary() ? maxChars : characters.toPreviousBoundary();
    return text.left(end > 0 ? end : 0);
}

template <std::size_t N>
void SetFixedText(char16_t (&field)[N], const QString& text)
{
    static_assert(N > 0);
    const qsizetype count = text.size() < static_cast<qsizetype>(N) ? text.size()
                                                                    : CutWholeCharacters(text, static_cast<qsizetype>(N) - 1).size();
    for (qsizetype i = 0; i < count; ++i)
        field[i] = text.at(i).unicode();
    for (std::size_t i = static_cast<std::size_t>(count); i < N; ++i)
        field[i] = 0;
}

template <std::size_t N>
QString FixedText(const char16_t (&field)[N])
{
    std::size_t length = 0;
    while (length < N && field[length] != 0)
        ++length;
    return QString::fromUtf16(field, static_cast<qsizetype>(length));
}

// A narrow field of a device's record, in the program's device code page (GBK by default, never
// the machine's locale), up to its first zero byte or the field's end.
template <std::size_t N>
QString AnsiFieldText(const char (&field)[N])
{
    return platform::FromAnsi(std::string_view(field, strnlen(field, N)));
}
