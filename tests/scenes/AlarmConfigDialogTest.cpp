// The alarm configuration dialog on the alarm device manager: what it shows of a box and its
// links, what Apply stores and writes (only existing links, the interval of at least 3 seconds,
// the box's port, speed, address and detection, the sound), the sound file chooser, and the
// frame's command 33402 starting the polling after OK.
#include "AlarmFixture.h"

#include "app/DialogResult.h"
#include "app/Threads.h"
#include "controls/ReportCtrl.h"
#include "frame/FrameDialogs.h"
#include "frame/MainFrame.h"
#include "platform/Paths.h"
#include "scenes/AlarmConfig.h"
#include "support/ModalScript.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using Link = tagAlarmSceneLink;

// Works the CAlarmConfig dialog through its widgets and compares three places: what the widgets
// show, what the shared alarm manager holds, and what the INI files contain. A test first calls
// Load, which writes the files and fills the manager, then Open, because the dialog takes its
// contents from the manager. OnApply carries the edits back, after which GetLinks and GetSettings
// show the memory side and Config and Scenes the file side. The last test goes through the main
// frame instead and watches the polling thread around the dialog.
const QByteArray kTwoBoxes = "[Devices]\nCount=2\nchecktime=10\n"
                             "[Device1]\nID=12\nCOM=COM2\nbaudrate=9600\nDevAlarmStatus=1\nDeviceName=Hall\n"
                             "[Device2]\nID=300\nCOM=COM3\nbaudrate=19200\nDevAlarmStatus=0\nDeviceName=Gate\n";
// Each key is an input number. The second number is the scene counted from 0 and the third the
// armed flag, so "1=0,4,1" appears as the row "1 5 x".
const QByteArray kHallLinks = "[AlarmDev1_Scene]\ncount=3\n1=0,4,1\n2=1,5,0\n3=0,9,1\n";

class alarmConfigDialog : public AlarmFixture {
protected:
    QString Config(const QString& section, const QString& key) const
    {
        // The default "-" tells a missing key from one that is present but empty, which the sound
        // file test relies on.
        return platform::GetPrivateProfileString(section, key, QStringLiteral("-"), m_folder.File(QStringLiteral("Config/alarm_config.ini")));
    }
    QString Scenes(const QString& section, const QString& key) const
    {
        return platform::GetPrivateProfileString(section, key, QStringLiteral("-"),
                                                 m_folder.File(QStringLiteral("Config/alarmscenelist.ini")));
    }
    std::unique_ptr<CAlarmConfig> Open()
    {
        // The ports are handed in, so the list does not depend on the machine: index 3 is COM5.
        auto dialog = std::make_unique<CAlarmConfig>(&Manager(), QStringList{"COM1", "COM2", "COM3", "COM5"},
                                                     m_folder.File(QStringLiteral("Controllers/1/")));
        // Replaces the real file chooser, which would wait for a user. It reads m_chosen at the
        // time of the click, so a test can change the answer while the dialog is open. It also
        // captures the fixture, so the dialog must not outlive the test.
        dialog->SetSoundFileChooser([this](QWidget*, const QString& folder) {
            m_chooserFolder = folder;
            return m_chosen;
        });
        return dialog;
    }
    static QStringList Rows(const CAlarmConfig& dialog)
    {
        QStringList rows;
        const CReportCtrl* list = dialog.LinkList();
        // One text per row: input, scene, and " x" when the row is checked.
        for (int r = 0; r < list->rowCount(); ++r)
            rows << list->GetItemText(r, 0) + QLatin1Char(' ') + list->GetItemText(r, 1) +
                        (list->IsRowChecked(r) ? QStringLiteral(" x") : QString());
        return rows;
    }
    static void SelectDevice(CAlarmConfig& dialog, int index)
    {
        dialog.DeviceList()->setCurrentIndex(index);
        // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is emitted by hand to make the dialog switch boxes.
        emit dialog.DeviceList()->activated(index);
    }

    // Empty until a test sets it, which stands for a cancelled chooser.
    QString m_chosen;
    QString m_chooserFolder;
};

