// The text overlay dialog against a simulated processor: what reaches the processor, what the
// caption says and what font_list.txt keeps.
#include "app/Language.h"
#include "controls/MYColorDialog.h"
#include "controls/MYFondDialog.h"
#include "devices/contrl/Contrl.h"
#include "platform/Profile.h"
#include "settings/FontOverlap.h"
#include "support/ModalScript.h"
#include "support/ProcessorLink.h"
#include "support/PromptRecorder.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Control ids for GetDlgItem. kApply sends and leaves the dialog open, while kOk sends and then
// closes it.
enum Control {
    kText = 1200,
    kHeight = 1189,
    kFont = 3,
    kFront = 4,
    kMode = 1178,
    kStartX = 1203,
    kStartY = 1204,
    kXOffset = 2114,
    kYOffset = 2115,
    kApply = 8,
    kOk = 1,
};

// Stands in for the program around the dialog. The fields are public so that a test can change the
// controller before it opens one, as the serial test does.
class TestOverlayContext : public IFontOverlapContext {
public:
    tagControllerInfo CurrentController() const override { return controller; }
    QString ControllerDir() const override { return dir; }
    tagControllerInfo controller;
    QString dir;
};

class overlay_dialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: the link needs the port of a running simulator, and the dialog needs
        // the link to send anything.
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario("text-overlay.json")));
        m_link = std::make_unique<testsupport::ProcessorLink>(m_sim.Port());
        ASSERT_TRUE(m_link->Connected());
        m_context.controller.nNetMode = 1;
        m_context.dir = m_folder.Path() + "Controllers/1/";
        // Connecting may leave calls in the simulator's log. They are dropped here, so a test can
        // expect an empty log when the dialog sends nothing.
        m_sim.ResetCalls();
    }

    std::unique_ptr<CFontOverlap> Open(int channel, int type, int quadrant)
    {
        auto dialog = std::make_unique<CFontOverlap>(m_context);
        // The target is set before the dialog is shown. Channel and quadrant also form the key
        // under which earlier settings are found in font_list.txt.
        dialog->SetOverlayTarget(channel, type, quadrant);
        dialog->show();
        return dialog;
    }
    template <class T = QLineEdit>
    static T* Item(const CFontOverlap& d, int id)
    {
        T* w = qobject_cast<T*>(d.GetDlgItem(id));
        EXPECT_NE(nullptr, w) << "control " << id;
        return w;
    }
    static void Fill(const CFontOverlap& d, const QString& text, int startX, int startY)
    {
        Item(d, kText)->setText(text);
        Item(d, kHeight)->setText("30");
        Item(d, kStartX)->setText(QString::number(startX));
        Item(d, kStartY)->setText(QString::number(startY));
        Item(d, kXOffset)->setText("4");
        Item(d, kYOffset)->setText("6");
        // Index 2 in the list stands for mode 3: the processor gets the index plus one, while the
        // file keeps the index itself as mode_index.
        Item<QComboBox>(d, kMode)->setCurrentIndex(2);
    }
    static void Click(const CFontOverlap& d, int id) { Item<QPushButton>(d, id)->click(); }

    QJsonArray Overlays() { return m_sim.Processor().value("textOverlays").toArray(); }
    QString File() const { return m_folder.File("Controllers/1/FontOverlap/font_list.txt"); }
    QString Stored(const QString& key) { return platform::GetPrivateProfileString("FONTOVERLAP", key, "?", File()); }

    testsupport::TempFolder m_folder;
    testsupport::SimProcess m_sim;
    std::unique_ptr<testsupport::ProcessorLink> m_link;
    TestOverlayContext m_context;
    testsupport::PromptRecorder m_prompts;
};

