// The caption settings, cut-mode and black-edge dialogs: what each shows, stores and sends.
#include "app/DisplaySettings.h"
#include "app/Language.h"
#include "controls/MYColorDialog.h"
#include "platform/Profile.h"
#include "settings/CutImageBlackEdgeDlg.h"
#include "sources/OpenWinMode.h"
#include "sources/WindowConfig.h"
#include "support/ModalScript.h"
#include "support/ProcessorLink.h"
#include "support/PromptRecorder.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QFile>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Controls are found by object name, so id 1200 means the child named "id1200". A missing control,
// or one that is not a T, fails the test and gives null, but the test runs on and the callers use
// the pointer at once.
template <class T = QLineEdit>
T* DialogItem(const QWidget& d, int id)
{
    T* w = qobject_cast<T*>(d.findChild<QWidget*>(QStringLiteral("id%1").arg(id)));
    EXPECT_NE(nullptr, w) << "control " << id;
    return w;
}

// QAbstractButton::click does nothing on a disabled button, so a click without effect can also
// mean the button was not enabled.
void ClickItem(const QWidget& d, int id)
{
    DialogItem<QPushButton>(d, id)->click();
}

// Points the one CDisplaySettings instance at a file in a temporary folder for the length of a
// test.
class windowConfigDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Values cached from a file read earlier would otherwise be able to answer for this one.
        platform::DropProfileCache();
        CDisplaySettings::GetInstance().Load(File());
    }
    // The settings instance outlives the fixture, so it is taken off this file while m_folder
    // still exists; members go only after TearDown.
    void TearDown() override { CDisplaySettings::GetInstance().Load(QString()); }
    QString File() const { return m_folder.File("WindowFont.txt"); }
    // Reads the value from disk, past the profile cache. "(none)" tells a key that was never
    // written from one stored with another value.
    QString Stored(const char* key)
    {
        platform::DropProfileCache();
        return platform::GetPrivateProfileString("setting", key, "(none)", File());
    }
    tagDisplaySettings Settings()
    {
        tagDisplaySettings s;
        CDisplaySettings::GetInstance().GetSettings(&s);
        return s;
    }
    testsupport::TempFolder m_folder;
};

class cutModeDialog : public ::testing::Test {
protected:
    void TearDown() override { SetLanguageIndex(m_nLanguage); }
    // The language index is global to the process. It is noted when the fixture is built and put
    // back in TearDown, since the test body leaves another one set.
    int m_nLanguage = GetLanguageIndex();
};

// Runs the dialog against a simulated processor, and collects the prompts it raises instead of
// leaving them on screen. m_link is declared after m_sim, so the connection is destroyed before
// the simulator it talks to.
class blackEdgeDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps googletest from running the test body, so no dialog opens
        // without a link.
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario("processor-korvath.json")));
        m_link = std::make_unique<testsupport::ProcessorLink>(m_sim.TcpPort("processor"));
        ASSERT_TRUE(m_link->Connected());
    }
    void TearDown() override { SetLanguageIndex(m_nLanguage); }
    // The crop as the simulator holds it, in the order horizontal start, width, vertical start,
    // height. An output that is not listed gives an empty vector, which equals no expected crop.
    std::vector<int> SimCut(int output)
    {
        std::vector<int> cut;
        for (const QJsonValue& o : m_sim.Processor().value("korvath").toObject().value("outputs").toArray())
            if (o.toObject().value("output").toInt() == output)
                for (const QJsonValue& v : o.toObject().value("cut").toArray())
                    cut.push_back(v.toInt());
        return cut;
    }
    std::unique_ptr<CCutImageBlackEdgeDlg> Open(int channel)
    {
        auto dialog = std::make_unique<CCutImageBlackEdgeDlg>();
        // 1920 x 1080 is the channel's full picture, the limit against which the test's crops are
        // checked.
        dialog->SetChannel(channel, 1920, 1080);
        dialog->show();
        return dialog;
    }
    static std::vector<QString> Shown(const QDialog& d)
    {
        // The ids do not follow the field order: 1203 is the vertical start and 1202 the height.
        // Listed this way the texts line up with the numbers of SimCut.
        return {DialogItem(d, 1200)->text(), DialogItem(d, 1201)->text(), DialogItem(d, 1203)->text(), DialogItem(d, 1202)->text()};
    }
    static void Enter(const QDialog& d, int hStart, int hWidth, int vStart, int vHeight)
    {
        DialogItem(d, 1200)->setText(QString::number(hStart));
        DialogItem(d, 1201)->setText(QString::number(hWidth));
        DialogItem(d, 1203)->setText(QString::number(vStart));
        DialogItem(d, 1202)->setText(QString::number(vHeight));
    }

    testsupport::SimProcess m_sim;
    std::unique_ptr<testsupport::ProcessorLink> m_link;
    testsupport::PromptRecorder m_prompts;
    int m_nLanguage = GetLanguageIndex();
};

