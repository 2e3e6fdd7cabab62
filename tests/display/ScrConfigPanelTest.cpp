// The large-screen settings of a screen group (protocol, addressing, power per screen, interval,
// inputs and their matrix ports) and the choice of the protocols offered, with their own names.
#include "app/ControlId.h"
#include "app/FixedText.h"
#include "app/Globals.h"
#include "app/Log.h"
#include "app/ModifyMatrixName.h"
#include "display/ScrConfigPanel.h"
#include "display/ScreenCtrlSettings.h"
#include "display/ScreenProtocolOpt.h"
#include "matrix/ScrMatrixLink.h"
#include "platform/Profile.h"
#include "support/ModalScript.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int kPanelController = 3;
constexpr int kPanelGroup = 1;

// Protocols 2 and 5 offered, 7 not. Protocol 2 numbers column by column and merges inputs; its
// inputs in reading order: AV1 (composite), DVI (digital), VGA, PC (no kind).
const char kPanelTable[] =
    "[ScreenFactory]\r\n2=present\r\n5=present\r\n7=present\r\n"
    "[2]\r\nAddressMode=2\r\nPowerOnOffPerScrID=0\r\nInterMerge=1\r\nDVI=1,1\r\nVGA=0,0\r\nPC=0,1\r\nAV1=1,1\r\n"
    "[5]\r\nAddressMode=4\r\nPowerOnOffPerScrID=1\r\nHDMI=1,0\r\n"
    "[7]\r\nAddressMode=3\r\nRGB=1,1\r\n";

tagScreenColorEntry Link(int screen, int composite = -1, int digital = -1)
{
    tagScreenColorEntry e;
    e.nScreen = screen;
    e.nValues[0] = 0;
    e.nValues[1] = composite;
    e.nValues[2] = digital;
    e.nValues[3] = -1;
    e.nValues[4] = -1;
    e.nValues[5] = 0;
    return e;
}

// The panel with the port link and the protocol choice played by the test, not run modally.
class TestPanel : public CScrConfigPanel {
public:
    using CScrConfigPanel::CScrConfigPanel;
    std::function<void(CScrMatrixLink&)> portLink;
    std::function<void(CScreenProtocolOpt&)> protocolChoice;
    int nPortLinks = 0;

protected:
    int RunPortLink(CScrMatrixLink& dialog) override
    {
        ++nPortLinks;
        if (portLink)
            portLink(dialog);
        return dialog.result();
    }
    int RunProtocolChoice(CScreenProtocolOpt& dialog) override
    {
        if (protocolChoice)
            protocolChoice(dialog);
        return dialog.result();
    }
};