TEST_F(overlay_dialog, ApplySendsTheRecordAndKeepsTheSettings)
{
    struct Case {
        int channel;
        int type;
        int quadrant;
        const char* caption;
        int area[4];
        int start[2];
    };
    // Area is x, y, width and height. Type 9 takes a quarter of the picture: quadrant 2 of 1920 x
    // 1080 starts at 960, so a typed start of 10 is sent as 970. Types 1 and 2 take the whole
    // picture, and their caption has the angle brackets.
    const Case cases[] = {
        {3, 9, 2, "OK ", {960, 0, 960, 540}, {970, 20}},
        {5, 1, 1, "<OK> ", {0, 0, 1280, 1024}, {10, 20}},
        {1, 2, 1, "<OK> ", {0, 0, 1920, 1080}, {10, 20}},
        // The processor tells no size: the overlay goes over an empty area all the same.
        {7, 9, 4, "OK ", {0, 0, 0, 0}, {10, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "channel " << c.channel);
        auto dialog = Open(c.channel, c.type, c.quadrant);
        Fill(*dialog, QStringLiteral("东门 %1").arg(c.channel), 10, 20);
        Click(*dialog, kApply);
        EXPECT_EQ(QString::fromLatin1(c.caption), dialog->windowTitle());

        QJsonObject overlay;
        // The simulator still holds the overlays of earlier cases, so the one for this channel has
        // to be picked out.
        for (const QJsonValue& v : Overlays())
            if (v.toObject().value("channel").toInt() == c.channel)
                overlay = v.toObject();
        ASSERT_FALSE(overlay.isEmpty());
        EXPECT_EQ(QJsonArray({c.area[0], c.area[1], c.area[2], c.area[3]}), overlay.value("area").toArray());
        EXPECT_EQ(QJsonArray({c.start[0], c.start[1]}), overlay.value("start").toArray());
        EXPECT_EQ(QStringLiteral("东门 %1").arg(c.channel), overlay.value("text").toString());
        EXPECT_EQ(3, overlay.value("mode").toInt());
        EXPECT_EQ(30, overlay.value("height").toInt());
        EXPECT_EQ(QJsonArray({255, 0, 0}), overlay.value("front").toArray()) << "the default front colour, red";

        // Byte for byte what the packer makes of the settings and the size the processor told.
        tagOverlayChannelReport report;
        if (c.type == 1) {
            // The VGA report gives the last pixel, not the size: 1279 and 1023 stand for 1280 x
            // 1024. For channel 7 the report stays at its defaults, which matches the empty area.
            report.vga.nHEnd = 1279;
            report.vga.nVEnd = 1023;
        } else if (c.channel != 7) {
            report.picture.nWidth = 1920;
            report.picture.nHeight = 1080;
        }
        tagOVERLAPCONTEXT expected;
        // Comparing the whole record as hex also covers fields that the simulator does not list
        // one by one.
        ASSERT_TRUE(PackOverlayRecord(dialog->Settings(), {c.channel, c.type, c.quadrant}, report, &expected));
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&expected), sizeof(expected)).toHex().toUpper(),
                  overlay.value("record").toString().toLatin1());

        // Keys begin with channel and quadrant, as in 3_2_text, so the four quarters of one
        // channel keep separate settings.
        const QString prefix = QStringLiteral("%1_%2_").arg(c.channel).arg(c.quadrant);
        EXPECT_EQ(QStringLiteral("东门 %1").arg(c.channel), Stored(prefix + "text"));
        EXPECT_EQ(QStringLiteral("4"), Stored(prefix + "xOffset"));
        EXPECT_EQ(QStringLiteral("2"), Stored(prefix + "mode_index"));
    }

    // A later run on the same quarter starts from what was kept.
    auto again = Open(3, 9, 2);
    EXPECT_EQ(QStringLiteral("东门 3"), Item(*again, kText)->text());
    EXPECT_EQ(QStringLiteral("30"), Item(*again, kHeight)->text());
    EXPECT_EQ(QStringLiteral("6"), Item(*again, kYOffset)->text());
    EXPECT_EQ(2, Item<QComboBox>(*again, kMode)->currentIndex());
    EXPECT_EQ(3, again->Settings().nMode);
    // Quadrant 1 of the same channel has had nothing applied, and the window opens with its plain
    // title.
    EXPECT_EQ(QStringLiteral("字符叠加"), Open(3, 9, 1)->windowTitle());
    testsupport::WriteWindowPicture(*again, "overlay_dialog.png");
}

TEST_F(overlay_dialog, RefusedOverlayShowsErrorAndKeepsTheFile)
{
    // The comment line and the short list of keys make a rewrite visible: a file that was saved
    // again would hardly match byte for byte.
    ASSERT_TRUE(m_folder.Write("Controllers/1/FontOverlap/font_list.txt",
                               "; kept as it is\r\n[FONTOVERLAP]\r\n3_2_text=before\r\n3_2_mode=1\r\n"));
    const QByteArray before = m_folder.Read("Controllers/1/FontOverlap/font_list.txt");
    ASSERT_TRUE(m_sim.Refuse("HT_FontOverlayContextFun"));
    auto dialog = Open(3, 9, 2);
    EXPECT_EQ(QStringLiteral("before"), Item(*dialog, kText)->text());
    Fill(*dialog, QStringLiteral("after"), 10, 20);
    Click(*dialog, kOk);
    EXPECT_EQ(QStringLiteral("ERROR "), dialog->windowTitle());
    EXPECT_FALSE(dialog->isVisible()) << "OK closes whatever the result";
    // Exactly one call: a refusal is not followed by a second attempt.
    EXPECT_EQ(1, m_sim.CallCount("HT_FontOverlayContextFun"));
    EXPECT_EQ(before, m_folder.Read("Controllers/1/FontOverlap/font_list.txt"));
    EXPECT_TRUE(Overlays().isEmpty());
}

