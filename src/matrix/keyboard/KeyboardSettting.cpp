/*
 * Fills a dialog from the bridge's configuration and the peer link's logical address, and on OK
 * turns the controls back into both. The constructor builds the form, connects the handlers and
 * then loads the values, so the dialog is complete before it is shown. OnOK starts from a fresh
 * copy of the configuration, overwrites what the controls hold and saves it together with the
 * address. The bridge is restarted after a successful save; a failed one leaves its channels as
 * they were.
 */
#include "matrix/keyboard/KeyboardSettting.h"

#include "app/ControlId.h"
#include "app/Language.h"
#include "app/Prompt.h"
#include "app/StoreSaveNotice.h"
#include "app/WholeCharacterFields.h"
#include "matrix/keyboard/KeyboardBridge.h"
#include "matrix/keyboard/KeyboardP2PLink.h"
#include "platform/Profile.h"

#include "ui_KeyboardSettting.h"

namespace {

constexpr int kBaudRates[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
constexpr int kMaxLogicalAddress = 10000;

// findText gives -1 for a text that is not in the list, which leaves the combo with nothing
// chosen. A configured serial port that this machine lacks therefore shows as blank, and
// ChosenText keeps its name on OK.
void SelectByText(QComboBox* combo, const QString& text)
{
    combo->setCurrentIndex(combo->findText(text));
}

void SelectByData(QComboBox* combo, int value)
{
    combo->setCurrentIndex(combo->findData(value));
}

// The combo's chosen text, or what it was when nothing is chosen.
QString ChosenText(const QComboBox* combo, const QString& before)
{
    return combo->currentIndex() >= 0 ? combo->currentText() : before;
}

// The counterpart of SelectByData: a configured rate of 14400 is not in kBaudRates, so nothing is
// chosen and 14400 is stored again.
int ChosenData(const QComboBox* combo, int before)
{
    return combo->currentIndex() >= 0 ? combo->currentData().toInt() : before;
}

// The edit's number, or what it was when the text is no number.
int EditNumber(const QLineEdit* edit, int before)
{
    // toInt clears ok for an empty text, for letters and for a number too large for an int; each
    // of these keeps the earlier value without telling the operator.
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok);
    return ok ? value : before;
}

}  // namespace

CKeyboardSettting::CKeyboardSettting(CKeyboardBridge& bridge, CKeyboardP2PLink& peers,
                                     const std::vector<tagComPortEntry>& comPorts, QWidget* parent)
    : QDialog(parent), m_bridge(bridge), m_peers(peers), m_comPorts(comPorts), m_ui(std::make_unique<Ui::CKeyboardSettting>())
{
    m_ui->setupUi(this);
    WholeCharacterFields::Apply(this);
    // clicked comes from the operator and not from setChecked, so OnInitDialog can set the buttons
    // without running these handlers and calls them itself where it needs them.
    connect(m_ui->check1537, &QCheckBox::clicked, this, [this] { OnCheckKeyboard(); });
    connect(m_ui->radio1891, &QRadioButton::clicked, this, [this] { OnRadioKeyboardUdp(); });
    connect(m_ui->radio1892, &QRadioButton::clicked, this, [this] { OnRadioKeyboardSerial(); });
    connect(m_ui->id1, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_ui->id2, &QPushButton::clicked, this, &QDialog::reject);
    OnInitDialog();
}

CKeyboardSettting::~CKeyboardSettting() = default;

QWidget* CKeyboardSettting::GetDlgItem(int id) const
{
    return GetDescendantWindow(this, id);
}

// The order is the protocol number: the name at index 0 is protocol 1. A new name belongs at the
// end, at the same place in each language.
QStringList CKeyboardSettting::ProtocolNames(int languageIndex)
{
    switch (languageIndex) {
    case 0:
        return {QStringLiteral("Max 1000 矩阵协议"), QStringLiteral("天地伟业监控矩阵协议"), QStringLiteral("AD监控矩阵协议")};
    case 1:
        return {QStringLiteral("Max 1000 矩陣協議"), QStringLiteral("天地偉業監控矩陣協議"), QStringLiteral("AD監控矩陣協議")};
    default:
        return {QStringLiteral("Max 1000 Matrix Protocol"), QStringLiteral("Tiandy Tech Monitor Protocol"),
                QStringLiteral("AD Monitor Protocol")};
    }
}

void CKeyboardSettting::Enable(std::initializer_list<int> ids, bool enable)
{
    for (const int id : ids)
        if (QWidget* control = GetDlgItem(id))
            control->setEnabled(enable);
}

