#pragma once
// Wide texts kept in fixed-size fields of records that are copied by value (window items,
// monitor records). A longer text is cut to the field, never written past it, and never
// split inside a surrogate pair.
//
// Also AnsiFieldText, below: a narrow field a device filled in its code page.

#include "platform/CodePage.h"

#include <QString>

#include <cstddef>
#include <cstring>
#include <string_view>

template <std::size_t N>
void SetFixedText(char16_t (&field)[N], const QString& text)
{
    static_assert(N > 0);
    qsizetype count = qMin<qsizetype>(text.size(), N - 1);
    if (count > 0 && count < text.size() && text.at(count - 1).isHighSurrogate())
        --count;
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
