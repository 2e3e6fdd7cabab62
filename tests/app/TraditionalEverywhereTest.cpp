// The Traditional Chinese check itself, and the texts the Traditional interface takes from outside
// the generated tables: a Simplified text shown in any kind of widget is found by the build's own
// conversion while a Traditional one and the operator's data pass; the Traditional string table
// and the texts given per language index read in Traditional characters.
#include "support/TraditionalText.h"

#include "app/Language.h"
#include "app/LoginController.h"
#include "cameras/PreViewCardSetting.h"
#include "settings/TimingClock.h"
#include "sources/EdidFile.h"
#include "support/InterfaceLanguage.h"
#include "support/PromptRecorder.h"
#include "ui/RibbonStatusBar.h"
#include "ui/RibbonStatusPane.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace traditionaleverywheretest {

// A form showing each text in a label, a button, a combo box item, a tree item, a status pane and
// a menu item.
std::unique_ptr<QWidget> FormShowing(const QStringList& texts)
{
    auto form = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(form.get());
    for (const QString& text : texts) {
        layout->addWidget(new QLabel(text));
        layout->addWidget(new QPushButton(text));
        auto* combo = new QComboBox;
        combo->addItem(text);
        layout->addWidget(combo);
        auto* tree = new QTreeWidget;
        new QTreeWidgetItem(tree, {text});
        layout->addWidget(tree);
        auto* bar = new CRibbonStatusBar;
        bar->AddElement(new CRibbonStatusPane(1, text), QStringLiteral("pane"));
        layout->addWidget(bar);
        auto* button = new QPushButton(QStringLiteral("..."));
        auto* menu = new QMenu(button);
        menu->addAction(text);
        button->setMenu(menu);
        layout->addWidget(button);
    }
    return form;
}

QStringList Found(const QStringList& texts, const QStringList& data = {})
{
    const std::unique_ptr<QWidget> form = FormShowing(texts);
    form->show();
    QList<testsupport::ShownText> shown = testsupport::ShownChineseTexts(*form, data);
    for (QMenu* menu : form->findChildren<QMenu*>())
        shown << testsupport::ShownCjkMenuTexts(menu, data);
    return testsupport::SimplifiedTexts(shown);
}

TEST(traditionalEverywhere, TheCheckFindsASimplifiedTextInEachKindOfWidgetAndPassesTraditionalTextsAndData)
{
    const QString simplified = QStringLiteral("报警配置");
    const QStringList found = Found({simplified});
    for (const char* where : {"QLabel: ", "QPushButton: ", "QComboBox[0]: ", "QTreeWidget[0,0]: ", "status pane 1: ",
                              "CRibbonStatusPane/toolTip: ", "menu/: "}) {
        EXPECT_EQ(found.filter(QLatin1String(where)).size(), 1) << where << "\n" << found.join('\n').toStdString();
    }
    EXPECT_EQ(found.filter(QStringLiteral("(Traditional: 報警配置)")).size(), 6) << "and the pane's tip, in bold";

    // Traditional texts, a text without Chinese, one of two lines, and a name the operator gave.
    EXPECT_EQ(Found({QStringLiteral("報警配置"), QStringLiteral("DVI 1"), QStringLiteral("第一行\n第二行"), simplified},
                    {simplified}),
              QStringList());
    EXPECT_EQ(Found({QStringLiteral("第一行\n第二组")}).filter(QStringLiteral("QLabel: ")),
              QStringList{QStringLiteral("QWidget/QLabel: 第一行\n第二组 (Traditional: 第一行\n第二組)")})
        << "the second line of a text is judged too";
}

// Every text of the Traditional string table the program folder starts with.
TEST(traditionalEverywhere, TheTraditionalStringTableReadsInTraditionalCharacters)
{
    QFile file(QStringLiteral(TESSALY_SOURCE_DIR "/res/home-template/Languages/strings/ChineseTrad.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QList<testsupport::ShownText> texts;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('#')) || !line.contains(QLatin1Char('=')))
            continue;
        texts.append({line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1)});
    }
    ASSERT_GT(texts.size(), 200);
    const QStringList found = testsupport::SimplifiedTexts(texts);
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
}

// Prompts that pick their Chinese text by the language index, none of them in a form the fit
// check opens: in the Traditional interface each reads in Traditional characters, the parts a
// text is put together from too.
TEST(traditionalEverywhere, PromptsGivenPerLanguageIndexReadInTraditionalCharacters)
{
    languagetest::ScopedLanguageState state;
    SetLanguageIndex(1);
    testsupport::PromptRecorder prompts;
    CLoginController login;
    login.LoginDirect(QString(64, QLatin1Char('n')), QStringLiteral("pw"));
    const QList<testsupport::ShownText> texts = {
        {QStringLiteral("encoder address"), EncoderAddressMessage(EncoderAddressFault::Gateway, GetLanguageIndex())},
        {QStringLiteral("timing and its field's name"), TimingRefusal(tagRESOLUTION_TIMING{}, 0)},
        {QStringLiteral("EDID file"), InvalidEdidText()},
        {QStringLiteral("login and its field's name"), prompts.Texts().value(0)},
    };
    for (const testsupport::ShownText& shown : texts)
        ASSERT_FALSE(shown.text.isEmpty()) << shown.where.toStdString();
    const QStringList found = testsupport::SimplifiedTexts(texts);
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
}

}  // namespace traditionaleverywheretest
