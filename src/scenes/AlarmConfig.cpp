/*
 * Fills the alarm configuration dialog from the device manager and carries the operator's changes
 * back to it. The manager owns the data: the dialog works on copies from GetSettings and GetLinks
 * and hands whole copies back, so nothing changes before SetSettings or SetLinks. Selecting a box
 * runs ShowDevice, which loads the controls. OnApply goes the other way, then has the manager
 * write its files. The sound file alone takes another path: OnChooseSoundFile puts it into the
 * manager at once, and the next OnApply picks it up from there.
 */
#include "scenes/AlarmConfig.h"

#include "app/DialogUnits.h"
#include "app/Language.h"
#include "controls/ReportCtrl.h"
#include "platform/Paths.h"
#include "ui/SpinButtonCtrl.h"

#include "ui_AlarmConfig.h"

#include <QButtonGroup>
#include <QFileDialog>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kIntervals[] = {5, 6, 7, 8, 9, 10, 15, 20, 25, 30};
constexpr int kSpeeds[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
constexpr int kMaxAddress = 4095;
// The lowest interval Apply stores. The list starts at 5, so this bound matters when no interval
// is selected: the empty text counts as 0 and 3 is stored.
constexpr int kMinCheckTime = 3;
// A sound file path shorter than this names no file.
constexpr int kMinSoundPath = 5;
constexpr int kInputColumnWidth = 200;
constexpr int kSceneColumnWidth = 120;

// The port number of a "COM%d" text; false when the text is no such port.
bool ReadComPort(const QString& text, int* com)
{
    // Reading stops after the digits, so "COM3 (USB)" gives 3. The match is case-sensitive: "com3"
    // fails and leaves *com as it was.
    const QByteArray bytes = text.toLatin1();
    return std::sscanf(bytes.constData(), "COM%d", com) == 1;
}

}  // namespace

