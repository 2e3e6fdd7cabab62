#pragma once
// A name in every interface language: the six slots are indexed by the language index
// (0 Simplified Chinese, 1 Traditional Chinese, 2 English, 3 Spanish, 4 Korean, 5 Russian).
// The slots are fixed fields of 127 characters and a terminator, so the records copy by value
// and a longer name is cut to the field.

#include "app/FixedText.h"

#include <QString>

#include <map>

constexpr int kNameLanguageCount = 6;
constexpr int kNameSlotChars = 128;

struct tagNameSet {
    char16_t szNames[kNameLanguageCount][kNameSlotChars] = {};

    // The name in that language into *out; false, with *out untouched, for a language outside
    // 0..5.
    bool GetText(QString* out, int language) const;
    QString Text(int language) const;  // empty for a language outside 0..5
    void SetText(int language, const QString& name);
    // The same name in all six languages.
    void SetAll(const QString& name);
    void Clear();
};

// One signal source: its own names and the names of its cut modes (mode number -> names).
struct tagLangNames : tagNameSet {
    std::map<int, tagNameSet> m_mapModes;

    // The name in that language into *out, and out; null (out untouched) for a language outside
    // 0..5.
    QString* GetName(QString* out, int language) const { return GetText(out, language) ? out : nullptr; }
};