TEST_F(alarmConfigDialog, ShowsTheFirstBoxWithItsLinksAndTheChoices)
{
    Load(kTwoBoxes, kHallLinks);
    const auto dialog = Open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("报警矩阵设置"));
    ASSERT_EQ(dialog->DeviceList()->count(), 2);
    EXPECT_EQ(dialog->DeviceList()->itemText(1), QStringLiteral("Gate"));
    // The item data is the box's key, counted from 1, and not its position in the list.
    EXPECT_EQ(dialog->DeviceList()->itemData(1).toInt(), 2);
    EXPECT_EQ(dialog->IntervalList()->count(), 10);
    EXPECT_EQ(dialog->IntervalList()->currentText(), QStringLiteral("10"));
    EXPECT_EQ(dialog->SpeedList()->count(), 8);
    EXPECT_EQ(dialog->SpeedList()->itemText(7), QStringLiteral("115200"));

    // Box 1: its port, speed, address and detection; rows with the scene ids and armed checks.
    EXPECT_EQ(dialog->PortList()->currentText(), QStringLiteral("COM2"));
    EXPECT_EQ(dialog->SpeedList()->currentText(), QStringLiteral("9600"));
    EXPECT_EQ(dialog->AddressEdit()->text(), QStringLiteral("12"));
    EXPECT_TRUE(dialog->DetectionOnRadio()->isChecked());
    EXPECT_TRUE(dialog->SoundOffRadio()->isChecked());
    EXPECT_FALSE(dialog->SoundFileButton()->isEnabled());
    // The shown scenes are one above the stored ones: 4, 5 and 9 become 5, 6 and 10.
    EXPECT_EQ(Rows(*dialog), (QStringList{"1 5 x", "2 6", "3 10 x"}));
    EXPECT_EQ(dialog->LinkList()->GetHeaderText(0), QStringLiteral("布防状态(报警通道)"));
    EXPECT_EQ(dialog->LinkList()->columnWidth(0), 200);
    EXPECT_EQ(dialog->LinkList()->columnWidth(1), 120);
    EXPECT_FALSE(dialog->LinkList()->IsSortable());

    // Box 2 has no links: an empty list, and Apply changes no link of either box.
    SelectDevice(*dialog, 1);
    EXPECT_TRUE(Rows(*dialog).isEmpty());
    EXPECT_EQ(dialog->PortList()->currentText(), QStringLiteral("COM3"));
    EXPECT_EQ(dialog->AddressEdit()->text(), QStringLiteral("300"));
    EXPECT_TRUE(dialog->DetectionOffRadio()->isChecked());
    // Index -1 means that nothing is selected. Apply must then keep the stored speed and not write
    // an empty or zero one.
    dialog->SpeedList()->setCurrentIndex(-1);
    dialog->OnApply();
    EXPECT_EQ(Config(QStringLiteral("Device2"), QStringLiteral("baudrate")), QStringLiteral("19200"))
        << "no speed selected keeps the box's";
    EXPECT_TRUE(Manager().GetLinks(2).empty());
    // Box 1's rows were on show before the switch, so this also proves that they were not written
    // back under the wrong box.
    EXPECT_EQ(Manager().GetLinks(1), (std::vector<Link>{{1, 0, 4, 1}, {2, 1, 5, 0}, {3, 0, 9, 1}}));
    // Not even an empty section entry may appear for a box without links.
    EXPECT_EQ(Scenes(QStringLiteral("AlarmDev2_Scene"), QStringLiteral("1")), QStringLiteral("-"));
    EXPECT_EQ(Config(QStringLiteral("Device2"), QStringLiteral("ID")), QStringLiteral("300"));
}

TEST_F(alarmConfigDialog, ABoxNamedInNoFileShowsItsNumberNotThePlaceholder)
{
    // Box 1 has no name key, box 2 an empty one, box 3 its own name.
    Load("[Devices]\nCount=3\n[Device1]\nID=1\n[Device2]\nID=2\nDeviceName=\n[Device3]\nID=3\nDeviceName=Gate\n", "");
    const auto dialog = Open();
    ASSERT_EQ(dialog->DeviceList()->count(), 3);
    EXPECT_EQ(dialog->DeviceList()->itemText(0), QStringLiteral("报警设备 1"));
    EXPECT_EQ(dialog->DeviceList()->itemText(1), QStringLiteral("报警设备 2"));
    EXPECT_EQ(dialog->DeviceList()->itemText(2), QStringLiteral("Gate"));
    // The stored record keeps what the file gave.
    EXPECT_EQ(Manager().GetSettings().devices.at(1).DeviceName, QStringLiteral("DeviceName"));
}

TEST_F(alarmConfigDialog, TheIntervalIsAtLeastThreeSeconds)
{
    // There is no [Device1] section here, so the box consists of defaults and only the interval
    // matters.
    Load("[Devices]\nCount=1\nchecktime=2\n", "");
    auto dialog = Open();
    EXPECT_EQ(dialog->IntervalList()->currentIndex(), -1) << "2 is no interval of the list";
    dialog->OnApply();
    // With no interval selected Apply falls back to the minimum, so the 2 that was loaded becomes
    // 3 in memory and in the file.
    EXPECT_EQ(Manager().GetSettings().checktime, 3);
    EXPECT_EQ(Config(QStringLiteral("Devices"), QStringLiteral("checktime")), QStringLiteral("3"));

    dialog->IntervalList()->setCurrentIndex(dialog->IntervalList()->findText(QStringLiteral("25")));
    // A listed value above the minimum passes unchanged.
    dialog->OnApply();
    EXPECT_EQ(Config(QStringLiteral("Devices"), QStringLiteral("checktime")), QStringLiteral("25"));
}