CAlarmConfig::CAlarmConfig(CAlarmDeviceManager* manager, const QStringList& ports, const QString& controllerFolder,
                           QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CAlarmConfig>()), m_pManager(manager),
      m_strControllerFolder(controllerFolder), m_chooser(&CAlarmConfig::AskSoundFile),
      m_detection(new QButtonGroup(this)), m_sound(new QButtonGroup(this))
{
    m_ui->setupUi(this);
    ApplyDialogTemplate(this);
    // Qt makes radio buttons with one parent exclude each other. The two groups keep the detection
    // pair and the sound pair independent, so that choosing in one does not clear the other.
    m_detection->addButton(DetectionOnRadio());
    m_detection->addButton(DetectionOffRadio());
    m_sound->addButton(SoundOffRadio());
    m_sound->addButton(SoundOnRadio());

    CReportCtrl* list = LinkList();
    list->SetCheckMode(CReportCtrl::kSeveralChecks);
    const int language = GetLanguageIndex();
    const char* const inputHeading[] = {"布防状态(报警通道)", "佈防狀態(報警通道)", "Alarm Status(Alarm Channel)"};
    const char* const sceneHeading[] = {"处理器预案ID", "處理器預案ID", "Scene ID"};
    // A language index outside the three headings takes the nearest one: 5 shows the English text,
    // -1 the first.
    const int texts = std::clamp(language, 0, 2);
    list->InsertReportColumn(0, QString::fromUtf8(inputHeading[texts]), CReportCtrl::kFormatLeft, kInputColumnWidth);
    list->InsertReportColumn(1, QString::fromUtf8(sceneHeading[texts]), CReportCtrl::kFormatLeft, kSceneColumnWidth);

    const tagAlarmSettings settings = m_pManager->GetSettings();
    // The key travels as the item's data, because the text shown may be a free name.
    // SelectedDeviceKey reads it back from there.
    for (const auto& [key, device] : settings.devices)
        DeviceList()->addItem(DeviceListText(device.DeviceName, key), key);
    DeviceList()->setCurrentIndex(DeviceList()->count() > 0 ? 0 : -1);

    for (const int seconds : kIntervals)
        IntervalList()->addItem(QString::number(seconds), seconds);
    // An interval that is not in the list, such as the 2 that LoadConfig sets for short ones,
    // gives index -1 and leaves nothing selected.
    IntervalList()->setCurrentIndex(IntervalList()->findData(settings.checktime));

    DetectionOnRadio()->setChecked(true);
    list->SetSortable(false);
    list->SetGridLines(true);
    list->SetEditable(true);

    for (int i = 0; i < ports.size(); ++i)
        PortList()->addItem(ports[i], i);
    for (const int speed : kSpeeds)
        SpeedList()->addItem(QString::number(speed), speed);
    AddressSpin()->SetBuddy(AddressEdit());
    AddressSpin()->SetRange32(0, kMaxAddress);

    // Comes after the lists are filled and the address range is set, since ShowDevice selects
    // among existing entries. Keys start at 1, so this is the first box; without any box the
    // controls show the defaults.
    ShowDevice(1);

    // The clicked signal comes from the operator, not from setChecked, so ShowDevice has to set
    // the button's state itself.
    connect(SoundOnRadio(), &QRadioButton::clicked, this,
            [this] { SoundFileButton()->setEnabled(SoundOnRadio()->isChecked()); });
    connect(SoundOffRadio(), &QRadioButton::clicked, this,
            [this] { SoundFileButton()->setEnabled(!SoundOffRadio()->isChecked()); });
    connect(SoundFileButton(), &QPushButton::clicked, this, &CAlarmConfig::OnChooseSoundFile);
    // The activated signal is likewise sent only for a choice by the operator, so the
    // setCurrentIndex calls above load nothing.
    connect(DeviceList(), &QComboBox::activated, this, [this] { ShowDevice(SelectedDeviceKey()); });
    connect(ApplyButton(), &QPushButton::clicked, this, &CAlarmConfig::OnApply);
    connect(OkButton(), &QPushButton::clicked, this, &CAlarmConfig::OnOK);
    connect(CancelButton(), &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here, where Ui::CAlarmConfig is complete. The header only declares that type, and
// unique_ptr cannot delete an incomplete one.
CAlarmConfig::~CAlarmConfig() = default;

QString CAlarmConfig::DeviceListText(const QString& storedName, int key)
{
    // Boxes are named by hand in the configuration file; one never named reads back as the key's
    // own placeholder, which says nothing to the operator.
    if (storedName.trimmed().isEmpty() || storedName == QLatin1String(tagAlarmDevice::kUnnamed))
        return tr("报警设备 %1").arg(key);
    return storedName;
}

int CAlarmConfig::DoModal()
{
    // 1 when the dialog was accepted, 2 however else it was closed.
    return exec() == QDialog::Accepted ? 1 : 2;
}

QComboBox* CAlarmConfig::DeviceList() const { return m_ui->id2080; }
CReportCtrl* CAlarmConfig::LinkList() const { return m_ui->id1524; }
QComboBox* CAlarmConfig::PortList() const { return m_ui->id1740; }
QComboBox* CAlarmConfig::SpeedList() const { return m_ui->id1739; }
QLineEdit* CAlarmConfig::AddressEdit() const { return m_ui->id1742; }
CSpinButtonCtrl* CAlarmConfig::AddressSpin() const { return m_ui->id1743; }
QComboBox* CAlarmConfig::IntervalList() const { return m_ui->id1735; }
QRadioButton* CAlarmConfig::DetectionOnRadio() const { return m_ui->id1736; }
QRadioButton* CAlarmConfig::DetectionOffRadio() const { return m_ui->id1737; }
QRadioButton* CAlarmConfig::SoundOffRadio() const { return m_ui->id1745; }
QRadioButton* CAlarmConfig::SoundOnRadio() const { return m_ui->id1744; }
QPushButton* CAlarmConfig::SoundFileButton() const { return m_ui->id1746; }
QPushButton* CAlarmConfig::ApplyButton() const { return m_ui->id3; }
QPushButton* CAlarmConfig::OkButton() const { return m_ui->id1; }
QPushButton* CAlarmConfig::CancelButton() const { return m_ui->id2; }

int CAlarmConfig::SelectedDeviceKey() const
{
    const QVariant key = DeviceList()->currentData();
    // -1 stands for no selection. No box has that key, so lookups with it find nothing and OnApply
    // then changes the shared settings in memory without writing a file.
    return key.isValid() ? key.toInt() : -1;
}

void CAlarmConfig::ShowDevice(int deviceKey)
{
    const tagAlarmSettings settings = m_pManager->GetSettings();
    const auto it = settings.devices.find(deviceKey);
    // A key without a box shows the defaults of tagAlarmDevice instead of leaving the previous
    // box's values in the controls.
    const tagAlarmDevice device = it != settings.devices.end() ? it->second : tagAlarmDevice{};

    AddressSpin()->SetPos32(device.ID);
    const QString port = QStringLiteral("COM%1").arg(device.COM);
    for (int i = 0; i < PortList()->count(); ++i) {
        if (PortList()->itemText(i).startsWith(port, Qt::CaseInsensitive)) {
            PortList()->setCurrentIndex(i);
            break;
        }
    }
    if (const int speed = SpeedList()->findData(device.baudrate); speed >= 0)
        SpeedList()->setCurrentIndex(speed);

    (device.DevAlarmStatus ? DetectionOnRadio() : DetectionOffRadio())->setChecked(true);
    (settings.AlarmSoundStatus ? SoundOnRadio() : SoundOffRadio())->setChecked(true);
    SoundFileButton()->setEnabled(settings.AlarmSoundStatus != 0);

    CReportCtrl* list = LinkList();
    list->DeleteRowsByState(ROW_ALL);
    for (const tagAlarmSceneLink& link : m_pManager->GetLinks(deviceKey)) {
        // Scenes are stored from 0 and shown from 1: index 4 appears as "5". An index of -1
        // appears as "0", which TakeRows turns back into -1.
        const int row = list->InsertRowWithTexts(list->rowCount(),
                                                 {QString::number(link.input), QString::number(link.sceneIndex + 1)});
        list->SetRowCheck(row, link.armed != 0);
    }
}

void CAlarmConfig::TakeRows(const QStringList& sceneTexts, const std::vector<bool>& armed,
                            std::vector<tagAlarmSceneLink>* links)
{
    // The shortest of the three bounds the loop, so lists of different lengths cannot be read past
    // their end. The input and group of each link stay untouched.
    const size_t rows = std::min({static_cast<size_t>(sceneTexts.size()), armed.size(), links->size()});
    for (size_t n = 0; n < rows; ++n) {
        (*links)[n].sceneIndex = DecimalTextValue(sceneTexts[static_cast<int>(n)]) - 1;
        (*links)[n].armed = armed[n] ? 1 : 0;
    }
}

void CAlarmConfig::OnApply()
{
    CReportCtrl* list = LinkList();
    // Ends an edit still under way in a cell before the rows are read below.
    list->EndEdit(true);
    const int key = SelectedDeviceKey();
    tagAlarmSettings settings = m_pManager->GetSettings();

    // Starts from the stored links because the rows show neither the group nor whatever else a
    // link holds; TakeRows then overwrites the scene and the armed flag.
    std::vector<tagAlarmSceneLink> links = m_pManager->GetLinks(key);
    QStringList scenes;
    std::vector<bool> armed;
    for (int r = 0; r < list->rowCount(); ++r) {
        scenes << list->GetItemText(r, 1);
        armed.push_back(list->IsRowChecked(r));
    }
    TakeRows(scenes, armed, &links);

    settings.checktime = std::max(DecimalTextValue(IntervalList()->currentText()), kMinCheckTime);
    settings.AlarmSoundStatus = SoundOnRadio()->isChecked() ? 1 : 0;
    // The iterator points into the local copy, so it stays valid after SetSettings and still tells
    // below whether a box was selected.
    const auto it = settings.devices.find(key);
    if (it != settings.devices.end()) {
        tagAlarmDevice& device = it->second;
        device.DevAlarmStatus = DetectionOnRadio()->isChecked() ? 1 : 0;
        device.ID = AddressSpin()->GetPos32();
        // With nothing selected the stored speed is kept; the port below is treated the same way,
        // also when its text gives no number.
        if (SpeedList()->currentIndex() >= 0)
            device.baudrate = SpeedList()->currentData().toInt();
        int com = 0;
        if (PortList()->currentIndex() >= 0 && ReadComPort(PortList()->currentText(), &com))
            device.COM = com;
    }
    // Only the caption tells the operator. The settings are stored all the same, with the sound
    // on.
    if (settings.AlarmSoundStatus && settings.AlarmSoundFile.size() < kMinSoundPath)
        setWindowTitle(tr(kNoSoundFileCaption));

    m_pManager->SetSettings(settings);
    // Without a box there is no section to write the shared keys beside.
    if (it == settings.devices.end())
        return;
    if (!links.empty())
        m_pManager->SetLinks(key, links);
    // Must follow SetSettings and SetLinks, because SaveConfig writes what the manager holds, not
    // what the controls show.
    m_pManager->SaveConfig(key);
}

void CAlarmConfig::OnOK()
{
    OnApply();
    accept();
}

QString CAlarmConfig::AskSoundFile(QWidget* parent, const QString& folder)
{
    QFileDialog dialog(parent, QString(), folder, QStringLiteral("wav files (*.wav)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("wav"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().front();
}

void CAlarmConfig::OnChooseSoundFile()
{
    const QString folder = m_strControllerFolder.isEmpty() ? QString() : platform::NativePath(m_strControllerFolder);
    const QString path = m_chooser ? m_chooser(this, folder) : QString();
    if (path.isEmpty())
        return;
    // Read after the chooser has closed, so that settings changed while it was open are not
    // overwritten with older ones.
    tagAlarmSettings settings = m_pManager->GetSettings();
    settings.AlarmSoundFile = path;
    m_pManager->SetSettings(settings);
}