// Group 1 of controller 3: a panel of 3 x 2 screens on protocol 2, interval 40 ms. Its screens
// 1 and 2 have digital ports 11 and 12, screen 1 composite port 4; screen 7 lies beyond the panel.
class ScrConfigPanelFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetLogDir(folder.Path() + "Log");
        platform::DropProfileCache();
        ASSERT_TRUE(folder.Write("Controllers/Config/UserCustom.ini", kPanelTable));
        ASSERT_TRUE(folder.Write("Controllers/3/Config/UserCustom.ini", "[OPT]\r\nENABLE_7=0\r\n"));
        settings.LoadProtocolTable(folder.Path(), folder.Path() + "Controllers\\Config\\UserCustom.ini");
        settings.SetGroupProtocol(kPanelGroup, 2);
        m_savedInterval = g_nScreenDelayTimer[kPanelGroup];
        g_nScreenDelayTimer[kPanelGroup] = 40;
        context.nController = kPanelController;
        context.panels[kPanelGroup].nCols = 3;
        context.panels[kPanelGroup].nRows = 2;
        for (int screen = 1; screen <= 8; ++screen)
            context.links[kPanelGroup].push_back(Link(screen));
        context.links[kPanelGroup][0] = Link(1, 4, 11);
        context.links[kPanelGroup][1] = Link(2, -1, 12);
        context.links[kPanelGroup][6] = Link(7, -1, 17);
        context.strScreenColorFile = folder.Path() + "Controllers\\3\\Config\\ScreenColor.ini";
    }
    void TearDown() override { g_nScreenDelayTimer[kPanelGroup] = m_savedInterval; }

    std::unique_ptr<TestPanel> OpenPanel()
    {
        auto panel = std::make_unique<TestPanel>(context);
        panel->SetGroup(kPanelGroup);
        panel->show();
        return panel;
    }
    template <class Widget = QWidget>
    static Widget* Item(const CScrConfigPanel& panel, int id)
    {
        auto* widget = qobject_cast<Widget*>(panel.GetDlgItem(id));
        EXPECT_NE(widget, nullptr) << id;
        return widget;
    }
    static void Click(const CScrConfigPanel& panel, int id) { QTest::mouseClick(Item(panel, id), Qt::LeftButton, {}, QPoint(4, 4)); }
    // Clicks the row of that input code.
    static void ClickRow(const CScrConfigPanel& panel, int code)
    {
        QTreeWidget* list = panel.InputList();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = list->topLevelItem(i);
            if (row->data(0, Qt::UserRole).toInt() == code) {
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(row).center());
                return;
            }
        }
        ADD_FAILURE() << "no row for input " << code;
    }
    static std::vector<QStringList> Rows(const CScrConfigPanel& panel)
    {
        std::vector<QStringList> rows;
        const QTreeWidget* list = panel.InputList();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = list->topLevelItem(i);
            QStringList texts;
            for (int c = 0; c < 5; ++c)
                texts << row->text(c);
            texts << QString::number(row->data(0, Qt::UserRole).toInt());
            rows.push_back(texts);
        }
        return rows;
    }
    static QStringList Protocols(const CScrConfigPanel& panel)
    {
        QStringList items;
        for (int i = 0; i < panel.ProtocolList()->count(); ++i)
            items << QStringLiteral("%1 %2").arg(panel.ProtocolList()->itemData(i).toInt()).arg(panel.ProtocolList()->itemText(i));
        return items;
    }
    const tagScreenProtocol& Entry(int id) { return *settings.FindProtocol(id); }
    const tagScreenInput& Input(int id, int code)
    {
        for (const tagScreenInput& input : settings.FindProtocol(id)->vecInputs) {
            if (input.nInput == code)
                return input;
        }
        static const tagScreenInput none;
        ADD_FAILURE() << "protocol " << id << " has no input " << code;
        return none;
    }
    QString Option(const char* key)
    {
        return platform::GetPrivateProfileString("OPT", key, "-", folder.Path() + "Controllers/3/Config/UserCustom.ini");
    }

    testsupport::TempFolder folder;
    CScreenCtrlSettings& settings = *CScreenCtrlSettings::GetInstance();
    CScrConfigPanelContext context;
    int m_savedInterval = 0;
};

class scrConfigPanel : public ScrConfigPanelFixture {};

}  // namespace

// ---- The settings panel ---------------------------------------------------------------------

// The offered protocols with the group's selected; its address mode, power flag and inputs; the
// group's interval. A matrix-linked input shows the ports of its kind on the panel's screens.
TEST_F(scrConfigPanel, TheGroupsProtocolAndItsInputsAreShown)
{
    const auto panel = OpenPanel();
    EXPECT_EQ(Protocols(*panel), (QStringList{"2 [2] 图像拼接处理器协议V1.2", "5 [5] 监控板数据协议格式"}));
    EXPECT_EQ(panel->ProtocolList()->currentData().toInt(), 2);
    EXPECT_TRUE(Item<QRadioButton>(*panel, 1700)->isChecked());
    EXPECT_EQ(panel->GetPreviewMode(), 2);
    EXPECT_FALSE(Item<QCheckBox>(*panel, 1703)->isChecked());
    EXPECT_EQ(panel->Interval(), 40);
    EXPECT_EQ(Item<QLineEdit>(*panel, 1706)->text(), QStringLiteral("40"));
    EXPECT_FALSE(Item(*panel, 1980)->isVisible()) << "no timed power";
    const QTreeWidgetItem* header = panel->InputList()->headerItem();
    EXPECT_EQ((QStringList{header->text(0), header->text(1), header->text(2), header->text(3)}),
              (QStringList{"通道名称", "允许通道切换", "连接矩阵", "端口连接"}));
    EXPECT_EQ(Rows(*panel), (std::vector<QStringList>{{"AV1", "Y", "Y", "Y", "1=4;", "8"},
                                                      {"DVI1", "Y", "Y", "Y", "1=11;2=12;", "2"},
                                                      {"VGA", "N", "Y", "N", "", "7"},
                                                      {"PC", "N", "Y", "Y", "", "20"}}));

    // Another protocol brings its own settings and inputs; the interval is the group's.
    panel->SetInterval(55);
    panel->ProtocolList()->setCurrentIndex(1);
    emit panel->ProtocolList()->activated(1);
    EXPECT_TRUE(Item<QCheckBox>(*panel, 1703)->isChecked());
    EXPECT_TRUE(Item<QRadioButton>(*panel, 1702)->isChecked());
    EXPECT_EQ(panel->GetPreviewMode(), 4);
    EXPECT_EQ(Rows(*panel), (std::vector<QStringList>{{"HDMI", "Y", "N", "N", "", "4"}}));
    EXPECT_EQ(panel->Interval(), 55);
}

