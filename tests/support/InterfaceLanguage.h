#pragma once
// The interface language of the process for the length of a scope.
//
// languagetest::ScopedLanguageState keeps the language state (language file, string tables,
// fonts, translators) and gives it back at its end, so that tests that change the language leave
// the next test the language they found. testsupport::ScopedInterfaceLanguage also sets a
// language as the program does when the operator picks it: its language file, its string table
// from the source tree's program-folder template, and its translators.

#include "app/Language.h"
#include "app/TessalyApp.h"
#include "app/Translations.h"
#include "ui/BarFonts.h"

#include <QApplication>
#include <QEvent>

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
        // The translators follow the restored language file.
        InstallInterfaceTranslators(GetLanguageIndex());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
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

namespace testsupport {

class ScopedInterfaceLanguage {
public:
    // index: 0 Simplified Chinese, 1 Traditional Chinese, 2 English (3..5 show English texts).
    explicit ScopedInterfaceLanguage(int index)
    {
        for (int language = 1; language < kLanguageCount; ++language) {
            auto table = std::make_shared<CStringTable>();
            const QString path = QStringLiteral(TESSALY_SOURCE_DIR "/res/home-template/Languages/strings/") +
                                 LanguageTableFileName(language);
            theApp.m_hLangModule[language] = table->Load(path) ? std::move(table) : nullptr;
        }
        Switch(index);
    }
    // Changes the language as the language command does; open windows get their
    // language-change event before this returns.
    void Switch(int index)
    {
        SelectLanguageFile(index);
        theApp.ApplyLanguage(index, 0);
        SetLanguageResourceHandle(index);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    }

private:
    languagetest::ScopedLanguageState m_state;
};

}  // namespace testsupport
