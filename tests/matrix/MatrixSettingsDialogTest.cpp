// The matrix settings dialog over the plug-in library's records, and the channel property
// dialog; the matrix processors' links against the simulator.
#include "MixDevice.h"
#include "app/DialogResult.h"
#include "app/FixedText.h"
#include "app/Log.h"
#include "devices/contrl/Contrl.h"
#include "matrix/MatrixManager.h"
#include "matrix/MatrixProcessorLink.h"
#include "matrix/MatrixSetting2.h"
#include "matrix/ModifyMatrixChannelProp.h"
#include "support/DeviceExFake.h"
#include "support/ModalScript.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using testsupport::SimProcess;
using testsupport::SimScenario;

// Drives the dialogs through their control ids and checks what reaches the stored records.
// Records() loads the fake plug-in and reloads the manager, a dialog is built on that manager, and
// after a click Stored() and Rows() read back the manager's record and the visible list. The
// records must be loaded before the dialog is built, because it picks its current matrix when it
// opens. The link test goes further and switches channels against a simulator process, and the
// last test runs the channel dialog modally from a script.
tagMatrixInfo Record(int id, int enable, int type = 1)
{
    tagMatrixInfo m;
    m.nMatrixId = id;
    m.bEnable = enable;
    m.nMatrixType = type;
    m.nInputCount = 16;
    m.nOutputCount = 16;
    return m;
}

class settingsDialog : public ::testing::Test {
protected:
    void SetUp() override { manager.SetControllerPaths(folder.Path(), 1); }
    // The plug-in's six records, those listed in use.
    void Records(std::initializer_list<tagMatrixInfo> inUse)
    {
        // All six go in as not in use first, so a test that loads records twice does not inherit
        // any from its earlier load. The reload comes last so that the manager sees the final
        // state.
        for (int id = 1; id <= 6; ++id)
            plugIn.SetMatrix(Record(id, 0));
        for (const tagMatrixInfo& m : inUse)
            plugIn.SetMatrix(m);
        manager.Reload();
    }
    // Returns a copy of the first record with this id, so it has to be called again after each
    // click. An unknown id gives a default record instead of a failure.
    tagMatrixInfo Stored(int id) const
    {
        for (const tagMatrixInfo& m : manager.vecFactories.at(0).vecMatrix) {
            if (m.nMatrixId == id)
                return m;
        }
        return tagMatrixInfo();
    }
    template <class W>
    W* Item(CMatrixSetting2& d, int id)
    {
        // W has to match the control's class: qobject_cast gives null otherwise, and the tests use
        // the pointer directly.
        return qobject_cast<W*>(d.GetDlgItem(id));
    }
    std::vector<int> Rows(CMatrixSetting2& d)
    {
        std::vector<int> ids;
        for (int i = 0; i < d.MatrixList()->topLevelItemCount(); ++i)
            ids.push_back(d.MatrixList()->topLevelItem(i)->data(0, Qt::UserRole).toInt());
        return ids;
    }

    testsupport::TempFolder folder;
    testsupport::DeviceExFake plugIn;
    CMatrixManager manager;
    // COM10 stands ahead of COM1 on purpose: a search for "COM1" by prefix would stop at COM10,
    // while a whole-name match goes on to the second entry.
    std::vector<tagComPortEntry> ports{{10, "COM10"}, {1, "COM1"}, {3, "COM3"}};
};

TEST_F(settingsDialog, WithoutMatricesTheOpeningValuesAreWrittenAsMatrixOneInUseOnlyWhenChecked)
{
    Records({});
    CMatrixSetting2 d(manager, ports, 0);
    EXPECT_TRUE(Rows(d).empty());
    EXPECT_EQ(d.nCurMatrixId, 1);
    EXPECT_EQ(Item<QComboBox>(d, 1749)->currentData().toInt(), 1);
    EXPECT_EQ(Item<QComboBox>(d, 1749)->currentText(), "DVI 矩阵");
    EXPECT_EQ(Item<QLineEdit>(d, 1742)->text(), "0");
    for (int box : {1996, 1997, 1998})
        EXPECT_FALSE(Item<QCheckBox>(d, box)->isChecked()) << box;

    // The in-use box 1996 is still clear, so the record is written with bEnable 0 and the list
    // stays empty. The second click on this button, with the box checked, is what brings up the
    // row.
    Item<QPushButton>(d, 1733)->click();
    tagMatrixInfo m = Stored(1);
    EXPECT_EQ(m.bEnable, 0);
    EXPECT_EQ(m.nMatrixType, 1);
    EXPECT_EQ(m.nParity, 0) << "a new record's parity";
    EXPECT_EQ(m.nStopBits, 1) << "a new record's stop bits";
    EXPECT_EQ(m.nComPort, 0);
    EXPECT_TRUE(Rows(d).empty());

    Item<QCheckBox>(d, 1996)->click();
    Item<QLineEdit>(d, 2075)->setText("Hall matrix");
    Item<QLineEdit>(d, 2002)->setText("port");
    Item<QPushButton>(d, 1733)->click();
    m = Stored(1);
    EXPECT_EQ(m.bEnable, 1);
    EXPECT_EQ(m.nTcpPort, 0) << "a port that is not a number";
    EXPECT_EQ(Rows(d), (std::vector<int>{1}));
    EXPECT_EQ(d.MatrixList()->topLevelItem(0)->text(1), "Hall matrix");
}

