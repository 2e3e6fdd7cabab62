/*
 * Edits the matrices' connection records, one at a time, through the manager. nCurMatrixId ties
 * the parts together: choosing a row sets it and ShowMatrix loads that matrix into the controls,
 * while ApplySettings and OnDelete write the controls back to it through SaveMatrix. SaveMatrix
 * builds a whole record from the controls, so they must show the current matrix before anything is
 * written. Two functions grey out controls by link type: ApplyLinkRule also sets the radio
 * buttons, EnableLinkControls only reads them.
 */
#include "matrix/MatrixSetting2.h"

#include "app/ControlId.h"
#include "app/DialogUnits.h"
#include "app/FixedText.h"
#include "app/Language.h"
#include "app/Prompt.h"
#include "app/StoreSaveNotice.h"
#include "app/StoreValueRefusal.h"
#include "devices/deviceex/DeviceEx.h"
#include "devices/deviceex/DeviceExStore.h"
#include "matrix/MatrixManager.h"
#include "matrix/MatrixProcessorLink.h"
#include "ui/SpinButtonCtrl.h"

#include "ui_MatrixSetting2.h"

#include <QRegularExpression>

namespace {

constexpr int kMatrixNameWidth = 150;
constexpr int kMatrixIdWidth = 50;
constexpr unsigned kNameHeaderString = 1069;
constexpr int kMaxIpChars = 59;
constexpr int kMaxNameChars = 119;
constexpr int kMaxAddress = 256;
constexpr int kMaxChannels = 25600;
constexpr int kSdiMatrixType = 7;
constexpr int kMixMatrixType = 8;

struct TypeEntry {
    unsigned nString;
    int nType;
};
// The type numbers skip 5 and 6, so a combo position is not a type: position 4 is type 7. The type
// therefore travels as the entry's item data.
constexpr TypeEntry kTypes[] = {{1046, 1}, {1045, 2}, {1044, 3}, {1043, 4}, {1185, 7}, {1186, 8}};
constexpr int kBaudRates[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

// The n of a serial port text "COM<n>"; 0 for any other text.
int ComNumber(const QString& text)
{
    // Only the start is anchored, so text after the digits is ignored: "com12 x" gives 12. Digits
    // too large for an int give 0, as toInt fails.
    static const QRegularExpression com(QStringLiteral("^COM(\\d+)"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = com.match(text.trimmed());
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

}  // namespace

CMatrixSetting2::CMatrixSetting2(CMatrixManager& manager, std::vector<tagComPortEntry> ports, int language,
                                 QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::CMatrixSetting2>()), m_manager(manager), m_ports(std::move(ports)),
      m_nLanguage(language)
{
    ui->setupUi(this);
    ui->id2074->setHeaderLabels({QStringLiteral("ID"), LoadResourceString(kNameHeaderString)});
    ui->id2074->setColumnWidth(0, kMatrixIdWidth);
    ui->id2074->setColumnWidth(1, kMatrixNameWidth);
    FillCombos();

    connect(ui->id2074, &QTreeWidget::itemSelectionChanged, this, &CMatrixSetting2::OnListSelChanged);
    // clicked comes from the operator only, not from setChecked, so ShowMatrix and ShowNoMatrix
    // can set the box without running this. They call EnableLinkControls themselves.
    connect(ui->id1996, &QCheckBox::clicked, this, [this](bool checked) { EnableLinkControls(checked ? 1 : 0); });
    connect(ui->id2011, &QRadioButton::clicked, this, [this] { OnLinkType(1); });
    connect(ui->id2010, &QRadioButton::clicked, this, [this] { OnLinkType(2); });
    connect(ui->id2009, &QRadioButton::clicked, this, [this] { OnLinkType(3); });
    connect(ui->id1290, &QPushButton::clicked, this, &CMatrixSetting2::OnAdd);
    connect(ui->id1291, &QPushButton::clicked, this, &CMatrixSetting2::OnDelete);
    connect(ui->id1292, &QPushButton::clicked, this, &CMatrixSetting2::OnInitRoutes);
    connect(ui->id1733, &QPushButton::clicked, this, &CMatrixSetting2::OnApply);
    connect(ui->id1168, &QPushButton::clicked, this, &CMatrixSetting2::accept);
    connect(ui->id2, &QPushButton::clicked, this, &CMatrixSetting2::reject);
    // Comes last: showing the first matrix looks its values up in the combos, which FillCombos
    // must have filled by then.
    OnInitDialog();
}

CMatrixSetting2::~CMatrixSetting2() = default;

QWidget* CMatrixSetting2::GetDlgItem(int id) const
{
    return GetDescendantWindow(this, id);
}

QTreeWidget* CMatrixSetting2::MatrixList() const
{
    return ui->id2074;
}

void CMatrixSetting2::FillCombos()
{
    for (const TypeEntry& type : kTypes)
        ui->id1749->addItem(LoadResourceString(type.nString), type.nType);
    ui->id1749->setCurrentIndex(0);
    // The string table leaves the numbers of protocols that are not offered short.
    for (int n = 1; n <= kProtocolCount; ++n) {
        // The number n is kept as item data, because skipped protocols make positions and protocol
        // numbers differ.
        const QString text = LoadResourceString(kFirstProtocolString + static_cast<unsigned>(n));
        if (text.size() > 5)
            ui->id1911->addItem(text, n);
    }
    for (const tagComPortEntry& port : m_ports)
        ui->id1999->addItem(port.strName, port.nPort);
    for (int baud : kBaudRates)
        ui->id2000->addItem(QString::number(baud), baud);
    for (int bits : {6, 7, 8})
        ui->id2012->addItem(QString::number(bits), bits);
    // Language 0 takes the first column, 1 the second, and any other value the third.
    const int column = m_nLanguage == 0 ? 0 : m_nLanguage == 1 ? 1 : 2;
    const char* parity[3][3] = {{"无校验", "無校驗", "NONE"}, {"奇校验", "奇校驗", "ODD"}, {"偶校验", "偶校驗", "EVEN"}};
    for (int p = 0; p < 3; ++p)
        ui->id2013->addItem(QString::fromUtf8(parity[p][column]), p);
    for (int stop : {0, 1, 2})
        ui->id2014->addItem(QString::number(stop), stop);

    // Only the type has a choice at opening: a record written from the others keeps its defaults.
    for (QComboBox* combo : {ui->id1911, ui->id1999, ui->id2000, ui->id2012, ui->id2013, ui->id2014})
        combo->setCurrentIndex(-1);

    ui->id1743->SetBuddy(ui->id1742);
    ui->id1743->SetRange32(0, kMaxAddress);
    ui->id1743->SetPos32(0);
    ui->id2007->SetBuddy(ui->id2008);
    ui->id2007->SetRange32(1, kMaxChannels);
    ui->id2005->SetBuddy(ui->id2006);
    ui->id2005->SetRange32(1, kMaxChannels);
}

void CMatrixSetting2::OnInitDialog()
{
    FillMatrixList();
    tagMatrixInfo info;
    tagMatrixKindInfo kind;
    // The first index that yields a matrix becomes the current one. Its values are shown without
    // its row being selected in the list.
    for (int index = 0; index < m_manager.GetMatrixCount(); ++index) {
        if (m_manager.GetMatrixAt(index, &info, &kind)) {
            nCurMatrixId = info.nMatrixId;
            ShowMatrix(nCurMatrixId);
            return;
        }
    }
}

void CMatrixSetting2::FillMatrixList()
{
    // Refilling is not the operator choosing a matrix.
    const QSignalBlocker block(ui->id2074);
    ui->id2074->clear();
    for (int index = 0; index < m_manager.GetMatrixCount(); ++index) {
        tagMatrixInfo info;
        tagMatrixKindInfo kind;
        // An index may yield no matrix, so a row's position is not the manager's index; the id is
        // stored in the row for that reason.
        if (!m_manager.GetMatrixAt(index, &info, &kind))
            continue;
        auto* row = new QTreeWidgetItem(ui->id2074, {QString::number(info.nMatrixId), FixedText(kind.szName)});
        row->setData(0, Qt::UserRole, info.nMatrixId);
    }
}

// A value the combo does not hold leaves the present choice standing and returns false.
bool CMatrixSetting2::SelectByData(QComboBox* combo, int value)
{
    const int entry = combo->findData(value);
    if (entry < 0)
        return false;
    combo->setCurrentIndex(entry);
    return true;
}

void CMatrixSetting2::ShowMatrix(int matrixId)
{
    tagMatrixInfo info;
    int usePlugin = 1;
    int loopThrough = 1;
    // For a matrix without settings the controls keep what they showed.
    if (!m_manager.GetMatrixSettings(matrixId, &info, &usePlugin, &loopThrough))
        return;
    tagMatrixKindInfo kind;
    if (m_manager.GetKindInfo(matrixId, &kind))
        ui->id2075->setText(FixedText(kind.szName));
    // Only matrices in use are listed: the box is checked and its controls take input, also
    // after a matrix was shown unchecked or none was left to show.
    ui->id1996->setChecked(true);
    // Has to precede ApplyLinkRule: it works from the radio buttons, which still belong to the
    // matrix shown before, and ApplyLinkRule then corrects both the buttons and the greying for
    // this one.
    EnableLinkControls(1);
    ui->id1998->setChecked(loopThrough != 0);
    ui->id1997->setChecked(usePlugin != 0);
    SelectByData(ui->id1749, info.nMatrixType);
    if (info.nLinkType >= 1 && info.nLinkType <= 3)
        ApplyLinkRule(info.nLinkType);
    ui->id1743->SetPos32(info.nAddress);
    // The port by its whole name: "COM1" must not pick "COM10".
    const int port = ui->id1999->findText(QStringLiteral("COM%1").arg(info.nComPort), Qt::MatchFixedString);
    // A port that is not listed shows the first entry, and an empty list shows none.
    ui->id1999->setCurrentIndex(port >= 0 ? port : (ui->id1999->count() ? 0 : -1));
    const int baud = ui->id2000->findText(QString::number(info.nBaudRate), Qt::MatchFixedString);
    // A rate outside kBaudRates shows the first entry, 1200.
    ui->id2000->setCurrentIndex(baud >= 0 ? baud : 0);
    ui->id2007->SetPos32(info.nInputCount);
    ui->id2005->SetPos32(info.nOutputCount);
    ui->id2001->setText(FixedText(info.szIP));
    ui->id2002->setText(QString::number(info.nTcpPort));
    ui->id2003->setText(QString::number(info.nLocalPort));
    ui->id2004->setText(QString::number(info.nRemotePort));
    SelectByData(ui->id2012, info.nDataBits);
    SelectByData(ui->id2013, info.nParity);
    SelectByData(ui->id2014, info.nStopBits);
    SelectByData(ui->id1911, info.nProtocol);
}

// Gives the link type in the record's numbering: 1 serial line, 2 TCP, 3 UDP, and 0 when no button
// is checked.
int CMatrixSetting2::CheckedLinkType() const
{
    if (ui->id2011->isChecked())
        return 1;
    if (ui->id2010->isChecked())
        return 2;
    if (ui->id2009->isChecked())
        return 3;
    return 0;
}

// Writes the controls as the record of matrixId, which need not be the current matrix: OnAdd
// passes a free id. False means that nothing was kept and the operator has been told, so a caller
// need not prompt again.
bool CMatrixSetting2::SaveMatrix(int matrixId, int bEnable)
{
    // The name is asked first: a refusal leaves the matrix's record as it was too.
    const QString name = CutWholeCharacters(ui->id2075->text(), kMaxNameChars);
    if (const QString refusal = StoreValueRefusalText(m_manager.MatrixNameFault(name)); !refusal.isEmpty()) {
        ShowPrompt(refusal);
        ui->id2075->setFocus();
        return false;
    }
    // A combo without a choice leaves the record's default (data bits 8, one stop bit, no parity).
    auto chosen = [](const QComboBox* combo, int& field) {
        if (combo->currentIndex() >= 0)
            field = combo->currentData().toInt();
    };
    // Starts from the defaults and not from the stored record, so a field that is not set below is
    // written with its default.
    tagMatrixInfo record;
    chosen(ui->id1911, record.nProtocol);
    record.nMatrixId = matrixId;
    record.bEnable = bEnable;
    record.nMatrixType = ui->id1749->currentData().toInt();
    record.nAddress = ui->id1743->GetPos32();
    record.nLinkType = CheckedLinkType();
    // Taken from the entry's text, not its data; an empty combo gives 0.
    record.nComPort = ComNumber(ui->id1999->currentText());
    chosen(ui->id2000, record.nBaudRate);
    SetFixedText(record.szIP, CutWholeCharacters(ui->id2001->text(), kMaxIpChars));
    // Blank or non-numeric text gives 0 here and for the two ports below; no message is shown.
    record.nTcpPort = ui->id2002->text().trimmed().toInt();
    record.nLocalPort = ui->id2003->text().trimmed().toInt();
    record.nRemotePort = ui->id2004->text().trimmed().toInt();
    record.nInputCount = ui->id2007->GetPos32();
    record.nOutputCount = ui->id2005->GetPos32();
    chosen(ui->id2012, record.nDataBits);
    chosen(ui->id2013, record.nParity);
    chosen(ui->id2014, record.nStopBits);
    record.bLoopThrough = ui->id1998->isChecked() ? 1 : 0;
    // Flags the file did not take are put back with the record and the name, and the dialog
    // stays open with what was typed.
    QString path;
    // bEnable travels inside the record, while the plug-in flag is an argument of its own and
    // loop-through goes both ways. On failure path names the file for the two notices.
    if (!m_manager.ModifyMatrix(matrixId, &record, ui->id1997->isChecked() ? 1 : 0, record.bLoopThrough, &path)) {
        NotifyStoreEditPutBack(path);
        ShowPrompt(StoreEditPutBackText(path, GetLanguageIndex()));
        return false;
    }
    NotifyStoreLoadedOrSaved(m_manager.SettingPath());
    // The name follows only once the record was taken, so a failed save leaves the old name too.
    m_manager.SetMatrixNameAndOutputs(matrixId, name, record.nOutputCount);
    // Sent after the name and the output count are set, so that a listener asking the manager
    // finds the new values.
    emit matricesChanged();
    return true;
}

// Shared by the apply button and accept; true also when there was nothing to write. The processor
// link is closed only after the save: an open link ignores a new record, and one closed earlier
// could be opened again with the old settings in between.
bool CMatrixSetting2::ApplySettings()
{
    const int type = ui->id1749->currentData().toInt();
    // With every matrix deleted there is none to write to.
    if (type == 0 || nCurMatrixId == 0)
        return true;
    // An unchecked box saves the matrix as not in use, and the refill below then drops it from the
    // list.
    if (!SaveMatrix(nCurMatrixId, ui->id1996->isChecked() ? 1 : 0))
        return false;
    // The matrix processors keep their link open: the next switch opens it with these settings.
    if (type == kSdiMatrixType)
        CSdiMatrixLink::GetInstance().Close();
    else if (type == kMixMatrixType)
        CKorvath500MatrixLink::GetInstance().Close();
    // The name or the use flag may have changed. The refill leaves nCurMatrixId alone, so another
    // apply writes to the same matrix.
    FillMatrixList();
    return true;
}

// Leaves enabled only what the link type uses. For type 2 that is the address id2001 and the TCP
// port id2002; the serial combos and both UDP ports are greyed.
void CMatrixSetting2::ApplyLinkRule(int linkType)
{
    const bool serial = linkType == 1;
    const bool tcp = linkType == 2;
    const bool udp = linkType == 3;
    ui->id2011->setChecked(serial);
    ui->id2010->setChecked(tcp);
    ui->id2009->setChecked(udp);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->id1999, ui->id2000, ui->id2012, ui->id2013, ui->id2014})
        w->setEnabled(serial);
    // TCP and UDP share the one address field.
    ui->id2001->setEnabled(tcp || udp);
    ui->id2002->setEnabled(tcp);
    ui->id2003->setEnabled(udp);
    ui->id2004->setEnabled(udp);
}

void CMatrixSetting2::OnLinkType(int linkType)
{
    ApplyLinkRule(linkType);
}

// Works in two passes: all the listed controls follow bEnable, then those that the checked link
// type does not use are greyed again. With UDP checked, for example, id2003 and id2004 stay
// enabled and id2002 does not. The data bits, parity and stop bits combos are not in the lists;
// ApplyLinkRule sets them.
void CMatrixSetting2::EnableLinkControls(int bEnable)
{
    const bool on = bEnable != 0;
    for (QWidget* w : std::initializer_list<QWidget*>{ui->id1911, ui->id1997, ui->id1998, ui->id1742, ui->id1743,
                                                      ui->id1999, ui->id2000, ui->id2001, ui->id2002, ui->id2003,
                                                      ui->id2004, ui->id2008, ui->id2007, ui->id2006, ui->id2005})
        w->setEnabled(on);
    // When switching off, everything listed is already grey, so the link type no longer matters.
    if (!on)
        return;
    if (ui->id2010->isChecked()) {
        for (QWidget* w : std::initializer_list<QWidget*>{ui->id1999, ui->id2000, ui->id2003, ui->id2004})
            w->setEnabled(false);
    } else if (ui->id2009->isChecked()) {
        for (QWidget* w : std::initializer_list<QWidget*>{ui->id1999, ui->id2000, ui->id2002})
            w->setEnabled(false);
    } else if (ui->id2011->isChecked()) {
        for (QWidget* w : std::initializer_list<QWidget*>{ui->id2001, ui->id2002, ui->id2003, ui->id2004})
            w->setEnabled(false);
    }
}

void CMatrixSetting2::OnListSelChanged()
{
    const QList<QTreeWidgetItem*> selected = ui->id2074->selectedItems();
    // Clearing the selection keeps the current matrix and its values on show.
    if (selected.isEmpty())
        return;
    nCurMatrixId = selected.first()->data(0, Qt::UserRole).toInt();
    // Overwrites the controls with the stored values, so edits that were not applied to the
    // previous matrix are dropped.
    ShowMatrix(nCurMatrixId);
}

void CMatrixSetting2::OnAdd()
{
    // Counts the rows, and so the matrices in use.
    if (ui->id2074->topLevelItemCount() >= kMaxMatrices)
        return;
    int matrixId = 0;
    if (m_manager.FindUnusedMatrixId(&matrixId)) {
        // The new matrix takes the name and settings now in the controls. nCurMatrixId does not
        // move to it, so a following apply still writes to the matrix that was current before.
        SaveMatrix(matrixId, 1);
    } else {
        // Fewer than six listed and none free: the plug-in library gave no records, as its records
        // file could not be read, and it takes no new one either.
        const QString path = deviceex::RecordsPath(DeviceExGetDevPath());
        NotifyStoreEditPutBack(path);
        ShowPrompt(StoreEditPutBackText(path, GetLanguageIndex()));
    }
    FillMatrixList();
}

void CMatrixSetting2::OnDelete()
{
    // Deleting is a save with the use flag at 0, so the record stays and its id can be told apart
    // from the rows listed. A refused name or a failed write therefore stops the deletion too.
    if (!SaveMatrix(nCurMatrixId, 0))
        return;
    FillMatrixList();
    const int rows = ui->id2074->topLevelItemCount();
    // The last remaining row becomes current: with 1, 2 and 5 left it is 5. With no rows the id is
    // 0, which ApplySettings takes as nothing to write.
    nCurMatrixId = rows ? ui->id2074->topLevelItem(rows - 1)->data(0, Qt::UserRole).toInt() : 0;
    // The controls follow the matrix that is now current, so that "应用" writes its own values.
    if (nCurMatrixId)
        ShowMatrix(nCurMatrixId);
    else
        ShowNoMatrix();
}

void CMatrixSetting2::ShowNoMatrix()
{
    ui->id2075->clear();
    ui->id1996->setChecked(false);
    ui->id1997->setChecked(false);
    ui->id1998->setChecked(false);
    ui->id1743->SetPos32(0);
    ui->id2001->clear();
    ui->id2002->clear();
    ui->id2003->clear();
    ui->id2004->clear();
    // Called directly because setChecked above does not emit clicked.
    EnableLinkControls(0);
}

void CMatrixSetting2::OnInitRoutes()
{
    // Takes effect at once, without waiting for the apply button.
    m_manager.ResetRoutesOneToOne();
}

void CMatrixSetting2::accept()
{
    // A refused name keeps the dialog open for another.
    if (!ApplySettings())
        return;
    // Reached only when the settings were saved or there was no matrix to save.
    QDialog::accept();
}
