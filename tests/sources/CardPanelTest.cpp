// The card panel: where the chassis drawing puts each card's connectors, what its clicks open,
// the output card settings popup and the per-card panel of an input, against the simulator.
#include "app/InputTable.h"
#include "app/Language.h"
#include "app/OutputTable.h"
#include "app/TessalyApp.h"
#include "platform/Profile.h"
#include "sources/CardPanel.h"
#include "sources/CardPorts.h"
#include "sources/ContrlPanel.h"
#include "sources/ContrlPanelData.h"
#include "sources/OutputCardSetting.h"
#include "support/ModalScript.h"
#include "support/ProcessorLink.h"
#include "support/PromptRecorder.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QFileDialog>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Tests the chassis drawing from its geometry up to the popups its connectors open. The
// cardPanelPorts tests call the layout and hit functions directly on small card lists, without a
// simulator. The other suites share CardSimFixture, which connects a simulated processor, loads
// the card tables and restores the globals afterwards. Their tests click the drawing or a popup's
// buttons, then compare the widgets, the table file and the processor's state as the simulator
// reports it.
tagSourceRecord CardInput(int id, int type)
{
    tagSourceRecord record;
    record.nSlotId = id;
    record.nCardType = type;
    return record;
}

// Builds the map SetCards and OutputPorts take, with the key repeated in nSlotId. An id given
// twice keeps one entry with the later type.
std::map<int, tagOUTPUTSOURCE> Outputs(std::initializer_list<std::pair<int, int>> cards)
{
    std::map<int, tagOUTPUTSOURCE> outputs;
    for (const auto& [id, type] : cards) {
        outputs[id].nSlotId = id;
        outputs[id].nCardType = type;
    }
    return outputs;
}

using Ports = std::vector<tagCardPort>;

// Finds a control by its object name, so 1608 is looked up as "id1608". A missing control or one
// of another class records a failure and returns null without ending the test, so callers that
// chain on the result need the control to exist.
template <class T = QLineEdit>
T* Item(const QWidget& d, int id)
{
    T* w = qobject_cast<T*>(d.findChild<QWidget*>(QStringLiteral("id%1").arg(id)));
    EXPECT_NE(nullptr, w) << "control " << id;
    return w;
}

// click() runs the button's handler without a mouse event: it also works on a hidden button, and
// does nothing on a disabled one.
void Click(const QWidget& d, int id)
{
    Item<QPushButton>(d, id)->click();
}

// A middle point of the port's connector.
QPoint On(const tagCardPort& port)
{
    // A port at 6,120 gives 26,160, well inside the 6..45 by 120..189 area that the hit test
    // accepts for a type 2 card.
    return {port.x + 20, port.y + 40};
}

// Empty on purpose: it gives these tests their suite name and spares them the simulator.
class cardPanelPorts : public ::testing::Test {};