TEST_F(scrConfigPanel, ThePreviewNumbersSixScreensByTheAddressMode)
{
    const std::vector<QStringList> labels = {{"1", "2", "3", "4", "5", "6"},
                                             {"1", "3", "5", "2", "4", "6"},
                                             {"11", "12", "13", "21", "22", "23"},
                                             {"11", "21", "31", "12", "22", "32"}};
    const auto panel = OpenPanel();
    for (int mode = 1; mode <= 4; ++mode) {
        Click(*panel, 1698 + mode);
        EXPECT_EQ(panel->GetPreviewMode(), mode);
        EXPECT_EQ(CScrConfigPanel::PreviewLabels(panel->GetPreviewMode()), labels[mode - 1]) << mode;
    }
    EXPECT_TRUE(CScrConfigPanel::PreviewLabels(5).isEmpty());
}

// OK: the protocol, the first checked address mode, the power flag and the interval, and per
// input its three columns. The row click shows the column the box writes: VGA's "N" for its
// matrix link although the protocol merges inputs.
TEST_F(scrConfigPanel, OkStoresTheProtocolsSettingsAndTheInputColumns)
{
    const auto panel = OpenPanel();
    Click(*panel, 1701);
    Item<QCheckBox>(*panel, 1703)->setChecked(true);
    panel->SetInterval(250);

    ClickRow(*panel, 2);
    EXPECT_TRUE(Item<QCheckBox>(*panel, 1692)->isChecked());
    Click(*panel, 1692);
    ClickRow(*panel, 7);
    EXPECT_FALSE(Item<QCheckBox>(*panel, 1692)->isChecked());
    EXPECT_FALSE(Item<QCheckBox>(*panel, 1694)->isChecked());
    EXPECT_FALSE(Item(*panel, 1695)->isEnabled());
    Click(*panel, 1694);
    EXPECT_TRUE(Item(*panel, 1695)->isEnabled());
    EXPECT_EQ(Rows(*panel)[2], (QStringList{"VGA", "N", "Y", "Y", "", "7"}));
    EXPECT_EQ(Rows(*panel)[1], (QStringList{"DVI1", "N", "Y", "Y", "1=11;2=12;", "2"}));

    Click(*panel, 1);
    EXPECT_EQ(panel->result(), QDialog::Accepted);
    EXPECT_EQ(settings.GetGroupProtocol(kPanelGroup), 2);
    EXPECT_EQ(Entry(2).AddressMode, 3);
    EXPECT_EQ(Entry(2).PowerOnOffPerScrID, 1);
    EXPECT_EQ(Entry(2).InterMerge, 1);
    EXPECT_EQ(g_nScreenDelayTimer[kPanelGroup], 250);
    EXPECT_EQ(std::make_pair(Input(2, 2).bSwitchable, Input(2, 2).bMatrixLinked), std::make_pair(0, 1));
    EXPECT_EQ(std::make_pair(Input(2, 7).bSwitchable, Input(2, 7).bMatrixLinked), std::make_pair(0, 1));
    EXPECT_EQ(std::make_pair(Input(2, 8).bSwitchable, Input(2, 8).bMatrixLinked), std::make_pair(1, 1));
}

// A group protocol that is not offered is not selected, and OK keeps it; one missing from the
// table is kept and nothing else is stored.
TEST_F(scrConfigPanel, WithoutAChoiceOkKeepsTheGroupsProtocol)
{
    for (const int id : {7, 9}) {
        settings.SetGroupProtocol(kPanelGroup, id);
        const auto panel = OpenPanel();
        EXPECT_EQ(panel->ProtocolList()->currentIndex(), -1) << id;
        EXPECT_EQ(panel->ProtocolList()->count(), 2);
        panel->SetInterval(99);
        Click(*panel, 1);
        EXPECT_EQ(settings.GetGroupProtocol(kPanelGroup), id);
        EXPECT_EQ(g_nScreenDelayTimer[kPanelGroup], id == 7 ? 99 : 40) << id;
        g_nScreenDelayTimer[kPanelGroup] = 40;
    }
}

