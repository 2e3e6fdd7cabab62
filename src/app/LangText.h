#pragma once
// A numbered item named in every interface language (0 Simplified Chinese, 1 Traditional
// Chinese, 2 English, 3 Spanish, 4 Korean, 5 Russian): an output channel of the drag tree, an
// input of the source tree. The names are fixed fields of 255 characters and a terminator, so
// the records copy by value and a longer name is cut to the field.

#include "app/FixedText.h"

#include <QString>

constexpr int kLangTextLanguages = 6;
constexpr int kLangTextChars = 256;

struct tagLangText {
    int nId = 0;
    char16_t szText[kLangTextLanguages][kLangTextChars] = {};

    // The name in that language into out; out is left as it was for a language outside 0..5.
    void GetText(QString& out, int language) const
    {
        if (language >= 0 && language < kLangTextLanguages)
            out = FixedText(szText[language]);
    }
    void SetText(int language, const QString& name)
    {
        if (language >= 0 && language < kLangTextLanguages)
            SetFixedText(szText[language], name);
    }
    void SetAllTexts(const QString& name)
    {
        for (auto& slot : szText)
            SetFixedText(slot, name);
    }
};