TEST_F(overlay_dialog, SerialControllerIsToldAndNothingIsSent)
{
    m_context.controller.nNetMode = 0;
    // The language file is a global setting, so it is kept here and put back after the loop.
    const QString language = g_strLanguageFile;
    for (const auto& [file, caption] : {std::pair{"Chinese.ini", "串口通讯模式不支持字符叠加"},
                                        std::pair{"English.ini", "Don't support to transmit file by COM"}}) {
        g_strLanguageFile = m_folder.Path() + "Languages/" + file;
        auto dialog = Open(3, 9, 2);
        Fill(*dialog, QStringLiteral("serial"), 10, 20);
        Click(*dialog, kApply);
        EXPECT_EQ(QString::fromUtf8(caption), dialog->windowTitle());
    }
    g_strLanguageFile = language;
    // Checked once after both rounds, so neither language let a call through. Nothing may be
    // stored either, since nothing was shown on a wall.
    EXPECT_TRUE(m_sim.CallOrder().isEmpty()) << m_sim.CallOrder().join(", ").toStdString();
    EXPECT_FALSE(QFile::exists(File()));
}

TEST_F(overlay_dialog, TextTooLongForTheRecordIsRefusedUnsent)
{
    auto dialog = Open(3, 9, 2);
    // The length is checked before sending: the operator gets one prompt, the caption stays as it
    // was at opening, and neither the processor nor the file sees the text.
    Fill(*dialog, QString(128, u'x'), 10, 20);
    Click(*dialog, kApply);
    ASSERT_EQ(1, m_prompts.Texts().size());
    EXPECT_TRUE(m_prompts.Texts().first().contains(QStringLiteral("输入字符")));
    EXPECT_EQ(QStringLiteral("字符叠加"), dialog->windowTitle());
    EXPECT_TRUE(m_sim.CallOrder().isEmpty()) << m_sim.CallOrder().join(", ").toStdString();
    EXPECT_FALSE(QFile::exists(File()));
}

// The start edits keep nothing below 1 while typed; Apply reads them as they stand.
TEST_F(overlay_dialog, StartEditsAndTheFontAndColourDialogs)
{
    auto dialog = Open(1, 2, 1);
    // Settings hold 0 for the negative start while it is being typed, but the box keeps its text.
    // Apply reads the box again, so -5 is what the processor gets at the end.
    Item(*dialog, kStartX)->setText("-5");
    EXPECT_EQ(0, dialog->Settings().nPosX);

    // A scalable family with a bold face, as the dialog lists scalable fonts only.
    QString family;
    for (const QString& f : QFontDatabase::families())
        if (family.isEmpty() && QFontDatabase::isScalable(f) && QFontDatabase::styles(f).contains("Bold"))
            family = f;
    ASSERT_FALSE(family.isEmpty()) << "no scalable font with a bold face is installed";
    // The steps run in the order in which the dialogs open: first the font dialog, then the colour
    // dialog. Both are registered before the clicks, which block until the dialog is closed.
    testsupport::ModalScript script;
    script.Then<CMYFondDialog>([&](CMYFondDialog* d) {
        EXPECT_EQ(QStringLiteral("确定"), d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->text());
        QFont font(family);
        font.setPointSize(40);
        font.setWeight(QFont::Bold);
        d->setCurrentFont(font);
        ASSERT_NE(nullptr, d->ColorList());
        d->ColorList()->setCurrentIndex(d->ColorList()->findData(0x00FF0000u));  // blue
        d->accept();
    });
    script.Then<CMYColorDialog>([](CMYColorDialog* d) {
        d->setCurrentColor(QColor(1, 2, 3));
        d->accept();
    });
    Click(*dialog, kFont);
    EXPECT_EQ(family, dialog->Settings().strFaceName);
    EXPECT_EQ(1, dialog->Settings().bBold);
    // The font dialog fills the height box as well: 40 points become a height of 40. It also sets
    // the front colour, which the colour dialog then replaces.
    EXPECT_EQ(QStringLiteral("40"), Item(*dialog, kHeight)->text());
    EXPECT_EQ(40, dialog->Settings().nFontHeight);
    EXPECT_EQ(0x00FF0000u, dialog->Settings().crFront);
    Click(*dialog, kFront);
    EXPECT_EQ(2, script.Done());
    // The colour is packed with red in the lowest byte, then green, then blue, so 1, 2, 3 becomes
    // 0x00030201.
    EXPECT_EQ(0x00030201u, dialog->Settings().crFront);

    Click(*dialog, kApply);
    ASSERT_EQ(1, Overlays().size());
    const QJsonObject overlay = Overlays().first().toObject();
    EXPECT_EQ(QJsonArray({-5, 0}), overlay.value("start").toArray());
    EXPECT_EQ(QJsonArray({1, 2, 3}), overlay.value("front").toArray());
    EXPECT_EQ(1, overlay.value("bold").toInt());
}

}  // namespace
