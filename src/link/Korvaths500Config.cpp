/*
 * Shows the controller list as an editable table and writes it back on OK. FillRows copies the
 * records into cells, and from then on the edits live in the table alone. OnOK works in two
 * passes: it first turns each row into a record through ReadRow or notes it as emptied, then
 * stores the records and removes the emptied controllers. Throughout, row i stands for controller
 * i + 1.
 */
#include "link/Korvaths500Config.h"

#include "app/DeviceList.h"
#include "app/Language.h"
#include "app/Prompt.h"
#include "app/StoreValueRefusal.h"
#include "link/CommunicateSetting.h"
#include "ui/XListCtrl.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// Marks an edited cell as well as one that OnOK refuses.
const QColor kEditedText(255, 0, 0);
const QColor kPlainText(0, 0, 0);

}  // namespace

CKorvaths500Config::CKorvaths500Config(CDeviceList& devices, int nDeviceCount, QWidget* parent)
    : QDialog(parent), m_devices(devices), m_nDeviceCount(nDeviceCount)
{
    setWindowTitle(tr("多设备设置"));
    auto* layout = new QVBoxLayout(this);
    m_list = new CXListCtrl(this);
    m_list->setObjectName(QStringLiteral("id%1").arg(IDC_LIST));
    layout->addWidget(m_list);
    auto* buttons = new QDialogButtonBox(this);
    m_pOk = buttons->addButton(tr("确定"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(tr("取消"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    // Wired to OnOK rather than straight to accept, so that a refused row can keep the dialog
    // open.
    connect(m_pOk, &QPushButton::clicked, this, &CKorvaths500Config::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &CXListCtrl::editEnd, this, &CKorvaths500Config::OnEditEnd);
    resize(600, 260);

    // The columns have to exist before FillRows writes into their cells.
    InitColumns();
    FillRows();
}

void CKorvaths500Config::InitColumns()
{
    m_list->InsertColumn(kColId, QStringLiteral("ID"), Qt::AlignHCenter, 80);
    m_list->InsertColumn(kColEnable, QStringLiteral("Enable"), Qt::AlignHCenter, 80);
    m_list->InsertColumn(kColName, QStringLiteral("Name"), Qt::AlignLeft, 160);
    m_list->InsertColumn(kColAddress, QStringLiteral("IP"), Qt::AlignLeft, 120);
    m_list->InsertColumn(kColValue, QStringLiteral("PORT"), Qt::AlignLeft, 120);
    m_list->SetHeaderImage(kColEnable, CXListCtrl::kHeaderImageCheckBox);
}

void CKorvaths500Config::FillRows()
{
    m_list->setUpdatesEnabled(false);
    m_list->DeleteAllItems();
    for (int i = 0; i < m_nDeviceCount; ++i) {
        m_list->InsertItem(i, QString::number(i + 1));
        // The second loop finds the record by this number, so row 0 carries 1.
        m_list->SetItemData(i, static_cast<quintptr>(i + 1));
    }
    std::map<int, tagControllerInfo> devices;
    m_devices.GetDeviceMap(devices);
    for (int i = 0; i < m_list->GetItemCount(); ++i) {
        const auto it = devices.find(static_cast<int>(m_list->GetItemData(i)));
        // A number without a record keeps a row with nothing but its ID, which IsBlankRow later
        // lets OnOK skip.
        if (it == devices.end())
            continue;
        const tagControllerInfo& rec = it->second;
        m_list->SetItemText(i, kColName, rec.strName);
        // Two columns serve both kinds of link: a network record shows its IP and port, a serial
        // one for example COM3 and 9600. ReadRow tells them apart again by the COM text.
        if (rec.nNetMode) {
            m_list->SetItemText(i, kColAddress, rec.strIP);
            m_list->SetItemText(i, kColValue, QString::number(rec.nPort));
        } else {
            m_list->SetItemText(i, kColAddress, QStringLiteral("COM%1").arg(rec.nCom));
            m_list->SetItemText(i, kColValue, QString::number(rec.nBaudRate));
        }
        m_list->SetCheckbox(i, kColEnable, rec.nEnable ? 1 : 0);
        for (int col : {kColName, kColAddress, kColValue})
            m_list->SetEdit(i, col);
    }
    m_list->setUpdatesEnabled(true);
}

int CKorvaths500Config::OnEditEnd(int nItem, int nSubItem)
{
    // A negative column names no cell, so there is nothing to recolour.
    if (nSubItem < 0)
        return 0;
    const QString text = m_list->GetItemText(nItem, nSubItem);
    QColor textColor;
    QColor bkColor;
    // SetItemText below sets both colours, so the present background is fetched in order to pass
    // it back unchanged.
    m_list->GetItemColors(nItem, nSubItem, &textColor, &bkColor);
    if (m_list->GetModified(nItem, nSubItem)) {
        m_list->SetItemText(nItem, nSubItem, text, kEditedText, bkColor);
        setWindowTitle(QGuiApplication::applicationDisplayName() + QStringLiteral(" *"));
    } else {
        m_list->SetItemText(nItem, nSubItem, text, kPlainText, bkColor);
    }
    return 0;
}

bool CKorvaths500Config::ReadRow(bool bEnable, const QString& name, const QString& address, const QString& value,
                                 tagControllerInfo* rec, int* pBadColumn)
{
    // Trimming and upper case let " com3 " count as COM3.
    const QString upper = address.trimmed().toUpper();
    bool numeric = false;
    // Empty, non-decimal or overflowing text leaves numeric false, and both kinds of address then
    // refuse the number.
    const int number = value.trimmed().toInt(&numeric, 10);
    int bad = -1;
    // Text with COM anywhere in it is judged as a serial port, so XCOM1 is refused by the pattern
    // and never tried as an IP address.
    if (upper.contains(QStringLiteral("COM"))) {
        static const QRegularExpression serial(QStringLiteral("^COM([0-9]{1,3})$"));
        const QRegularExpressionMatch match = serial.match(upper);
        // Three digits at most keep the conversion from overflowing. COM0 and COM256 match the
        // pattern but fail the range test, and text that does not match gives 0 and fails there
        // too.
        const int com = match.hasMatch() ? match.captured(1).toInt() : 0;
        if (com < 1 || com > 255)
            bad = kColAddress;
        else if (!numeric || !CCommunicateSetting::IsOfferedBaudRate(number))
            bad = kColValue;
        else {
            // Just the serial fields are written, so a record switched from network to serial
            // keeps its old IP and port. The network branch likewise leaves the COM number and
            // baud rate alone.
            rec->nCom = com;
            rec->nBaudRate = number;
            rec->nNetMode = 0;
        }
    } else if (!CCommunicateSetting::IsValidIpText(upper)) {
        bad = kColAddress;
    } else if (!numeric || number < 1 || number > 65535) {
        bad = kColValue;
    } else {
        rec->strIP = upper;
        rec->nPort = number;
        rec->nNetMode = 1;
    }
    // Each branch above either sets bad or writes to rec, so a refused row has left rec untouched.
    if (bad >= 0) {
        if (pBadColumn)
            *pBadColumn = bad;
        return false;
    }
    // The name is taken as typed; whether it can be stored is decided by StoreDevice.
    rec->nEnable = bEnable ? 1 : 0;
    rec->strName = name;
    return true;
}

bool CKorvaths500Config::IsBlankRow(int nItem) const
{
    // A ticked row counts as filled in even when its other cells are empty, so it goes on to
    // ReadRow.
    if (m_list->GetItemCheckedState(nItem, kColEnable))
        return false;
    for (int col : {kColName, kColAddress, kColValue})
        if (!m_list->GetItemText(nItem, col).trimmed().isEmpty())
            return false;
    return true;
}

void CKorvaths500Config::OnOK()
{
    // Every row is checked before the first is stored, so a refusal leaves the list as it was.
    std::map<int, tagControllerInfo> listed;
    m_devices.GetDeviceMap(listed);
    std::vector<std::pair<int, tagControllerInfo>> rows;
    std::vector<int> emptied;
    for (int i = 0; i < m_list->GetItemCount(); ++i) {
        const int n = i + 1;
        // Starting from the listed record preserves the fields that the table does not show.
        tagControllerInfo rec = listed.count(n) ? listed[n] : tagControllerInfo();
        // An empty row stays without a controller: a record would show its port 0 at the next
        // opening and refuse every later OK. A controller whose row was emptied leaves the list.
        if (IsBlankRow(i)) {
            // The controller in use keeps its row: without it a Connect would have no address.
            if (listed.count(n) && n == m_devices.GetCurrentIndex()) {
                m_list->setCurrentCell(i, kColAddress);
                ShowPrompt(LanguageText("控制器 %1 正在使用, 不能清空: 请先选择其他控制器",
                                        "控制器 %1 正在使用, 不能清空: 請先選擇其他控制器",
                                        "Controller %1 is in use and cannot be emptied: choose another controller first")
                               .arg(n));
                return;
            }
            // Just noted here, because a later row may still be refused. A blank row that had no
            // record needs no removal.
            if (listed.count(n))
                emptied.push_back(n);
            continue;
        }
        int bad = -1;
        if (!ReadRow(m_list->GetItemCheckedState(i, kColEnable) != 0, m_list->GetItemText(i, kColName),
                     m_list->GetItemText(i, kColAddress), m_list->GetItemText(i, kColValue), &rec, &bad)) {
            QColor text;
            QColor background;
            m_list->GetItemColors(i, bad, &text, &background);
            // The text is written back unchanged; the call serves to turn the cell red.
            m_list->SetItemText(i, bad, m_list->GetItemText(i, bad), kEditedText, background);
            m_list->setCurrentCell(i, bad);
            // ReadRow reports either the address or the value column, so two messages cover its
            // refusals.
            ShowPrompt(bad == kColAddress
                           ? LanguageText("控制器 %1 的地址无效: 请填写 IP 地址或 COM 口 (如 COM1)",
                                          "控制器 %1 的地址無效: 請填寫 IP 地址或 COM 口 (如 COM1)",
                                          "Controller %1: the address must be an IP address or a COM port (COM1)")
                                 .arg(n)
                           : LanguageText("控制器 %1 的端口 (1-65535) 或波特率无效",
                                          "控制器 %1 的端口 (1-65535) 或波特率無效",
                                          "Controller %1: invalid port (1-65535) or baud rate")
                                 .arg(n));
            return;
        }
        rows.emplace_back(n, rec);
    }
    for (const auto& [n, rec] : rows) {
        // A controller filled in here is stored with its element, so that it is there after a
        // restart.
        XmlStoreValueFault fault = XmlStoreValueFault::None;
        // A fault still at None after a failure means that no value was refused, and the general
        // message is shown.
        if (!m_devices.StoreDevice(n, rec, &fault)) {
            // A name the list's file would not give back is refused by the list: told, with the
            // dialog left open on that row.
            if (fault != XmlStoreValueFault::None) {
                // Turns the controller number back into its row: controller 3 is row 2.
                m_list->setCurrentCell(n - 1, kColName);
                ShowPrompt(StoreValueRefusalText(fault));
                return;
            }
            ShowPrompt(
                LanguageText("控制器列表无法保存", "控制器列表無法保存", "The controller list could not be saved"));
            return;
        }
    }
    // Removal waits until every record is stored, so a failed store returns before any controller
    // is taken off the list.
    for (const int n : emptied) {
        if (!m_devices.RemoveDevice(n)) {
            ShowPrompt(
                LanguageText("控制器列表无法保存", "控制器列表無法保存", "The controller list could not be saved"));
            return;
        }
    }
    // Reached only when each store and removal succeeded; the returns above leave the dialog open.
    accept();
}