TEST_F(alarmConfigDialog, ApplyStoresTheRowsIntoTheirLinksAndTheBoxSettings)
{
    Load(kTwoBoxes, kHallLinks);
    auto dialog = Open();
    // Shown first because the cell editor below receives real key events.
    dialog->show();
    CReportCtrl* list = dialog->LinkList();

    // Row 2's scene becomes 7 by an in-place edit; row 1 is disarmed; row 3 gets no number.
    ASSERT_TRUE(list->StartEdit(1, 1));
    list->GetEditControl()->setText(QStringLiteral("7"));
    // Return ends the edit, so that the new text is in the cell before Apply reads it.
    QTest::keyClick(list->GetEditControl(), Qt::Key_Return);
    list->SetRowCheck(0, false);
    // A text without a number counts as scene 0 and is stored one lower, as -1. The link itself
    // stays, with its armed flag.
    list->SetCellText(2, 1, QStringLiteral("none"));
    // Port, speed, address and detection of the box.
    dialog->PortList()->setCurrentIndex(3);
    dialog->SpeedList()->setCurrentIndex(dialog->SpeedList()->findText(QStringLiteral("57600")));
    dialog->AddressEdit()->setText(QStringLiteral("4095"));
    dialog->DetectionOffRadio()->setChecked(true);
    dialog->OnApply();

    // Shown 7 is stored as 6. The first number of each link has no column in the dialog and must
    // survive Apply, as the 1 of input 2 does.
    EXPECT_EQ(Manager().GetLinks(1), (std::vector<Link>{{1, 0, 4, 0}, {2, 1, 6, 0}, {3, 0, -1, 1}}));
    EXPECT_EQ(Scenes(QStringLiteral("AlarmDev1_Scene"), QStringLiteral("2")), QStringLiteral("1,6,0"));
    EXPECT_EQ(Scenes(QStringLiteral("AlarmDev1_Scene"), QStringLiteral("1")), QStringLiteral("0,4,0"));
    EXPECT_EQ(Scenes(QStringLiteral("AlarmDev1_Scene"), QStringLiteral("3")), QStringLiteral("0,-1,1"));
    EXPECT_EQ(Scenes(QStringLiteral("AlarmDev1_Scene"), QStringLiteral("count")), QStringLiteral("3"))
        << "the count is never written";
    EXPECT_EQ(Config(QStringLiteral("Device1"), QStringLiteral("COM")), QStringLiteral("COM5"));
    EXPECT_EQ(Config(QStringLiteral("Device1"), QStringLiteral("baudrate")), QStringLiteral("57600"));
    EXPECT_EQ(Config(QStringLiteral("Device1"), QStringLiteral("ID")), QStringLiteral("4095"));
    EXPECT_EQ(Config(QStringLiteral("Device1"), QStringLiteral("DevAlarmStatus")), QStringLiteral("0"));
    EXPECT_EQ(Config(QStringLiteral("Devices"), QStringLiteral("checktime")), QStringLiteral("10"));
    // Box 2 was not selected: its section keeps its bytes.
    EXPECT_EQ(Config(QStringLiteral("Device2"), QStringLiteral("COM")), QStringLiteral("COM3"));
    // The file was checked above; this checks that the manager's own record of box 2 is unchanged
    // too.
    EXPECT_EQ(Manager().GetSettings().devices.at(2).baudrate, 19200);
}

TEST_F(alarmConfigDialog, RowsFollowTheStoredLinksWhenAnInputIsMissing)
{
    // Input 2's entry does not read, so the rows show inputs 1, 3 and 4.
    Load(kTwoBoxes, "[AlarmDev1_Scene]\ncount=4\n1=0,4,1\n2=bad\n3=0,5,1\n4=0,6,1\n");
    auto dialog = Open();
    EXPECT_EQ(Rows(*dialog), (QStringList{"1 5 x", "3 6 x", "4 7 x"}));
    // Stored as 19 under input 3. If Apply took the row number for the input, it would overwrite
    // input 2 and leave input 3 at 5.
    dialog->LinkList()->SetCellText(1, 1, QStringLiteral("20"));
    dialog->OnApply();
    EXPECT_EQ(Manager().GetLinks(1), (std::vector<Link>{{1, 0, 4, 1}, {3, 0, 19, 1}, {4, 0, 6, 1}}));
    // The entry that could not be read keeps its text, since Apply writes existing links only.
    EXPECT_EQ(Scenes(QStringLiteral("AlarmDev1_Scene"), QStringLiteral("2")), QStringLiteral("bad"));
}

