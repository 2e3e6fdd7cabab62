// Changing the interface language while a window is open, and the fall-backs of the tables.

#include "app/ChangeSignalName.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/StringTable.h"
#include "app/Translations.h"
#include "cameras/FindCameraDlg.h"
#include "support/InterfaceLanguage.h"
#include "support/TestSupport.h"
#include "support/TextFit.h"
#include "support/VisibleText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace languageswitch {

// Collects the window title and the texts of labels and buttons. Sorting makes two lists
// comparable whatever order the child widgets are found in.
QStringList ShownTexts(const QWidget& dialog)
{
    QStringList texts{dialog.windowTitle()};
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        texts.append(label->text());
    for (const QPushButton* button : dialog.findChildren<QPushButton*>())
        texts.append(button->text());
    texts.sort();
    return texts;
}

TEST(languageSwitch, AnOpenDialogFollowsEachLanguageAndComesBack)
{
    // The languages go by index: 0 is Simplified Chinese, 1 Traditional Chinese and 2 English. The
    // dialog is created once and stays open, so each switch has to change the existing widgets.
    testsupport::ScopedInterfaceLanguage language(0);
    CChangeSignalName dialog;
    dialog.show();
    const QStringList simplified = ShownTexts(dialog);
    EXPECT_EQ(QStringLiteral("更改信号源名称"), dialog.windowTitle());

    language.Switch(2);
    EXPECT_EQ(QStringLiteral("Rename Input"), dialog.windowTitle());
    EXPECT_TRUE(ShownTexts(dialog).contains(QStringLiteral("Cancel")));
    // Looks for Chinese characters left anywhere in the dialog, which would be a text that did not
    // follow the switch.
    EXPECT_EQ(QStringList(), testsupport::CjkTexts(&dialog));

    // Traditional Chinese is derived from the same texts, character by character.
    language.Switch(1);
    EXPECT_EQ(QStringLiteral("更改信號源名稱"), dialog.windowTitle());
    EXPECT_TRUE(ShownTexts(dialog).contains(QStringLiteral("確定")));

    // Goes back by way of English, so the Chinese texts have to be found anew from their source
    // and cannot simply be what was left on the widgets.
    language.Switch(2);
    language.Switch(0);
    EXPECT_EQ(simplified, ShownTexts(dialog));
}

TEST(languageSwitch, AStringTheLanguagesTableLacksShowsInEnglishThenInTheProgramsOwn)
{
    testsupport::ScopedInterfaceLanguage language(1);
    // The three ids cover the three steps of the fall-back: 616 is in the Traditional Chinese
    // table, 962 in the English one alone, and 1010 in neither, so it comes from the program's
    // own.
    auto traditional = std::make_shared<CStringTable>();
    ASSERT_TRUE(traditional->Parse(QByteArray("616=切換到:\n"), QStringLiteral("ChineseTrad.txt")));
    auto english = std::make_shared<CStringTable>();
    ASSERT_TRUE(english->Parse(QByteArray("616=Switch to:\n962=Quick to Top\n"), QStringLiteral("English.txt")));
    theApp.m_hLangModule[1] = traditional;
    theApp.m_hLangModule[2] = english;
    // Both calls are needed: ApplyLanguage chooses the table for LoadResourceString,
    // SetLanguageResourceHandle the one for LoadLanguageString.
    theApp.ApplyLanguage(1, 0);
    SetLanguageResourceHandle(1);

    EXPECT_EQ(QString::fromUtf8("切換到:"), LoadResourceString(616));
    EXPECT_EQ(QStringLiteral("Quick to Top"), LoadResourceString(962));
    // The expected text is taken from the program's table and not spelled out here, so the test
    // still holds when the wording changes.
    const QString* own = CStringTable::Program()->Find(1010);
    ASSERT_NE(nullptr, own);
    EXPECT_EQ(*own, LoadResourceString(1010));
    QString text;
    ASSERT_TRUE(LoadLanguageString(text, 962));
    EXPECT_EQ(QStringLiteral("Quick to Top"), text);
    // A text no table knows keeps its own words rather than an empty label.
    EXPECT_EQ(QString::fromUtf8("未译的文字"), QCoreApplication::translate("languageswitch", "未译的文字"));
}