void CKeyboardSettting::OnInitDialog()
{
    // Each item carries its index in m_comPorts, but the choice is read back by its text, since
    // the configuration stores the port's name.
    for (QComboBox* combo : {m_ui->combo1894, m_ui->combo1899})
        for (size_t i = 0; i < m_comPorts.size(); ++i)
            combo->addItem(m_comPorts[i].strName, static_cast<int>(i));
    for (QComboBox* combo : {m_ui->combo1893, m_ui->combo1902})
        for (const int rate : kBaudRates)
            combo->addItem(QString::number(rate), rate);

    tagKeyboardConfig c;
    m_bridge.GetConfig(&c);
    m_ui->check1537->setChecked(c.bKeyboardEnable != 0);
    m_ui->radio1891->setChecked(c.bKeyboardUdp != 0);
    m_ui->radio1892->setChecked(c.bKeyboardUdp == 0);
    SelectByText(m_ui->combo1894, c.strKeyboardCom);
    SelectByData(m_ui->combo1893, c.nKeyboardBaudRate);
    m_ui->edit1895->setText(QString::number(c.nKeyboardLocalPort));
    m_ui->edit1896->setText(QString::number(c.nKeyboardRemotePort));
    // The keyboard side as its handlers would leave it.
    OnCheckKeyboard();
    // This must follow OnCheckKeyboard, which enables the serial combos whenever the keyboard is
    // on; in UDP mode the radio handler then turns them off again.
    if (c.bKeyboardEnable)
        c.bKeyboardUdp ? OnRadioKeyboardUdp() : OnRadioKeyboardSerial();

    const QStringList names = ProtocolNames(GetLanguageIndex());
    m_ui->combo1911->clear();
    for (int i = 0; i < names.size(); ++i)
        m_ui->combo1911->addItem(names[i], i + 1);
    // Protocols 1 to 3 are rows 0 to 2. A stored 0 gives row -1, nothing chosen, and OnOK then
    // keeps the 0.
    m_ui->combo1911->setCurrentIndex(c.nProtocol - 1);

    m_ui->edit1897->setText(QString::number(c.nMatrixLocalPort));
    m_ui->edit1898->setText(QString::number(c.nMatrixRemotePort));
    m_ui->edit1900->setText(c.strMatrixIP);
    SelectByText(m_ui->combo1899, c.strMatrixCom);
    SelectByData(m_ui->combo1902, c.nMatrixBaudRate);
    m_ui->radio1912->setChecked(c.bMatrixUdp == 1);
    m_ui->radio1913->setChecked(c.bMatrixUdp != 1);

    m_ui->check1910->setChecked(c.bTransEnable != 0);
    Enable({1911, 1912, 1913, 1902, 1899, 1897, 1898, 1900}, c.bTransEnable != 0);

    // setValue clamps to the range in force, so the range comes first: under a spin box's default
    // of 0 to 99, an address of 500 would show as 99.
    m_ui->spin1915->setRange(0, kMaxLogicalAddress);
    m_ui->spin1915->setValue(m_peers.GetLogicalAddress());
}

void CKeyboardSettting::OnCheckKeyboard()
{
    Enable({1892, 1891, 1894, 1893}, m_ui->check1537->isChecked());
}

void CKeyboardSettting::OnRadioKeyboardUdp()
{
    Enable({1894, 1893}, !m_ui->radio1891->isChecked());
}

void CKeyboardSettting::OnRadioKeyboardSerial()
{
    Enable({1895, 1896}, false);
    Enable({1894, 1893}, true);
}

void CKeyboardSettting::OnOK()
{
    // What the dialog does not show stays as the bridge holds it.
    tagKeyboardConfig c;
    m_bridge.GetConfig(&c);
    // Both earlier values are taken before anything is changed, as they are what a failed write
    // puts back.
    const tagKeyboardConfig before = c;
    const int addressBefore = m_peers.GetLogicalAddress();
    c.bKeyboardEnable = m_ui->check1537->isChecked() ? 1 : 0;
    c.bKeyboardUdp = m_ui->radio1891->isChecked() ? 1 : 0;
    c.strKeyboardCom = ChosenText(m_ui->combo1894, c.strKeyboardCom);
    c.nKeyboardBaudRate = ChosenData(m_ui->combo1893, c.nKeyboardBaudRate);
    c.nKeyboardLocalPort = EditNumber(m_ui->edit1895, c.nKeyboardLocalPort);
    c.nKeyboardRemotePort = EditNumber(m_ui->edit1896, c.nKeyboardRemotePort);
    c.bTransEnable = m_ui->check1910->isChecked() ? 1 : 0;
    c.nProtocol = ChosenData(m_ui->combo1911, c.nProtocol);
    c.bMatrixUdp = m_ui->radio1912->isChecked() ? 1 : 0;
    c.nMatrixLocalPort = EditNumber(m_ui->edit1897, c.nMatrixLocalPort);
    c.nMatrixRemotePort = EditNumber(m_ui->edit1898, c.nMatrixRemotePort);
    // At most 31 characters are kept; a dotted IPv4 address needs no more than 15. The text is not
    // checked to be an address.
    c.strMatrixIP = m_ui->edit1900->text().trimmed().left(31);
    c.strMatrixCom = ChosenText(m_ui->combo1899, c.strMatrixCom);
    c.nMatrixBaudRate = ChosenData(m_ui->combo1902, c.nMatrixBaudRate);

    // The address and the settings go into the file in one write, or neither does; then both are
    // put back, the operator is told so, and the dialog stays open with what was typed.
    const QString path = m_bridge.ConfigFile();
    bool written = false;
    {
        platform::ProfileBatch batch(path);
        written = m_peers.SetLogicalAddress(m_ui->spin1915->value());
        // The call stands left of && so that it runs even when the address failed; the other way
        // round it would be skipped. Commit below is written the same way, and one failure is
        // enough to make written false.
        written = m_bridge.SaveConfig(c) && written;
        written = batch.Commit() && written;
    }
    if (!written) {
        m_bridge.PutBackConfig(before);
        m_peers.PutBackLogicalAddress(addressBefore);
        NotifyStoreEditPutBack(path);
        ShowPrompt(StoreEditPutBackText(path, GetLanguageIndex()));
        return;
    }
    NotifyStoreLoadedOrSaved(path);

    // Reached after a successful write, so the bridge reopens with settings that are also in the
    // file. The old channels are closed before the new ones open, which lets an unchanged port be
    // taken again.
    m_bridge.CloseChannels();
    m_bridge.Stop();
    m_bridge.OpenChannels();
    m_bridge.Start();
    accept();
}