// A processor held by the simulator (outputs 2 and 3 are CVBS cards, 2 sending YPbPr), its
// output table in a scratch file, and the card panel on chosen cards.
class CardSimFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario(Scenario())));
        m_link = std::make_unique<testsupport::ProcessorLink>(m_sim.TcpPort("processor"));
        ASSERT_TRUE(m_link->Connected());
        // Dropped before the loads, so the tables are read from the scratch path and not from
        // profile contents kept by an earlier test.
        platform::DropProfileCache();
        // Both tables get the same file; the dual-output test later reads the "output_table"
        // section back from it.
        COutputTable::GetInstance().Load(m_folder.File("InputCardMap.txt"));
        CInputTable::GetInstance().Load(m_folder.File("InputCardMap.txt"));
    }
    // The tables, the platform flag and the language outlive a test, so they are put back here
    // whatever the test did to them.
    void TearDown() override
    {
        COutputTable::GetInstance().Load(QString());
        CInputTable::GetInstance().Load(QString());
        theApp.g_PlatformLogin.nEnable = m_nPlatform;
        SetLanguageIndex(m_nLanguage);
    }
    // Called from SetUp, when the object is fully constructed, so an override in a derived fixture
    // chooses the file the simulator starts with.
    virtual const char* Scenario() const { return "processor-basic.json"; }

    // The caller owns the panel and must keep it alive: the drawing and the popups that the tests
    // hold by reference are reached through it.
    std::unique_ptr<CContrlPanel> OpenPanel(std::vector<tagSourceRecord> inputs, std::map<int, tagOUTPUTSOURCE> outputs,
                                            int mode, int dual)
    {
        auto panel = std::make_unique<CContrlPanel>();
        panel->SetDualMode(dual);
        panel->SetCards(std::move(inputs), std::move(outputs), mode);
        panel->show();
        return panel;
    }
    // Outputs are searched first, so an id used on both sides gives the output. With inputs 1, 2,
    // 5 and outputs 2, 3, 4, id 2 is the output and id 5 the input. The reference points into the
    // drawing's own list, so tests ask again after a change. The static record keeps the reference
    // valid when nothing matches.
    static const tagCardPort& Port(const CCardPanel& drawing, int id)
    {
        for (const tagCardPort& p : drawing.OutputPorts())
            if (p.nId == id)
                return p;
        for (const tagCardPort& p : drawing.InputPorts())
            if (p.nId == id)
                return p;
        static const tagCardPort none;
        ADD_FAILURE() << "no port " << id;
        return none;
    }
    static void ClickAt(CCardPanel& drawing, const QPoint& point)
    {
        QTest::mouseClick(&drawing, Qt::LeftButton, {}, point);
    }
    // Gives the signal the processor holds for the output, or -1 both when the slot is absent and
    // when its signal is not a number.
    int SimSignal(int output)
    {
        for (const QJsonValue& o : m_sim.Processor().value("outputCards").toArray())
            if (o.toObject().value("slot").toInt() == output)
                return o.toObject().value("signal").toInt(-1);
        return -1;
    }
    static void Choose(const COutputCardSetting& popup, const QString& text)
    {
        // findText gives -1 for a text the list lacks, and that index clears the selection, so the
        // text must match an entry exactly.
        QComboBox* list = Item<QComboBox>(popup, 2030);
        list->setCurrentIndex(list->findText(text));
    }

    testsupport::TempFolder m_folder;
    testsupport::SimProcess m_sim;
    std::unique_ptr<testsupport::ProcessorLink> m_link;
    testsupport::PromptRecorder m_prompts;
    int m_nPlatform = theApp.g_PlatformLogin.nEnable;
    int m_nLanguage = GetLanguageIndex();
};

class cardPanelClicks : public CardSimFixture {};
class outputCardSetting : public CardSimFixture {};
class cardDataPanel : public CardSimFixture {
protected:
    const char* Scenario() const override { return "vga-inputs.json"; }
    // Joins the two arrays of the slot's card, "vgaSampling" first, so an index counts across
    // both. An unknown slot gives an empty vector; the caller checks the size before indexing.
    std::vector<int> Sampling(int slot)
    {
        std::vector<int> v;
        for (const QJsonValue& c : m_sim.Processor().value("inputCards").toArray())
            if (c.toObject().value("slot").toInt() == slot)
                for (const char* key : {"vgaSampling", "vga"})
                    for (const QJsonValue& x : c.toObject().value(key).toArray())
                        v.push_back(x.toInt());
        return v;
    }
    // contrast, brightness, frequency, phase, left, top, width, height
    static std::vector<QString> Shown(const CContrlPanelData& d)
    {
        std::vector<QString> texts;
        // The ids are not in ascending order: 1283 is the width and 1284 the top edge, and the
        // listing puts both edges before the sizes.
        for (int id : {1608, 1610, 1612, 1614, 1282, 1284, 1283, 1285})
            texts.push_back(Item(d, id)->text());
        return texts;
    }
};

}  // namespace