// Clearing "已经链接矩阵" takes the ports of the input's kind off every screen of the group at
// OK; Cancel leaves them.
TEST_F(scrConfigPanel, UnlinkingTheMatrixClearsThePortsOfItsKindAtOkOnly)
{
    const std::vector<tagScreenColorEntry> before = context.links[kPanelGroup];
    for (const bool ok : {false, true}) {
        const auto panel = OpenPanel();
        ClickRow(*panel, 2);
        EXPECT_TRUE(Item<QCheckBox>(*panel, 1694)->isChecked());
        Click(*panel, 1694);
        EXPECT_FALSE(Item(*panel, 1695)->isEnabled());
        EXPECT_EQ(Rows(*panel)[1], (QStringList{"DVI1", "Y", "Y", "N", "", "2"}));
        EXPECT_EQ(context.links[kPanelGroup][0].nValues[2], 11) << "not before OK";
        Click(*panel, ok ? 1 : 2);
        std::vector<int> digital;
        std::vector<int> composite;
        for (const tagScreenColorEntry& e : context.links[kPanelGroup]) {
            digital.push_back(e.nValues[2]);
            composite.push_back(e.nValues[1]);
        }
        EXPECT_EQ(digital, ok ? std::vector<int>(8, -1) : (std::vector<int>{11, 12, -1, -1, -1, -1, 17, -1})) << ok;
        EXPECT_EQ(composite, (std::vector<int>{4, -1, -1, -1, -1, -1, -1, -1}));
        EXPECT_EQ(Input(2, 2).bMatrixLinked, ok ? 0 : 1);
    }
}

// The port link edits the ports of the row's kind; OK writes screens 1 to rows x columns of the
// group's section with a trailing comma and leaves higher keys and other groups as they were.
// An input without a kind opens nothing.
TEST_F(scrConfigPanel, ThePortLinkWritesThePanelsScreensAtOnce)
{
    ASSERT_TRUE(folder.Write("Controllers/3/Config/ScreenColor.ini",
                             "[Panel1]\r\n1=1,2,3,4,5,6\r\n[Panel2]\r\n1=0,-1,-1,-1,-1,0\r\n7=5,1,17,1,1,5\r\n"));
    const auto panel = OpenPanel();
    ClickRow(*panel, 20);
    EXPECT_TRUE(Item(*panel, 1695)->isEnabled());
    Click(*panel, 1695);
    EXPECT_EQ(panel->nPortLinks, 0) << "PC has no kind";

    ClickRow(*panel, 2);
    panel->portLink = [](CScrMatrixLink& link) {
        EXPECT_EQ(link.GetKind(), kMatrixKindDvi);
        EXPECT_EQ(link.GetInputCode(), 2);
        EXPECT_EQ(link.PropList()->rowCount(), 6);
        link.PropList()->item(0, 1)->setText(QString());
        link.PropList()->item(2, 1)->setText(QStringLiteral("33"));
        link.accept();
    };
    Click(*panel, 1695);
    ASSERT_EQ(panel->nPortLinks, 1);
    EXPECT_EQ(Rows(*panel)[1][4], QStringLiteral("2=12;3=33;"));
    EXPECT_EQ(context.links[kPanelGroup][2].nValues[2], 33);

    platform::DropProfileCache();
    const QString file = folder.Path() + "Controllers/3/Config/ScreenColor.ini";
    const QStringList expected = {"0,4,-1,-1,-1,0,", "0,-1,12,-1,-1,0,", "0,-1,33,-1,-1,0,",
                                  "0,-1,-1,-1,-1,0,", "0,-1,-1,-1,-1,0,", "0,-1,-1,-1,-1,0,"};
    for (int key = 1; key <= 6; ++key)
        EXPECT_EQ(platform::GetPrivateProfileString("Panel2", QString::number(key), "-", file), expected[key - 1]) << key;
    EXPECT_EQ(platform::GetPrivateProfileString("Panel2", "7", "-", file), QStringLiteral("5,1,17,1,1,5"));
    EXPECT_EQ(platform::GetPrivateProfileString("Panel2", "8", "-", file), QStringLiteral("-"));
    EXPECT_EQ(platform::GetPrivateProfileString("Panel1", "1", "-", file), QStringLiteral("1,2,3,4,5,6"));

    // Cancel of the port link changes nothing.
    panel->portLink = [](CScrMatrixLink& link) {
        link.PropList()->item(1, 1)->setText(QStringLiteral("99"));
        link.reject();
    };
    Click(*panel, 1695);
    EXPECT_EQ(context.links[kPanelGroup][1].nValues[2], 12);
}

