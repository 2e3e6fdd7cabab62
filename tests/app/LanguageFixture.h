#pragma once
// Keeps the language state of the process (language file, string tables, fonts) for the length of
// a scope, so that tests that change the language leave the next test the language they found.

#include "app/Language.h"
#include "app/TessalyApp.h"
#include "ui/BarFonts.h"

#include <QApplication>

#include <algorithm>
#include <iterator>

namespace languagetest {

class ScopedLanguageState {
public:
    ScopedLanguageState()
        : m_file(g_strLanguageFile), m_inUse(theApp.m_hLangModuleInUse), m_resource(GetResourceModule()),
          m_lf(g_lfInterface), m_font(g_fontInterface), m_barsFont(GetBarsRegularFont()), m_menuFont(GetMenuFont())
    {
        std::copy(std::begin(theApp.m_hLangModule), std::end(theApp.m_hLangModule), std::begin(m_modules));
    }
    ~ScopedLanguageState()
    {
        g_strLanguageFile = m_file;
        std::copy(std::begin(m_modules), std::end(m_modules), std::begin(theApp.m_hLangModule));
        theApp.m_hLangModuleInUse = m_inUse;
        SetResourceModule(m_resource ? m_resource : CStringTable::Program());
        SetLanguageResourceHandle(0);
        g_lfInterface = m_lf;
        g_fontInterface = m_font;
        SetBarsRegularFont(m_barsFont);
        SetMenuFont(m_menuFont);
    }
    ScopedLanguageState(const ScopedLanguageState&) = delete;
    ScopedLanguageState& operator=(const ScopedLanguageState&) = delete;

private:
    QString m_file;
    std::shared_ptr<const CStringTable> m_modules[kLanguageCount];
    std::shared_ptr<const CStringTable> m_inUse;
    std::shared_ptr<const CStringTable> m_resource;
    tagLogFont m_lf;
    std::optional<QFont> m_font;
    QFont m_barsFont;
    QFont m_menuFont;
};

}  // namespace languagetest