TEST_F(cardPanelPorts, EachCardTypeGetsItsConnectorsInItsSlot)
{
    struct Case {
        const char* name;
        std::vector<tagSourceRecord> inputs;
        Ports expected;
    };
    // The expected points follow from the channel. A column takes four channels and is 50 wide,
    // rows are 80 apart, and a face holds 72 channels. Channel 6 is the second row of the second
    // column: x = 6 + 50 = 56, y = 120 + 80 = 200. Channel 144 is number 71 from zero on the
    // second face: column 17 and row 3, so 856,360.
    const Case inputs[] = {
        {"one port per channel, row by channel",
         {CardInput(1, 2), CardInput(6, 2), CardInput(8, 4)},
         {{1, 6, 120, 2}, {6, 56, 200, 2}, {8, 56, 360, 4}}},
        {"second face", {CardInput(73, 2), CardInput(144, 1)}, {{73, 6, 120, 2}, {144, 856, 360, 1}}},
        {"two connectors per four channels", {CardInput(1, 9), CardInput(2, 9), CardInput(3, 9), CardInput(4, 9)},
         {{1, 6, 120, 9}, {3, 6, 280, 9}}},
        {"audio card from three channels back", {CardInput(9, 13), CardInput(10, 13)}, {{9, 56, 120, 13}, {9, 56, 280, 13}}},
        {"none", {}, {}},
    };
    // In the audio case channel 9 would fall in the column at 106 by the plain rule, but three
    // channels back puts it at 56. Both of its connectors carry id 9.
    for (const Case& c : inputs)
        EXPECT_EQ(cardpanel::InputPorts(c.inputs), c.expected) << c.name;

    struct OutputCase {
        const char* name;
        std::map<int, tagOUTPUTSOURCE> outputs;
        int mode;
        Ports expected;
    };
    // With four outputs per card the ports sit as the inputs do, and type 11 at output 2 and type
    // 5 at output 9 get none. In mode 2 an output n becomes ports 2n-1 and 2n: output 3 gives 5
    // and 6, output 37 gives 73 and 74. Type 11 there keeps just the first, so output 2 gives port
    // 3.
    const OutputCase outputs[] = {
        {"four per card",
         Outputs({{2, 11}, {3, 11}, {5, 7}, {9, 5}, {80, 2}}),
         4,
         {{3, 6, 280, 11}, {5, 56, 120, 7}, {80, 56, 360, 2}}},
        {"dual output",
         Outputs({{2, 11}, {3, 18}, {4, 2}, {37, 7}}),
         2,
         {{3, 6, 280, 11}, {5, 56, 120, 18}, {6, 56, 200, 18}, {7, 56, 280, 2}, {8, 56, 360, 2}, {73, 6, 120, 7},
          {74, 6, 200, 7}}},
        {"no output cards in this layout", Outputs({{1, 2}}), 1, {}},
    };
    for (const OutputCase& c : outputs)
        EXPECT_EQ(cardpanel::OutputPorts(c.outputs, c.mode), c.expected) << c.name;

    // The last header stands at 950, which is 19 steps of 50, the same pitch as the connector
    // columns.
    const Ports headers = cardpanel::SlotHeaders();
    ASSERT_EQ(headers.size(), 20u);
    EXPECT_EQ(headers.back(), (tagCardPort{20, 950, 0, 0}));
}

TEST_F(cardPanelPorts, ClicksHitTheConnectorOfTheShownFaceOnly)
{
    // Ports 1 and 73 share one place, so the face decides between them. The cases probe the edges:
    // 45,189 is still inside the type 2 connector, 46 across or 190 down is not, which makes it 40
    // by 70. The type 9 connector reaches further down, to 250 but not 260, and the same point
    // misses it on the output side.
    const Ports ports = {{1, 6, 120, 2}, {3, 56, 120, 9}, {73, 6, 120, 2}};
    // face, output side, point, the port hit (0: none)
    const std::tuple<int, bool, QPoint, int> cases[] = {
        {0, false, {6, 130}, 1},   {0, false, {45, 189}, 1},   {0, false, {46, 130}, 0}, {0, false, {6, 190}, 0},
        {1, false, {10, 150}, 73}, {0, false, {60, 250}, 3},  {0, false, {60, 260}, 0}, {0, true, {60, 250}, 0},
    };
    for (const auto& [face, output, point, id] : cases) {
        const tagCardPort* hit = cardpanel::HitPort(ports, face, output, point);
        // A miss is a null pointer, turned into 0 here so that it compares with the table's 0.
        EXPECT_EQ(hit ? hit->nId : 0, id) << point.x() << "," << point.y() << " face " << face;
    }
}