TEST_F(settingsDialog, ASeventhMatrixIsNotAddedAndOnlyLongProtocolNamesAreOffered)
{
    // Records() leaves id 6 stored but not in use, so there is exactly one record left for the add
    // button to take.
    Records({Record(1, 1), Record(2, 1), Record(3, 1), Record(4, 1), Record(5, 1)});
    CMatrixSetting2 d(manager, ports, 0);
    QComboBox* protocols = Item<QComboBox>(d, 1911);
    EXPECT_EQ(protocols->findData(25), -1) << "宏控矩阵 has four characters";
    ASSERT_NE(protocols->findData(47), -1);
    EXPECT_EQ(protocols->itemText(protocols->findData(47)), "Muse矩阵");
    EXPECT_EQ(protocols->count(), 49);

    Item<QPushButton>(d, 1290)->click();
    EXPECT_EQ(Rows(d), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(d.nCurMatrixId, 1) << "adding does not change the matrix shown";
    // A further record not in use would be found, but six rows take no more.
    manager.vecFactories[0].vecMatrix.push_back(Record(3, 0));
    Item<QPushButton>(d, 1290)->click();
    // Looks at back() because the pushed entry repeats id 3, and Stored(3) would return the
    // earlier record, which is in use.
    EXPECT_EQ(manager.vecFactories[0].vecMatrix.back().bEnable, 0);
    EXPECT_EQ(Rows(d).size(), 6u);
}

TEST_F(settingsDialog, TheSerialPortIsFoundByItsWholeNameAndTheLinkRadiosRuleTheControls)
{
    tagMatrixInfo m = Record(2, 1, 3);
    m.nLinkType = 1;
    m.nComPort = 1;
    m.nBaudRate = 19200;
    m.nParity = 2;
    m.nStopBits = 2;
    m.nDataBits = 7;
    m.nProtocol = 47;
    m.nAddress = 12;
    Records({m});
    CMatrixSetting2 d(manager, ports, 0);
    EXPECT_EQ(d.nCurMatrixId, 2);
    EXPECT_EQ(Item<QComboBox>(d, 1999)->currentText(), "COM1");
    EXPECT_EQ(Item<QComboBox>(d, 2000)->currentText(), "19200");
    EXPECT_EQ(Item<QComboBox>(d, 2013)->currentText(), "偶校验");
    EXPECT_EQ(Item<QComboBox>(d, 1749)->currentData().toInt(), 3);
    EXPECT_TRUE(Item<QRadioButton>(d, 2011)->isChecked());
    EXPECT_FALSE(Item<QLineEdit>(d, 2001)->isEnabled());
    EXPECT_TRUE(Item<QComboBox>(d, 2012)->isEnabled());

    // Each link type enables its own controls: UDP opens 2001 and 2003 but keeps the TCP port 2002
    // and the serial box 2014 disabled.
    Item<QRadioButton>(d, 2009)->click();  // UDP
    EXPECT_TRUE(Item<QLineEdit>(d, 2001)->isEnabled());
    EXPECT_TRUE(Item<QLineEdit>(d, 2003)->isEnabled());
    EXPECT_FALSE(Item<QLineEdit>(d, 2002)->isEnabled());
    EXPECT_FALSE(Item<QComboBox>(d, 2014)->isEnabled());
    Item<QCheckBox>(d, 1996)->click();  // out of use: the link controls rest
    EXPECT_FALSE(Item<QLineEdit>(d, 2001)->isEnabled());
    EXPECT_TRUE(Item<QComboBox>(d, 1749)->isEnabled()) << "the type is not the box's";
    // Checking the box again must bring back the controls of the selected radio, not all of them:
    // 2004 returns for UDP while the serial port list 1999 stays disabled.
    Item<QCheckBox>(d, 1996)->click();
    EXPECT_TRUE(Item<QLineEdit>(d, 2004)->isEnabled());
    EXPECT_FALSE(Item<QComboBox>(d, 1999)->isEnabled());

    // Back to serial before saving, so nLinkType is 1 again. The serial values must have survived
    // the detour through UDP and the cleared box.
    Item<QRadioButton>(d, 2011)->click();
    Item<QPushButton>(d, 1733)->click();
    const tagMatrixInfo saved = Stored(2);
    EXPECT_EQ(saved.nComPort, 1);
    EXPECT_EQ(saved.nBaudRate, 19200);
    EXPECT_EQ(saved.nParity, 2);
    EXPECT_EQ(saved.nStopBits, 2);
    EXPECT_EQ(saved.nProtocol, 47);
    EXPECT_EQ(saved.nAddress, 12);
    EXPECT_EQ(saved.nLinkType, 1);

    // The last argument selects the language: the same stored parity 2 reads "偶校验" with 0 and
    // "EVEN" with 2.
    CMatrixSetting2 english(manager, ports, 2);
    EXPECT_EQ(qobject_cast<QComboBox*>(english.GetDlgItem(2013))->currentText(), "EVEN");
}

TEST_F(settingsDialog, DeletingShowsTheMatrixThatBecomesCurrentSoApplyLeavesTheOthersAlone)
{
    // The two records differ in type, address and input count, so controls still showing matrix 1
    // would be noticed when applied to matrix 3: its address would turn from 9 into 5.
    tagMatrixInfo one = Record(1, 1, 2);
    one.nAddress = 5;
    tagMatrixInfo three = Record(3, 1, 4);
    three.nAddress = 9;
    three.nInputCount = 32;
    Records({one, three});
    CMatrixSetting2 d(manager, ports, 0);
    ASSERT_EQ(d.nCurMatrixId, 1);
    Item<QPushButton>(d, 1291)->click();  // "删除" matrix 1
    EXPECT_EQ(Stored(1).bEnable, 0);
    EXPECT_EQ(Rows(d), (std::vector<int>{3}));
    EXPECT_EQ(d.nCurMatrixId, 3);
    EXPECT_EQ(Item<QLineEdit>(d, 1742)->text(), "9");
    Item<QPushButton>(d, 1733)->click();
    const tagMatrixInfo after = Stored(3);
    EXPECT_EQ(after.nMatrixType, 4);
    EXPECT_EQ(after.nAddress, 9);
    EXPECT_EQ(after.nInputCount, 32);
    EXPECT_EQ(after.bEnable, 1);

    // The last one deleted: nothing is shown and "应用" writes nothing.
    Item<QPushButton>(d, 1291)->click();
    EXPECT_EQ(d.nCurMatrixId, 0);
    EXPECT_FALSE(Item<QCheckBox>(d, 1996)->isChecked());
    EXPECT_FALSE(Item<QLineEdit>(d, 1742)->isEnabled());
    // Counts the calls the plug-in has received, so a write of any record would show, even one
    // that left the values as they were.
    const size_t calls = plugIn.Calls().size();
    Item<QPushButton>(d, 1733)->click();
    EXPECT_EQ(plugIn.Calls().size(), calls);
}

TEST_F(settingsDialog, InitialisingRoutesEveryInputToItsOwnOutput)
{
    Records({Record(1, 1), Record(4, 1)});
    CMatrixSetting2 d(manager, ports, 0);
    Item<QPushButton>(d, 1292)->click();
    const auto routes = manager.GetRoutes();
    ASSERT_EQ(routes.count(1), 1u);
    ASSERT_EQ(routes.count(4), 1u);
    EXPECT_EQ(routes.at(4).at(7), 7);
    // Record() gives 16 inputs and outputs, so this is the last pair and shows that the end of the
    // range is included.
    EXPECT_EQ(routes.at(1).at(16), 16);
}

// The matrix processors keep their link: "应用" closes it, so that the next switch opens the new
// one. After the settings change the old link's TCP connection is dropped: a switch can then only
// succeed over the new serial line.
struct SimLinks {
    explicit SimLinks(const testsupport::TempFolder& folder) : appDir(folder.Path())
    {
        SetLogDir(folder.Path() + "Log");
        contrl::SetFakeProcessor(nullptr);
        HT_Initialize();
    }
    // The links are single shared instances that outlive the test, so they are closed here. A
    // destructor's body runs before its members are destroyed, so the simulator still exists while
    // they close.
    ~SimLinks()
    {
        CSdiMatrixLink::GetInstance().Close();
        CKorvath500MatrixLink::GetInstance().Close();
        HT_Uninitialize();
    }
    testsupport::ScopedAppDir appDir;
    SimProcess sim;
};

TEST_F(settingsDialog, ApplyClosesTheMatrixProcessorsLinksSoTheNextSwitchUsesTheNewSettings)
{
    SimLinks links(folder);
    SimProcess& sim = links.sim;
    ASSERT_TRUE(sim.Start(SimScenario(QStringLiteral("processor-matrices.json")), {.pty = true}));
    // Switches on the record over TCP, then moves it to COM com through the dialog.
    auto switchThenMoveToSerial = [&](int type, const QString& role, int com) {
        tagMatrixInfo m = Record(1, 1, type);
        m.nLinkType = 2;
        SetFixedText(m.szIP, QStringLiteral("127.0.0.1"));
        m.nTcpPort = sim.TcpPort(role);
        Records({m});
        ASSERT_EQ(manager.SwitchChannel(1, 3, 2), 1) << testsupport::DailyLogs(folder.Path() + "Log").toStdString();
        ASSERT_TRUE(sim.MapComPort(com, role));
        // The dialog is offered this one port, so index 0 in the port list is certain to be com.
        CMatrixSetting2 d(manager, {{com, QStringLiteral("COM%1").arg(com)}}, 0);
        Item<QRadioButton>(d, 2011)->click();
        Item<QComboBox>(d, 1999)->setCurrentIndex(0);
        Item<QComboBox>(d, 2000)->setCurrentIndex(Item<QComboBox>(d, 2000)->findData(115200));
        Item<QPushButton>(d, 1733)->click();
        ASSERT_EQ(Stored(1).nComPort, com);
        ASSERT_TRUE(sim.Drop());
    };

    ASSERT_NO_FATAL_FAILURE(switchThenMoveToSerial(8, QStringLiteral("processor:mix"), 6));
    EXPECT_EQ(CKorvath500MatrixLink::GetInstance().IsConnected(), 0);
    // The first switch put input 3 on output 2. Using input 7 for the same output means that a 7
    // read back can only come from this switch.
    EXPECT_EQ(manager.SwitchChannel(1, 7, 2), 1);
    EXPECT_EQ(matrixtest::MixDeviceInput(sim.TcpPort(QStringLiteral("processor:mix")), 2), 7);

    // The second round loads record 1 afresh as type 7 over TCP, replacing the serial settings
    // saved by the first round.
    ASSERT_NO_FATAL_FAILURE(switchThenMoveToSerial(7, QStringLiteral("processor:sdi"), 5));
    EXPECT_EQ(CSdiMatrixLink::GetInstance().IsConnected(), 0);
    EXPECT_EQ(manager.SwitchChannel(1, 4, 9), 1);
    const QJsonArray map = sim.State()
                               .value(QStringLiteral("processor:sdi"))
                               .toObject()
                               .value(QStringLiteral("sdiMatrix"))
                               .toObject()
                               .value(QStringLiteral("map"))
                               .toArray();
    // Compares whole objects, so one entry must hold both input 4 and output 9. The earlier switch
    // was 3 to 2 and cannot match.
    EXPECT_TRUE(map.contains(QJsonObject{{"input", 4}, {"output", 9}}));
}

TEST(channelPropDialog, AnEmptyPhysicalChannelIsZeroAndTheIdCannotBeChanged)
{
    const struct {
        const char* typed;
        int physical;
    } cases[] = {{"", 0}, {"17", 17}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        CModifyMatrixChannelProp d;
        d.SetChannel(4, 9, QStringLiteral("Door"));
        testsupport::ModalScript script;
        // The script is queued before DoModal, which does not return until the dialog closes; the
        // click on button 1 ends it with IDOK.
        script.Then<CModifyMatrixChannelProp>([&](CModifyMatrixChannelProp* w) {
            auto* id = qobject_cast<QLineEdit*>(w->GetDlgItem(2115));
            EXPECT_EQ(id->text(), "4");
            EXPECT_FALSE(id->isEnabled());
            auto* physical = qobject_cast<QLineEdit*>(w->GetDlgItem(2076));
            EXPECT_EQ(physical->text(), "9");
            physical->clear();
            // Typed as key events, because setText would bypass any input validator. The leading
            // letter must not count: "x17" gives 17, and "x" alone leaves the channel at 0.
            QTest::keyClicks(physical, QStringLiteral("x") + QString::fromUtf8(c.typed));
            qobject_cast<QLineEdit*>(w->GetDlgItem(2075))->setText("Gate");
            qobject_cast<QPushButton*>(w->GetDlgItem(1))->click();
        });
        EXPECT_EQ(d.DoModal(), IDOK);
        // Starts at -1, so the 0 expected for an empty field must have been written by GetChannel.
        int physical = -1;
        QString name;
        d.GetChannel(&physical, name);
        EXPECT_EQ(physical, c.physical);
        EXPECT_EQ(name, "Gate");
    }
}

}  // namespace
