#pragma once
// The interface language, its texts and its font.
//
// The language index: 0 Simplified Chinese, 1 Traditional Chinese, 2 English, 3 Spanish,
// 4 Korean, 5 Russian. The language in use is the one whose file g_strLanguageFile names
// (Languages\<name>.ini of the program folder); every part of the program asks GetLanguageIndex.
//
// Texts shown by string id come from string tables (app/StringTable.h): the program's own
// (Simplified Chinese) and one file per other language, read at start-up. A language whose table
// is missing keeps the table in use; an id its table lacks shows the program's own text.
// User-interface thread only.

#include "app/StringTable.h"

#include <QFont>
#include <QString>

#include <memory>
#include <optional>

constexpr int kLanguageCount = 6;

// The language file: program folder + "Languages\" + name + ".ini".
extern QString g_strLanguageFile;

// The language in use (0..5), from the file name of g_strLanguageFile (its folder does not
// count): "Spanish" 3, "English" 2, "ChineseT" 1, "Korean" 4, "Russian" 5, tested in this order;
// anything else 0.
int GetLanguageIndex();
// The operator's text of a Chinese and English pair: English when the language index is above 1.
QString LanguageText(const char* chinese, const char* english);
// The same with the Chinese in Traditional characters for language index 1.
QString LanguageText(const char* simplified, const char* traditional, const char* english);
// The interface text of a language key. No language file holds keyed texts, so every key
// gives an empty text; callers keep a text of their own for that case.
QString GetLanguageText(const QString& key);
// Makes the language file the one of index, in the folder of the current one (the program's
// Languages folder while there is none); an index outside 0..5 changes nothing.
void SelectLanguageFile(int index);
// The same as SelectLanguageFile.
void SetLanguageIndex(int index);
// The display name of the language in use: "Spanish", "English", "Traditional Chinese",
// "Simplified Chinese", "Korean" or "Russian", by the file name as GetLanguageIndex tests it
// ("Chinese" after "ChineseT"); "UNK" for a file of no known language.
QString GetLanguageName();
// The file name of a language's string table in Languages\strings\ ("English.txt"); empty for
// the program's own language and outside 0..5.
QString LanguageTableFileName(int index);

// The table dialogs, labels and texts load from (the language ApplyLanguage chose); null keeps
// the one in use.
void SetResourceModule(std::shared_ptr<const CStringTable> module);
std::shared_ptr<const CStringTable> GetResourceModule();
// The text of string id from the table in use, else the program's own; empty when neither has it.
QString LoadResourceString(uint id);

// Later LoadLanguageString calls read the table of this language, as the application object
// holds it; a language without a table reads the program's own.
void SetLanguageResourceHandle(int language);
// The text of string id from the table SetLanguageResourceHandle chose, else from the program's
// own, cut to 1023 characters; false (text unchanged) when neither has it.
bool LoadLanguageString(QString& text, uint id);
constexpr int kLanguageStringChars = 1024;

// The interface font of the language: a face and a height in pixels. Both are empty and 0 when
// no language has chosen one (the system's font then serves).
struct tagLogFont {
    int lfHeight = 0;
    QString lfFaceName;
    QFont ToFont() const;
};
extern tagLogFont g_lfInterface;
// The font object of the interface font; only some languages create it.
extern std::optional<QFont> g_fontInterface;