TEST_F(cardPanelClicks, FacesSidesAndThePopupsBesideTheConnector)
{
    auto panel = OpenPanel({CardInput(1, 2), CardInput(2, 2), CardInput(5, 1), CardInput(9, 4), CardInput(10, 4), CardInput(13, 9),
                            CardInput(15, 9), CardInput(17, 3), CardInput(21, 14), CardInput(23, 14), CardInput(25, 15), CardInput(29, 12),
                            CardInput(33, 10), CardInput(37, 16), CardInput(41, 6), CardInput(73, 2)},
                           Outputs({{2, 7}, {3, 7}, {4, 18}}), 4, 0);
    CCardPanel& drawing = *panel->Drawing();
    EXPECT_EQ(drawing.SlotNumbers().front(), 1);
    testsupport::WriteWindowPicture(*panel, "sources-cardpanel.png");
    // Button 1764 turns to the second face, whose slot numbers run from 19 to 38; 1763 turns back,
    // so the connectors clicked below are those of the first face.
    Click(*panel, 1764);
    const std::vector<int> second = drawing.SlotNumbers();
    EXPECT_EQ(second.front(), 19);
    EXPECT_EQ(second.back(), 38);
    Click(*panel, 1763);

    // Enter does not close the panel.
    QTest::keyClick(panel.get(), Qt::Key_Return);
    EXPECT_TRUE(panel->isVisible());

    // An input connector offers the card's own panel.
    const tagCardPort vga = Port(drawing, 5);
    ClickAt(drawing, On(vga));
    ASSERT_TRUE(drawing.CardData()->isVisible());
    EXPECT_EQ(drawing.CardData()->Channel(), 5);
    // Input 5 sits at 56,120, so its panel opens at 96,10 of the drawing, converted to screen
    // coordinates because the popup is a window of its own.
    EXPECT_EQ(drawing.CardData()->pos(), drawing.mapToGlobal(QPoint(vga.x + 40, vga.y - 110)));

    // Switches the drawing to the output side, where the port ids mean outputs.
    Click(*panel, 1766);
    EXPECT_FALSE(drawing.InputsShown());
    ClickAt(drawing, On(Port(drawing, 3)));
    // An input's panel must be gone once an output is clicked, or two popups would stand beside
    // the drawing.
    EXPECT_FALSE(drawing.CardData()->isVisible());
    COutputCardSetting& popup = *drawing.OutputSetting();
    ASSERT_TRUE(popup.isVisible());
    const tagCardPort cvbs = Port(drawing, 3);
    EXPECT_EQ(popup.pos(), drawing.mapToGlobal(QPoint(cvbs.x + 40, cvbs.y - 110)));
    EXPECT_EQ(Item(popup, 2032)->text(), "3");
    EXPECT_EQ(Item<QComboBox>(popup, 2030)->currentText(), "CVBS");
    // This point is below the last connector row, which starts at 360, so the click hits no port
    // and closes the popup.
    ClickAt(drawing, {600, 500});
    EXPECT_FALSE(popup.isVisible());

    // Output 2 sends YPbPr already.
    ClickAt(drawing, On(Port(drawing, 2)));
    // Outputs 2 and 3 were both given as type 7, so the differing entry comes from the signal the
    // processor reports.
    EXPECT_EQ(Item<QComboBox>(popup, 2030)->currentText(), "YPbPr");
}

TEST_F(cardPanelClicks, TheUpperPlatformShowsInputsOnly)
{
    theApp.g_PlatformLogin.nEnable = 1;
    auto platform = OpenPanel({CardInput(1, 2)}, Outputs({{3, 7}}), 4, 0);
    EXPECT_FALSE(Item<QPushButton>(*platform, 1766)->isEnabled());
    // The second panel gets the same cards as the first, so the flag alone accounts for the
    // button's state.
    theApp.g_PlatformLogin.nEnable = 0;
    auto direct = OpenPanel({CardInput(1, 2)}, Outputs({{3, 7}}), 4, 0);
    EXPECT_TRUE(Item<QPushButton>(*direct, 1766)->isEnabled());
}

TEST_F(outputCardSetting, ACvbsOutputSwitchesToYPbPrAndBackOnTheProcessorAndTheDrawing)
{
    auto panel = OpenPanel({}, Outputs({{3, 7}, {4, 4}}), 4, 0);
    CCardPanel& drawing = *panel->Drawing();
    COutputCardSetting& popup = *drawing.OutputSetting();
    Click(*panel, 1766);
    // Taken after the switch to the output side, so that the later comparisons differ by the
    // card's picture and not by the side shown.
    const QImage cvbsPicture = drawing.Render();

    ClickAt(drawing, On(Port(drawing, 3)));
    Choose(popup, "YPbPr");
    // The refusal is used up by the first OK. The popup stays open with its choice, and both the
    // drawing and the processor keep the old kind, so the second OK needs no new selection.
    m_sim.Refuse(QStringLiteral("HT_SetOutputCardType"));
    Click(popup, 1);
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(Port(drawing, 3).nType, 7);
    EXPECT_EQ(SimSignal(3), 0);

    Click(popup, 1);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(SimSignal(3), 1);
    // The drawing tells the two signals apart by type: 7 for CVBS and 10 for YPbPr.
    EXPECT_EQ(Port(drawing, 3).nType, 10);
    EXPECT_NE(drawing.Render(), cvbsPicture);

    ClickAt(drawing, On(Port(drawing, 3)));
    EXPECT_EQ(Item<QComboBox>(popup, 2030)->currentText(), "YPbPr");
    Choose(popup, "CVBS");
    Click(popup, 1);
    EXPECT_EQ(SimSignal(3), 0);
    EXPECT_EQ(Port(drawing, 3).nType, 7);
    // Going back must restore the first picture exactly, which shows that no trace of the switch
    // is left in the drawing.
    EXPECT_EQ(drawing.Render(), cvbsPicture);

    // An RGB card's list starts without a selection: OK then does nothing. Type 4 opens no popup
    // from the drawing, so it is opened directly.
    popup.Init(4, 4, 0);
    popup.show();
    Click(popup, 1);
    EXPECT_TRUE(popup.isVisible());
    Click(popup, 2);
    EXPECT_FALSE(popup.isVisible());
}