using Texts = std::vector<QString>;

}  // namespace

TEST_F(windowConfigDialog, OkStoresAndWritesTheFileCancelWritesNothing)
{
    {
        CWindowConfig dialog;
        // No file exists yet, so 16 and 30 are the defaults.
        EXPECT_EQ("16", DialogItem(dialog, 2097)->text());
        EXPECT_EQ("30", DialogItem(dialog, 2098)->text());
        DialogItem(dialog, 2097)->setText("22");
        DialogItem<QCheckBox>(dialog, 2116)->setChecked(true);
        // The chosen colour takes effect at once, before OK.
        testsupport::ModalScript script;
        // The step has to be queued before the click, because the colour dialog is modal and the
        // click returns only after it has closed.
        script.Then<CMYColorDialog>([](CMYColorDialog* d) {
            d->setCurrentColor(QColor(1, 2, 3));
            d->accept();
        });
        ClickItem(dialog, 2099);
        EXPECT_EQ(1, script.Done());
        // Red sits in the lowest byte: 1 + 2 * 256 + 3 * 65536 is 0x030201.
        EXPECT_EQ(0x030201u, Settings().crScreenColor);
        // Cancel drops the typed 22 and writes no file, but the colour picked above stays in the
        // settings: the second dialog's OK stores it.
        ClickItem(dialog, 2);
        EXPECT_FALSE(QFile::exists(File()));
        EXPECT_EQ(16, Settings().nWindowFontHeight);
    }
    CWindowConfig dialog;
    DialogItem(dialog, 2098)->setText("40");
    DialogItem<QCheckBox>(dialog, 2101)->setChecked(true);
    ClickItem(dialog, 1);
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    EXPECT_EQ("40", Stored("screen_height"));
    EXPECT_EQ("16", Stored("window_height"));
    // The key has to be spelled exactly as the dialog writes it; with another spelling Stored
    // answers "(none)".
    EXPECT_EQ("1", Stored("window_backgroup_color_enble"));
    // The file holds the colour as a decimal number, here 197121.
    EXPECT_EQ(QString::number(0x030201), Stored("screen_color"));
    EXPECT_EQ(40, Settings().nScreenFontHeight);
}