// A button whose text the language's table lacks shows the fall-back (English, then the
// program's own) whole, never empty.
TEST(languageSwitch, AButtonWhoseTextTheTableLacksShowsItsFallBackWhole)
{
    struct Case {
        const char* what;
        QByteArray english;  // the English table; the Traditional Chinese one lacks "Find" (1184)
        QString find;
    };
    // Id 897 is in the Traditional Chinese table in both cases, so the Refresh button shows that
    // the chosen language is in use while Find falls back.
    const Case cases[] = {
        {"English has it", "1184=Find\n897=Refresh\n", QStringLiteral("Find")},
        {"no table has it", "897=Refresh\n", QString::fromUtf8("查找")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Created inside the loop, so the language state is put back after each case and the
        // tables of one do not reach the next.
        testsupport::ScopedInterfaceLanguage language(1);
        auto traditional = std::make_shared<CStringTable>();
        ASSERT_TRUE(traditional->Parse(QByteArray("897=重新整理\n"), QStringLiteral("ChineseTrad.txt")));
        auto english = std::make_shared<CStringTable>();
        ASSERT_TRUE(english->Parse(c.english, QStringLiteral("English.txt")));
        theApp.m_hLangModule[1] = traditional;
        theApp.m_hLangModule[2] = english;
        theApp.ApplyLanguage(1, 0);

        // The host is declared before the pad so that it is destroyed after it. A parent widget
        // deletes the children it still has, which must not happen to an object on the stack.
        QWidget host;
        CFindCameraDlg pad;
        ASSERT_TRUE(pad.Create(&host));
        pad.UpdateCaptions();
        EXPECT_EQ(pad.FindButton()->text(), c.find);
        EXPECT_EQ(pad.RefreshButton()->text(), QString::fromUtf8("重新整理"));
        // The fall-back can be longer than the text the button was laid out for, so the test also
        // asks whether a text is cut off.
        EXPECT_EQ(testsupport::CutTexts(pad), QStringList());
    }
}

TEST(languageSwitch, ADamagedTableIsLoggedOnceAndLeftOut)
{
    testsupport::TempFolder folder;
    ASSERT_TRUE(SetLogDir(folder.Path() + "Log"));
    const QString tables = folder.Path() + "tables";
    ASSERT_TRUE(QDir().mkpath(tables));
    // A good table lies beside the damaged one to show that the damaged file is left out alone and
    // does not stop the other from loading.
    ASSERT_TRUE(QFile::copy(QStringLiteral(":/translations/app_en.qm"), tables + "/app_en.qm"));
    QFile damaged(tables + "/zz_en.qm");
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a table");
    damaged.close();

    testsupport::ScopedInterfaceLanguage language(0);
    SetInterfaceTableFolder(tables);
    // The second call meets the same damaged file again and must stay silent; the count at the end
    // is 1 for both calls together.
    InstallInterfaceTranslators(2);
    InstallInterfaceTranslators(2);
    // The list has to be read at this point, because the next two lines go back to the built-in
    // tables and to Simplified Chinese.
    const QStringList installed = InstalledInterfaceTables();
    SetInterfaceTableFolder(QStringLiteral(":/translations"));
    InstallInterfaceTranslators(0);

    EXPECT_EQ(QStringList{tables + "/app_en.qm"}, installed);
    QByteArray log;
    for (const QString& name : QDir(folder.Path() + "Log").entryList(QDir::Files))
        log += folder.Read("Log/" + name);
    EXPECT_EQ(1, log.count("zz_en.qm"));
}

}  // namespace languageswitch