TEST_F(outputCardSetting, ADualOutputsKindIsRecordedForBothItsPorts)
{
    // In dual mode output 3 is drawn as ports 5 and 6.
    auto panel = OpenPanel({}, Outputs({{3, 18}}), 2, 1);
    CCardPanel& drawing = *panel->Drawing();
    COutputCardSetting& popup = *drawing.OutputSetting();
    Click(*panel, 1766);
    const QImage dviPicture = drawing.Render();

    ClickAt(drawing, On(Port(drawing, 6)));
    ASSERT_TRUE(popup.isVisible());
    // Port 6 was clicked, yet the popup names the output it belongs to: (6 + 1) / 2 = 3.
    EXPECT_EQ(Item(popup, 2032)->text(), "3");
    EXPECT_EQ(Item<QComboBox>(popup, 2030)->currentText(), "DVI");
    Choose(popup, "HDMI");
    // Clears the counters so that the check for zero HT_SetOutputCardType calls covers this OK
    // alone.
    m_sim.ResetCalls();
    Click(popup, 1);
    EXPECT_FALSE(popup.isVisible());
    // Starts at 0 so that a lookup that leaves it untouched cannot pass for the expected 1.
    int kind = 0;
    EXPECT_EQ(COutputTable::GetInstance().GetValue(3, &kind), 1);
    EXPECT_EQ(kind, 1);
    // Without this the next read could be answered from memory and would not prove that the file
    // was written.
    platform::DropProfileCache();
    EXPECT_EQ(platform::GetPrivateProfileInt("output_table", "3", -1, m_folder.File("InputCardMap.txt")), 1);
    // Both ports keep type 18; the new kind shows in the picture and comes from the output table.
    EXPECT_EQ(Port(drawing, 5).nType, 18);
    EXPECT_EQ(Port(drawing, 6).nType, 18);
    EXPECT_NE(drawing.Render(), dviPicture);
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_SetOutputCardType")), 0);

    ClickAt(drawing, On(Port(drawing, 5)));
    EXPECT_EQ(Item<QComboBox>(popup, 2030)->currentText(), "HDMI");
}

TEST_F(cardDataPanel, TheControlsFollowTheCardType)
{
    CContrlPanelData panel;
    // isVisible() is false for children of a window that is not shown, so the panel must be up
    // before the checks.
    panel.show();
    struct Case {
        int type;
        bool parameters;
        bool edid;
        bool network;
    };
    const Case cases[] = {
        {1, true, true, false}, {2, false, true, false}, {11, false, false, true}, {9, false, false, false},
        {4, false, true, false},
    };
    for (const Case& c : cases) {
        // One panel runs through the types in turn, so a control hidden for one type must come
        // back for a later one: button 3 goes for types 11 and 9 and returns for 4.
        panel.SetCardInfo(1, c.type, -1, 0);
        EXPECT_EQ(Item(panel, 1608)->isVisible(), c.parameters) << c.type;
        EXPECT_EQ(Item<QPushButton>(panel, 1831)->isVisible(), c.parameters) << c.type;
        EXPECT_EQ(Item<QPushButton>(panel, 2)->isVisible(), !c.parameters) << c.type;
        EXPECT_EQ(Item<QPushButton>(panel, 3)->isVisible(), c.edid) << c.type;
        EXPECT_EQ(Item<QPushButton>(panel, 5)->isVisible(), c.network) << c.type;
    }
    panel.SetCardInfo(1, 1, -1, 0);
    const QRect reset = Item<QPushButton>(panel, 4)->geometry();
    // bottom() is the last pixel row inside the button, so adding 11 leaves a gap of 10 pixels.
    EXPECT_EQ(Item<QPushButton>(panel, 3)->geometry().top(), reset.bottom() + 11);
    // A negative channel clears the card: the type reads 0 although 1 was passed.
    panel.SetCardInfo(-1, 1, -1, 0);
    EXPECT_EQ(panel.CardType(), 0);
}