TEST_F(cutModeDialog, FixedModesKeepTheirRectangleAndAFullInputSavesNothing)
{
    tagCutMode mode;
    // The upper right quarter of a 1920 x 1080 picture.
    mode.nX = 960;
    mode.nY = 0;
    mode.nWidth = 960;
    mode.nHeight = 540;
    mode.nId = 3;
    {
        COpenWinMode dialog;
        dialog.SetMode(mode, "右上");
        dialog.show();
        EXPECT_EQ("960", DialogItem(dialog, 1282)->text());
        EXPECT_EQ("540", DialogItem(dialog, 1285)->text());
        // Under id 3 the rectangle is locked and only the name, 1287, can be edited.
        for (int id : {1282, 1283, 1284, 1285})
            EXPECT_FALSE(DialogItem(dialog, id)->isEnabled()) << id;
        EXPECT_TRUE(DialogItem(dialog, 1287)->isEnabled());
        DialogItem(dialog, 1287)->setText("右上角");
        ClickItem(dialog, 1);
        EXPECT_EQ("右上角", dialog.GetName());
        EXPECT_EQ(960, dialog.GetMode().nWidth);
    }
    // The same rectangle under id 7 can be edited, so the lock follows the id and not the numbers.
    mode.nId = 7;
    {
        COpenWinMode dialog;
        dialog.SetMode(mode, "右上");
        dialog.show();
        EXPECT_TRUE(DialogItem(dialog, 1283)->isEnabled());
        DialogItem(dialog, 1283)->setText("abc");
        ClickItem(dialog, 1);
        EXPECT_EQ(0, dialog.GetMode().nWidth);  // no number reads 0
    }
    // Titles by language index, compared to the letter, double space included. Index 3 expects a
    // title that mentions no maximum, though its controls are disabled like the others.
    const std::pair<int, const char*> captions[] = {
        {0, "超过最大预案值"}, {1, "超過最大預案值"}, {2, "Value exceeds the  mode maximum"}, {3, "信号源图像切割模式"}};
    for (const auto& [language, caption] : captions) {
        SetLanguageIndex(language);
        COpenWinMode dialog;
        dialog.SetMode(mode, "右上");
        // The mode still has id 7, whose fields were editable above, so it is this call that
        // disables them.
        dialog.DisallowSave();
        dialog.show();
        EXPECT_EQ(QString::fromUtf8(caption), dialog.windowTitle());
        EXPECT_FALSE(DialogItem<QPushButton>(dialog, 1)->isEnabled());
        EXPECT_FALSE(DialogItem(dialog, 1287)->isEnabled());
        EXPECT_FALSE(DialogItem(dialog, 1283)->isEnabled());
    }
}

TEST_F(blackEdgeDialog, CropsInsideTheChannelAreSentOthersRefusedByName)
{
    auto dialog = Open(1);
    EXPECT_EQ((Texts{"0", "1920", "0", "1080"}), Shown(*dialog));

    // Clears the calls made while the dialog opened, so the count below covers the refused crop
    // alone.
    m_sim.ResetCalls();
    // Both numbers fit by themselves, but 100 + 1900 = 2000 runs past the width of 1920.
    Enter(*dialog, 100, 1900, 0, 1080);
    ClickItem(*dialog, 3);
    EXPECT_EQ(QStringList{"非法参数"}, m_prompts.Texts());
    EXPECT_EQ(0, m_sim.CallCount("KORVATHS_500_CVBS_CutBlackEdge"));
    // OK closes only when the crop went through.
    ClickItem(*dialog, 1);
    EXPECT_NE(QDialog::Accepted, dialog->result());

    // Fits both ways: 100 + 1800 = 1900 of 1920, and 20 + 1000 = 1020 of 1080.
    Enter(*dialog, 100, 1800, 20, 1000);
    ClickItem(*dialog, 1);
    EXPECT_EQ(QDialog::Accepted, dialog->result());
    EXPECT_EQ((std::vector<int>{100, 1800, 20, 1000}), SimCut(1));

    // A new dialog starts from the crop in force, not from the full size given to SetChannel.
    dialog = Open(1);
    EXPECT_EQ((Texts{"100", "1800", "20", "1000"}), Shown(*dialog));
    // Button 4 goes back to the full picture and sends it at once, without OK.
    ClickItem(*dialog, 4);
    EXPECT_EQ((Texts{"0", "1920", "0", "1080"}), Shown(*dialog));
    EXPECT_EQ((std::vector<int>{0, 1920, 0, 1080}), SimCut(1));

    SetLanguageIndex(2);
    // Drops the Chinese prompts of the refusals above, so the list holds only the one in the new
    // language.
    m_prompts.Forget();
    // One pixel too wide, from a start of 0.
    Enter(*dialog, 0, 1921, 0, 1080);
    ClickItem(*dialog, 3);
    EXPECT_EQ(QStringList{"Invalid parameter"}, m_prompts.Texts());
}
