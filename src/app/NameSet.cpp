/*
 * Reads and writes one name per language in fixed-size slots, checking a language index before it
 * picks a slot.
 */
#include "app/NameSet.h"

#include <algorithm>
#include <iterator>

namespace {

bool IsLanguage(int language)
{
    return language >= 0 && language < kNameLanguageCount;
}

}  // namespace

bool tagNameSet::GetText(QString* out, int language) const
{
    if (!IsLanguage(language) || !out)
        return false;
    *out = FixedText(szNames[language]);
    return true;
}

QString tagNameSet::Text(int language) const
{
    return IsLanguage(language) ? FixedText(szNames[language]) : QString();
}

void tagNameSet::SetText(int language, const QString& name)
{
    if (IsLanguage(language))
        SetFixedText(szNames[language], name);
}

void tagNameSet::SetAll(const QString& name)
{
    for (auto& slot : szNames)
        SetFixedText(slot, name);
}

void tagNameSet::Clear()
{
    // Blanks the whole field, not only the first character, so nothing of an older name is copied
    // along with the record.
    for (auto& slot : szNames)
        std::fill(std::begin(slot), std::end(slot), u'\0');
}