TEST_F(cardDataPanel, AVgaCardIsWrittenOnlyAfterAReset)
{
    CContrlPanelData panel;
    panel.SetCardInfo(5, 1, -1, 0);
    panel.show();
    // The edits are filled from the processor's values. Sizes count both ends: 1039 - 16 + 1 =
    // 1024 wide and 775 - 8 + 1 = 768 high.
    panel.LoadVgaConfig(5);
    // The card samples pixels 16..1039 and lines 8..775; the phase is shown in whole steps.
    EXPECT_EQ(Shown(panel), (std::vector<QString>{"100", "90", "1344", "8", "16", "8", "1024", "768"}));

    m_sim.ResetCalls();
    // Values have been loaded but no reset was made, so the click must send nothing.
    Click(panel, 1831);
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_SetVgaChannelConfig")), 0);

    Click(panel, 4);
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_ResetVgaChannelConfig")), 1);
    // The reset ends some time after the click. Waiting here runs the event loop, and the edits
    // hold the new values once the pending state is over.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.IsResetPending(); }));
    EXPECT_EQ(Item(panel, 1608)->text(), "128");
    EXPECT_EQ(Item(panel, 1614)->text(), "16");
    Item(panel, 1283)->setText("1000");
    Click(panel, 1831);
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_SetVgaChannelConfig")), 1);
    const std::vector<int> sampling = Sampling(5);
    ASSERT_EQ(sampling.size(), 8u);
    EXPECT_EQ(sampling[0], 128);
    EXPECT_EQ(sampling[3], 128);  // 16 steps of 8
    // The width is turned into a last pixel that is itself counted, so 1000 pixels end 999 after
    // the first.
    EXPECT_EQ(sampling[5], sampling[4] + 999);
}

TEST_F(cardDataPanel, AnEdidFileReachesTheChannelAndTheResultIsShown)
{
    // One table row: an offset column, a bar and 16 bytes. Sixteen such rows under the heading
    // make the 256 bytes of the good file.
    const QByteArray rows = QByteArray("00 | ") + QByteArray("00 FF FF FF FF FF FF 00 00 00 00 00 00 00 00 00\n");
    QByteArray text = "EDID BYTES:\n0x   00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\n------------\n";
    for (int i = 0; i < 16; ++i)
        text += rows;
    ASSERT_TRUE(m_folder.Write("edid/good.dat", text));
    ASSERT_TRUE(m_folder.Write("edid/bad.dat", "no edid here\n"));

    CContrlPanelData panel;
    panel.SetCardInfo(1, 2, -1, 0);
    panel.show();
    for (const QString& file : {QStringLiteral("good.dat"), QStringLiteral("bad.dat")}) {
        // The script must be ready before the click, because the file dialog is modal and Click
        // does not return until it closes.
        testsupport::ModalScript script;
        script.Then<QFileDialog>([&](QFileDialog* d) {
            d->selectFile(m_folder.File("edid/" + file));
            // QFileDialog declares accept() protected; it is public in QDialog, so the call goes
            // through the base class and still reaches the override.
            static_cast<QDialog*>(d)->accept();
        });
        Click(panel, 3);
        EXPECT_EQ(script.Done(), 1);
    }
    EXPECT_EQ(m_prompts.Texts(), (QStringList{"更新#1通道的EDIT信息成功!!", "无效的EDID 文件 !"}));
    // Two files were chosen but one call was made: the bad file is turned down before anything is
    // sent.
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_SetChanenlEdid")), 1);

    // The panel is already open, so the message has to look up the language when it is shown.
    SetLanguageIndex(2);
    m_prompts.Forget();
    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_SetChanenlEdid")));
    testsupport::ModalScript script;
    script.Then<QFileDialog>([&](QFileDialog* d) {
        d->selectFile(m_folder.File("edid/good.dat"));
        static_cast<QDialog*>(d)->accept();
    });
    Click(panel, 3);
    EXPECT_EQ(m_prompts.Texts(), QStringList{"Update channel #1 EDIT data unsuccessfully!!"});
}