TEST_F(alarmConfigDialog, TheSoundSwitchAndItsFile)
{
    Load(kTwoBoxes, kHallLinks);
    auto dialog = Open();
    dialog->show();

    // Switched on without a file: the caption asks for one, and the sound is saved on.
    QTest::mouseClick(dialog->SoundOnRadio(), Qt::LeftButton);
    EXPECT_TRUE(dialog->SoundFileButton()->isEnabled());
    dialog->OnApply();
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(CAlarmConfig::kNoSoundFileCaption));
    EXPECT_EQ(Config(QStringLiteral("Devices"), QStringLiteral("AlarmSoundStatus")), QStringLiteral("1"));

    // A cancelled chooser changes nothing; a chosen path keeps its letter case.
    dialog->SoundFileButton()->click();
    EXPECT_TRUE(Manager().GetSettings().AlarmSoundFile.isEmpty());
    EXPECT_EQ(m_chooserFolder, platform::NativePath(m_folder.File(QStringLiteral("Controllers/1/"))));
    // Mixed case on purpose, to show that the path is not folded. The test creates no such file;
    // only the path is stored.
    m_chosen = m_folder.File(QStringLiteral("Sounds/Door Alarm.WAV"));
    dialog->SoundFileButton()->click();
    EXPECT_EQ(Manager().GetSettings().AlarmSoundFile, m_chosen);
    // The key is present but empty because the first Apply wrote it. The chooser changes the
    // manager at once and the file only at the next Apply.
    EXPECT_EQ(Config(QStringLiteral("Devices"), QStringLiteral("AlarmSoundFile")), QStringLiteral("")) << "written by Apply";
    dialog->OnApply();
    EXPECT_EQ(Config(QStringLiteral("Devices"), QStringLiteral("AlarmSoundFile")), m_chosen);

    QTest::mouseClick(dialog->SoundOffRadio(), Qt::LeftButton);
    EXPECT_FALSE(dialog->SoundFileButton()->isEnabled());
}

TEST_F(alarmConfigDialog, OkOfTheFrameCommandStartsThePolling)
{
    // The frame loads its controller's alarm files from the program folder: a folder of the
    // test's own, and the test's files loaded after it.
    testsupport::ScopedAppDir home(m_folder.File(QStringLiteral("home/")));
    CMainFrame frame;
    // Makes the dialog known to the frame by its name, which the assertion below confirms before
    // the command relies on it.
    RegisterFrameDialogs();
    // COM99 and the switched-off detection keep the polling away from any box really attached to
    // the machine.
    Load("[Devices]\nCount=1\nchecktime=5\n[Device1]\nCOM=COM99\nDevAlarmStatus=0\n", kHallLinks);
    ASSERT_TRUE(HasFrameDialog(QStringLiteral("CAlarmConfig")));

    {
        testsupport::ModalScript script;
        // The script is set up before the command, because OnAlarmConfig does not return until the
        // modal dialog closes. The clicks therefore have to come from inside it.
        script.Then<CAlarmConfig>([](CAlarmConfig* d) {
            d->IntervalList()->setCurrentIndex(d->IntervalList()->findText(QStringLiteral("20")));
            d->OkButton()->click();
        });
        frame.OnAlarmConfig();
        // Shows that the dialog did open and was handled; otherwise the checks below would prove
        // little.
        EXPECT_EQ(script.Done(), 1);
    }
    EXPECT_TRUE(frame.g_hAlarmThreads[0]) << "polling runs after OK";
    // OnApply is not called here, so OK itself must have stored the interval.
    EXPECT_EQ(Config(QStringLiteral("Devices"), QStringLiteral("checktime")), QStringLiteral("20"));

    {
        testsupport::ModalScript script;
        // The polling started by the first round is still running at this point, which makes the
        // stop visible.
        script.Then<CAlarmConfig>([](CAlarmConfig* d) { d->CancelButton()->click(); });
        frame.OnAlarmConfig();
        EXPECT_EQ(script.Done(), 1);
    }
    EXPECT_FALSE(frame.g_hAlarmThreads[0]) << "stopped for the dialog, not started after Cancel";
    // A failed EXPECT does not end the test, so polling that is still running is stopped here
    // before the frame is destroyed.
    frame.StopAlarmThreads();
}

}  // namespace