// "选择": a protocol taken out of the offered ones leaves the panel's list with "ENABLE_%d" 0;
// a renamed one shows its name in every language, keeps it in "SCREEN_NAME_%d" and is listed as
// named the next time.
TEST_F(scrConfigPanel, TheProtocolChoiceWritesTheOptionsAndRefillsThePanel)
{
    const auto panel = OpenPanel();
    testsupport::ModalScript script;
    script.Then<CModifyMatrixName>([](CModifyMatrixName* d) {
        d->findChild<QLineEdit*>()->setText(QStringLiteral("Wall A"));
        qobject_cast<QPushButton*>(GetDescendantWindow(d, 1))->click();
    });
    panel->protocolChoice = [](CScreenProtocolOpt& choice) {
        QListWidget* offered = choice.OfferedList();
        ASSERT_EQ(offered->count(), 2);
        offered->setCurrentRow(1);
        choice.OnWithdraw();
        choice.OnRename(offered->item(0));
        choice.accept();
    };
    Click(*panel, 1979);
    EXPECT_EQ(script.Done(), 1);
    EXPECT_EQ(Protocols(*panel), QStringList{"2 [2] Wall A"});
    for (int slot = 0; slot < kScreenNameSlots; ++slot)
        EXPECT_EQ(Entry(2).Name(slot), QStringLiteral("Wall A")) << slot;
    platform::DropProfileCache();
    EXPECT_EQ(Option("ENABLE_5"), QStringLiteral("0"));
    EXPECT_EQ(Option("ENABLE_2"), QStringLiteral("1"));
    EXPECT_EQ(Option("SCREEN_NAME_2"), QStringLiteral("Wall A"));
    EXPECT_EQ(Option("SCREEN_NAME_5"), QStringLiteral("-"));

    std::map<int, tagScreenProtocol> table;
    CScreenProtocolOpt next;
    next.SetTable(settings.LoadScreenOptions(table, kPanelController));
    ASSERT_EQ(next.OfferedList()->count(), 1);
    EXPECT_EQ(next.OfferedList()->item(0)->data(Qt::UserRole).toUInt(), 0x80000002u);
    EXPECT_EQ(next.WithheldList()->count(), 2);
}

// The panel as the operator sees it, written to <build>/scr-config-panel.png.
TEST_F(scrConfigPanel, PictureForALookByEye)
{
    const auto panel = OpenPanel();
    ClickRow(*panel, 2);
    testsupport::WriteWindowPicture(*panel, QStringLiteral("scr-config-panel.png"));
}

// ---- The protocol choice --------------------------------------------------------------------

namespace {

tagScreenProtocol Protocol(const char* name, int enable, const char* own = "0")
{
    tagScreenProtocol p;
    p.SetName(QString::fromUtf8(name));
    SetFixedText(p.szScreenName, QString::fromUtf8(own));
    p.bEnable = enable;
    return p;
}

class NamingChoice : public CScreenProtocolOpt {
public:
    QString newName;
    bool answer = true;
    std::vector<int> asked;

protected:
    bool AskName(int id, QString* name) override
    {
        asked.push_back(id);
        if (answer)
            *name = newName;
        return answer;
    }
};

std::vector<std::pair<QString, quint32>> Items(const QListWidget& list)
{
    std::vector<std::pair<QString, quint32>> items;
    for (int i = 0; i < list.count(); ++i)
        items.emplace_back(list.item(i)->text(), list.item(i)->data(Qt::UserRole).toUInt());
    return items;
}

class screenProtocolOptDlg : public ::testing::Test {
protected:
    // 1 and 8 offered, 4 offered and named by the operator, 3 (named) and 6 not offered.
    std::map<int, tagScreenProtocol> table = {{1, Protocol("One", 1)},
                                              {3, Protocol("Own three", 0, "Own three")},
                                              {4, Protocol("Own four", 1, "Own four")},
                                              {6, Protocol("Six", 0)},
                                              {8, Protocol("Eight", 1)}};
};

}  // namespace

