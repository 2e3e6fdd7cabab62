#pragma once
// The interface language and the program's string table.
//
// The language index: 0 Simplified Chinese, 1 Traditional Chinese, 2 English, 3 Spanish,
// 4 Korean, 5 Russian. Texts the program shows by string id come from the table of the
// language in use; the program's own table is the Simplified Chinese one, and a language whose
// table lacks an id shows the program's own text, as a missing language library did.
// User-interface thread only.

#include <QString>

// The language in use (0..5).
int GetLanguageIndex();
// Makes index the language in use; an index outside 0..5 changes nothing.
void SetLanguageIndex(int index);
// The display name of the language in use: "Simplified Chinese", "Traditional Chinese",
// "English", "Spanish", "Korean" or "Russian".
QString GetLanguageName();

// The text of string id in the language in use; empty when no table has it.
QString LoadResourceString(uint id);

// Later LoadLanguageString calls read the table of this language (the ribbon sets it to the
// language it was built in).
void SetLanguageResourceHandle(int language);
// The text of string id from the table SetLanguageResourceHandle chose, in text; false (text
// unchanged) when no table has it.
bool LoadLanguageString(QString& text, uint id);