// A moved item goes before the first item whose data exceeds its id: named protocols (bit 31)
// stay after the others.
TEST_F(screenProtocolOptDlg, AMovedItemGoesBeforeTheFirstLargerData)
{
    CScreenProtocolOpt choice;
    choice.SetTable(table);
    using Items_ = std::vector<std::pair<QString, quint32>>;
    EXPECT_EQ(Items(*choice.OfferedList()),
              (Items_{{"[1] One", 1}, {"[4] Own four", 0x80000004u}, {"[8] Eight", 8}}));
    EXPECT_EQ(Items(*choice.WithheldList()), (Items_{{"[3] Own three", 0x80000003u}, {"[6] Six", 6}}));

    choice.WithheldList()->setCurrentRow(1);
    QTest::mouseClick(qobject_cast<QPushButton*>(choice.GetDlgItem(1982)), Qt::LeftButton);
    EXPECT_EQ(Items(*choice.OfferedList()),
              (Items_{{"[1] One", 1}, {"[6] Six", 6}, {"[4] Own four", 0x80000004u}, {"[8] Eight", 8}}));
    choice.OfferedList()->setCurrentRow(2);
    QTest::mouseClick(qobject_cast<QPushButton*>(choice.GetDlgItem(1983)), Qt::LeftButton);
    EXPECT_EQ(Items(*choice.WithheldList()), (Items_{{"[4] Own four", 0x80000004u}, {"[3] Own three", 0x80000003u}}));

    QTest::mouseClick(qobject_cast<QPushButton*>(choice.GetDlgItem(1984)), Qt::LeftButton);
    EXPECT_EQ(choice.WithheldList()->count(), 0);
    EXPECT_EQ(choice.OfferedList()->count(), 5);
    QTest::mouseClick(qobject_cast<QPushButton*>(choice.GetDlgItem(1985)), Qt::LeftButton);
    EXPECT_EQ(choice.OfferedList()->count(), 0);
    EXPECT_EQ(choice.WithheldList()->count(), 5);
}

// A double click in the right list names the protocol (cut to the 63 characters of the name
// slots); OK offers the right list, withholds the left and names the named items in the copy.
TEST_F(screenProtocolOptDlg, OkTakesTheListsAndTheNamesIntoTheCopy)
{
    NamingChoice choice;
    choice.SetTable(table);
    choice.show();
    choice.newName = QString(70, QLatin1Char('x'));
    QListWidgetItem* eight = choice.OfferedList()->item(2);
    const QPoint point = choice.OfferedList()->visualItemRect(eight).center();
    QTest::mouseClick(choice.OfferedList()->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(choice.OfferedList()->viewport(), Qt::LeftButton, {}, point);
    EXPECT_EQ(choice.asked, std::vector<int>{8});
    EXPECT_EQ(eight->text(), "[8] " + QString(63, QLatin1Char('x')));
    EXPECT_EQ(eight->data(Qt::UserRole).toUInt(), 0x80000008u);

    QListWidgetItem* six = choice.WithheldList()->item(1);
    emit choice.WithheldList()->itemDoubleClicked(six);
    choice.answer = false;
    choice.OnRename(choice.OfferedList()->item(0));
    EXPECT_EQ(choice.asked, (std::vector<int>{8, 1})) << "the left list names nothing";
    EXPECT_EQ(choice.OfferedList()->item(0)->text(), QStringLiteral("[1] One"));

    choice.OfferedList()->setCurrentRow(0);
    choice.OnWithdraw();
    choice.accept();
    const std::map<int, tagScreenProtocol>& copy = choice.GetTable();
    std::vector<int> enabled;
    for (const auto& [id, entry] : copy)
        enabled.push_back(entry.bEnable);
    EXPECT_EQ(enabled, (std::vector<int>{0, 0, 1, 0, 1}));
    for (int slot = 0; slot < kScreenNameSlots; ++slot)
        EXPECT_EQ(copy.at(8).Name(slot), QString(63, QLatin1Char('x'))) << slot;
    EXPECT_EQ(copy.at(8).ScreenName(), QString(63, QLatin1Char('x')));
    EXPECT_EQ(copy.at(1).ScreenName(), QStringLiteral("0"));
}
