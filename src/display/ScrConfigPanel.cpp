/*
 * Edits one screen group's protocol, its options, the interval and the matrix ports of its inputs.
 * FillPanel() loads a fresh copy of the options and ShowProtocolOptions() spreads one protocol
 * over the widgets. Clicks then change only the widgets and m_setUnlinkedInputs, until accept()
 * copies them into the shared settings, g_nScreenDelayTimer and the context's links. Two
 * sub-dialogs do not wait for that: the port link and the protocol choice take effect on their own
 * OK, and Cancel here does not undo them. accept() writes no file; saving the interval and the
 * protocol is left to whoever ran the panel.
 */
#include "display/ScrConfigPanel.h"

#include "app/ControlId.h"
#include "app/DeviceList.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "app/StoreSaveNotice.h"
#include "app/Log.h"
#include "controls/ColumnHeads.h"
#include "display/ScreenCtrlSettings.h"
#include "display/ScreenProtocolOpt.h"
#include "matrix/ScrMatrixLink.h"
#include "platform/Profile.h"
#include "ui/SpinButtonCtrl.h"

#include "ui_ScrConfigPanel.h"

#include <QHeaderView>
#include <QPainter>

namespace {

constexpr int kColumnWidths[] = {80, 100, 100, 260};
// In pixels, not points, because the preview positions lie a fixed 20 pixels apart.
constexpr int kPreviewFontPixels = 14;
// The six preview positions, upper row left to right, then the lower row.
constexpr QPoint kPreviewPoints[] = {{250, 90}, {270, 90}, {290, 90}, {250, 110}, {270, 110}, {290, 110}};

// The list cells themselves hold the pending flags, as text. IsYes() reads back what this writes,
// so both must use the same letter, or accept() would take every flag as off.
QString YesNo(int value)
{
    return value ? QStringLiteral("Y") : QStringLiteral("N");
}

bool IsYes(const QTreeWidgetItem* row, int column)
{
    return row->text(column) == QLatin1String("Y");
}

// The code sits in column 0's user data, which lets accept() find an input's row without relying
// on its displayed text.
int InputCode(const QTreeWidgetItem* row)
{
    return row->data(0, Qt::UserRole).toInt();
}

}  // namespace

CScrConfigPanel::CScrConfigPanel(IScrConfigPanelContext& context, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::CScrConfigPanel>()), m_context(context)
{
    ui->setupUi(this);
    // The panel offers no timed power.
    ui->buttonTimedPower->hide();
    ui->spinInterval->SetBuddy(ui->editInterval);
    ui->spinInterval->SetRange32(0, kMaxInterval);

    QTreeWidget* list = ui->listInputs;
    QStringList headers;
    for (unsigned i = 0; i < 4; ++i)
        headers << LoadResourceString(kFirstColumnString + i);
    // The port text of a matrix-linked input has a column of its own.
    headers << QString();
    // Five labels give the list five columns; only the first four have a set width.
    list->setHeaderLabels(headers);
    for (int i = 0; i < 4; ++i)
        list->setColumnWidth(i, kColumnWidths[i]);
    WidenColumnsToHeads(list->header(), 4);

    // activated(), clicked() and itemClicked() come from the operator, not from setCurrentIndex()
    // or setChecked(). FillPanel() and OnRowClicked() can therefore load the widgets without
    // setting off the handlers that write to the rows.
    connect(ui->comboProtocol, &QComboBox::activated, this, &CScrConfigPanel::OnProtocolChanged);
    connect(list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* row) { OnRowClicked(row); });
    connect(ui->checkSwitchable, &QCheckBox::clicked, this, &CScrConfigPanel::OnSwitchableClicked);
    connect(ui->checkMatrixLinked, &QCheckBox::clicked, this, &CScrConfigPanel::OnMatrixLinkedClicked);
    connect(ui->buttonPortLink, &QPushButton::clicked, this, &CScrConfigPanel::OnPortLink);
    connect(ui->buttonChoose, &QPushButton::clicked, this, &CScrConfigPanel::OnChooseProtocols);
    // The modes are AddressMode values. ShowProtocolOptions() and accept() list the radios in this
    // same order and convert by one, so a reordering must be made in all three places.
    const std::pair<QRadioButton*, int> radios[] = {
        {ui->radioRowFirst, 1}, {ui->radioColumnFirst, 2}, {ui->radioRowMatrix, 3}, {ui->radioColumnMatrix, 4}};
    // The init-capture copies mode, since a structured binding cannot be captured by its plain
    // name before C++20.
    for (const auto& [radio, mode] : radios)
        connect(radio, &QRadioButton::clicked, this, [this, mode = mode] { OnAddressMode(mode); });
    connect(ui->buttonOk, &QPushButton::clicked, this, &CScrConfigPanel::accept);
    connect(ui->buttonCancel, &QPushButton::clicked, this, &CScrConfigPanel::reject);
    FillPanel();
}

CScrConfigPanel::~CScrConfigPanel() = default;

QComboBox* CScrConfigPanel::ProtocolList() const
{
    return ui->comboProtocol;
}

QTreeWidget* CScrConfigPanel::InputList() const
{
    return ui->listInputs;
}

QWidget* CScrConfigPanel::GetDlgItem(int id) const
{
    return GetDescendantWindow(this, id);
}

int CScrConfigPanel::Interval() const
{
    return ui->spinInterval->GetPos32();
}

void CScrConfigPanel::SetInterval(int ms)
{
    ui->spinInterval->SetPos32(ms);
}

// The mask keeps the group within 0 to 3 (4 becomes 0), as it indexes g_nScreenDelayTimer.
// Refilling discards edits not yet confirmed, so the group is to be set before the operator
// starts.
void CScrConfigPanel::SetGroup(int group)
{
    m_nGroup = group & 3;
    FillPanel();
}

// The labels follow the order of kPreviewPoints, upper row first. Mode 2 counts down the columns,
// so the upper row reads 1, 3, 5 and the lower 2, 4, 6. Modes 3 and 4 join row and column digits:
// the second position of the upper row is 12 in mode 3 and 21 in mode 4. Another mode draws
// nothing.
QStringList CScrConfigPanel::PreviewLabels(int mode)
{
    switch (mode) {
    case 1:
        return {"1", "2", "3", "4", "5", "6"};
    case 2:
        return {"1", "3", "5", "2", "4", "6"};
    case 3:
        return {"11", "12", "13", "21", "22", "23"};
    case 4:
        return {"11", "21", "31", "12", "22", "32"};
    default:
        return {};
    }
}

void CScrConfigPanel::FillPanel()
{
    ui->comboProtocol->clear();
    ui->listInputs->clear();
    // Unlinks marked on the old rows must not reach accept() once those rows are gone.
    m_setUnlinkedInputs.clear();
    CScreenCtrlSettings& settings = *CScreenCtrlSettings::GetInstance();
    const int groupProtocol = settings.GetGroupProtocol(m_nGroup);
    const int language = GetLanguageIndex();
    std::map<int, tagScreenProtocol> table;
    settings.LoadScreenOptions(table, m_context.Controller());
    for (const auto& [id, entry] : table) {
        if (!entry.bEnable)
            continue;
        ui->comboProtocol->addItem(QStringLiteral("[%1] %2").arg(id).arg(entry.Name(language)), id);
    }
    // A group protocol that is not offered stays unselected; its settings are still the ones shown.
    ui->comboProtocol->setCurrentIndex(ui->comboProtocol->findData(groupProtocol));
    ShowProtocolOptions(groupProtocol);
    SetInterval(g_nScreenDelayTimer[m_nGroup]);
}

void CScrConfigPanel::ShowProtocolOptions(int protocolId)
{
    ui->listInputs->clear();
    // The entry as the operator's options leave it now.
    std::map<int, tagScreenProtocol> table;
    // Works on a local copy, so showing a protocol changes no live settings.
    CScreenCtrlSettings::GetInstance()->LoadScreenOptions(table, m_context.Controller());
    const auto it = table.find(protocolId);
    if (it == table.end())
        return;
    const tagScreenProtocol& entry = it->second;
    ui->checkPowerPerScreen->setChecked(entry.PowerOnOffPerScrID != 0);
    OnAddressMode(entry.AddressMode);
    QRadioButton* radios[] = {ui->radioRowFirst, ui->radioColumnFirst, ui->radioRowMatrix, ui->radioColumnMatrix};
    // The array counts from 0, so mode 4 checks radios[3]; a mode outside the range has no radio
    // to check.
    if (entry.AddressMode >= 1 && entry.AddressMode <= 4)
        radios[entry.AddressMode - 1]->setChecked(true);
    for (const tagScreenInput& input : entry.vecInputs) {
        const QString text = ScreenInputPanelText(input.nInput);
        // An input without panel text gets no row, and accept() then finds no match and leaves its
        // two flags alone.
        if (text.isEmpty())
            continue;
        // InterMerge belongs to the whole protocol, so every row repeats the same value.
        auto* row = new QTreeWidgetItem(ui->listInputs, {text, YesNo(input.bSwitchable), YesNo(entry.InterMerge),
                                                         YesNo(input.bMatrixLinked)});
        row->setData(0, Qt::UserRole, input.nInput);
        if (input.bMatrixLinked)
            row->setText(kPortColumn, PortText(ScreenInputMatrixKind(input.nInput)));
    }
}

// Lists "screen=port;" pairs for one matrix kind. With 2 columns and 2 rows, screen 3 on port 5
// adds "3=5;", while an entry for screen 5 lies beyond the wall and is left out, as is a port of 0
// or -1.
QString CScrConfigPanel::PortText(int kind) const
{
    const tagPanelConfig config = m_context.PanelConfig(m_nGroup);
    const int screens = config.nCols * config.nRows;
    QString text;
    for (const tagScreenColorEntry& entry : m_context.ScreenLinks(m_nGroup)) {
        const int port = CScrMatrixLink::PortOf(entry, kind);
        if (entry.nScreen <= screens && port > 0)
            text += QStringLiteral("%1=%2;").arg(entry.nScreen).arg(port);
    }
    return text;
}

void CScrConfigPanel::OnProtocolChanged(int entry)
{
    if (entry < 0)
        return;
    // The interval belongs to the group, not to the protocol: it keeps its value.
    m_setUnlinkedInputs.clear();
    // The argument is a position in the combo box; the protocol id is the item's data.
    ShowProtocolOptions(ui->comboProtocol->itemData(entry).toInt());
}

QTreeWidgetItem* CScrConfigPanel::SelectedRow() const
{
    const QList<QTreeWidgetItem*> rows = ui->listInputs->selectedItems();
    return rows.isEmpty() ? nullptr : rows.first();
}

void CScrConfigPanel::OnRowClicked(QTreeWidgetItem* row)
{
    if (!row)
        return;
    ui->checkSwitchable->setChecked(IsYes(row, kSwitchColumn));
    // The box shows the column it writes and OK reads for it.
    const bool linked = IsYes(row, kLinkColumn);
    ui->checkMatrixLinked->setChecked(linked);
    ui->buttonPortLink->setEnabled(linked);
}

void CScrConfigPanel::OnSwitchableClicked()
{
    if (QTreeWidgetItem* row = SelectedRow())
        row->setText(kSwitchColumn, YesNo(ui->checkSwitchable->isChecked()));
}

void CScrConfigPanel::OnMatrixLinkedClicked()
{
    QTreeWidgetItem* row = SelectedRow();
    if (!row)
        return;
    const bool linked = ui->checkMatrixLinked->isChecked();
    row->setText(kLinkColumn, YesNo(linked));
    ui->buttonPortLink->setEnabled(linked);
    // Linking again before OK only takes the input off the pending set. Its ports were not touched
    // meanwhile, so the same port text returns.
    if (linked) {
        m_setUnlinkedInputs.erase(InputCode(row));
        row->setText(kPortColumn, PortText(ScreenInputMatrixKind(InputCode(row))));
    } else {
        // The ports go at OK, so that Cancel leaves them as they were.
        m_setUnlinkedInputs.insert(InputCode(row));
        row->setText(kPortColumn, QString());
    }
}

void CScrConfigPanel::OnPortLink()
{
    QTreeWidgetItem* row = SelectedRow();
    if (!row)
        return;
    const int code = InputCode(row);
    const int kind = ScreenInputMatrixKind(code);
    // Kind 0 means the input has no matrix to link, so there is nothing to edit.
    if (kind == 0)
        return;
    std::vector<tagScreenColorEntry>& links = m_context.ScreenLinks(m_nGroup);
    CScrMatrixLink dialog(this);
    dialog.SetParams(m_context.PanelConfig(m_nGroup), links, kind, code);
    if (RunPortLink(dialog) != QDialog::Accepted)
        return;
    // links refers to the context's own vector. SaveScreenLinks() and PortText() fetch it from the
    // context again, so the assignment has to come before both.
    links = dialog.GetLinks();
    SaveScreenLinks();
    row->setText(kPortColumn, PortText(kind));
}

// Writes one key per screen of the group's wall, in section Panel1 for group 0. Entries outside 1
// to columns times rows are skipped, and each value in the line is followed by a comma, the last
// one too.
bool CScrConfigPanel::SaveScreenLinks() const
{
    const QString path = m_context.ScreenColorFile();
    const tagPanelConfig config = m_context.PanelConfig(m_nGroup);
    const int screens = config.nCols * config.nRows;
    const QString section = QStringLiteral("Panel%1").arg(m_nGroup + 1);
    platform::ProfileBatch batch(path);
    bool ok = true;
    for (const tagScreenColorEntry& entry : m_context.ScreenLinks(m_nGroup)) {
        if (entry.nScreen < 1 || entry.nScreen > screens)
            continue;
        QString value;
        for (int v : entry.nValues)
            value += QString::number(v) + QLatin1Char(',');
        // The write stands left of && so that one failure does not keep the remaining screens from
        // being tried; Commit() below is called the same way.
        ok = platform::WritePrivateProfileString(section, QString::number(entry.nScreen), value, path) && ok;
    }
    ok = batch.Commit() && ok;
    if (ok) {
        NotifyStoreLoadedOrSaved(path);
        return true;
    }
    // The links stay in the program: the next good port link writes the group's screens, and
    // the program's exit every group's.
    WriteLog(GetLogDir(), 0, "Screen links of group %d: %s could not be written", m_nGroup + 1, path.toUtf8().constData());
    NotifyStoreNotSaved(path, true);
    return false;
}

void CScrConfigPanel::OnChooseProtocols()
{
    CScreenCtrlSettings& settings = *CScreenCtrlSettings::GetInstance();
    const int controller = m_context.Controller();
    std::map<int, tagScreenProtocol> copy;
    settings.LoadScreenOptions(copy, controller);
    CScreenProtocolOpt dialog(this);
    dialog.SetTable(copy);
    // OK writes the choice at once; a file that does not take it puts it back and says so, the
    // choice left open as the operator made it.
    dialog.SetTaker([&settings, controller](const std::map<int, tagScreenProtocol>& chosen) {
        if (settings.TakeScreenOptions(chosen, controller))
            return QString();
        return StoreEditPutBackText(settings.OptionsFile(controller), GetLanguageIndex());
    });
    if (RunProtocolChoice(dialog) != QDialog::Accepted)
        return;
    // Shows the newly offered protocols. The refill also returns the interval, the list and the
    // pending unlinks to the stored state.
    FillPanel();
}

int CScrConfigPanel::RunProtocolChoice(CScreenProtocolOpt& dialog)
{
    return dialog.exec();
}

int CScrConfigPanel::RunPortLink(CScrMatrixLink& dialog)
{
    return dialog.exec();
}

// Changes only the preview, and repaints only its rectangle. The protocol's own mode is taken from
// the checked radio in accept().
void CScrConfigPanel::OnAddressMode(int mode)
{
    m_nPreviewMode = mode;
    update(QRect(QPoint(kPreviewLeft, kPreviewTop), QPoint(kPreviewRight, kPreviewBottom)));
}

void CScrConfigPanel::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(kPreviewFontPixels);
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::WindowText));
    const QStringList labels = PreviewLabels(m_nPreviewMode);
    const QFontMetrics metrics(font);
    // drawText() places the baseline, so the ascent is added to make each point the top of its
    // label: with an ascent of 13, y 90 becomes 103.
    for (int i = 0; i < labels.size(); ++i)
        painter.drawText(kPreviewPoints[i] + QPoint(0, metrics.ascent()), labels[i]);
}

void CScrConfigPanel::accept()
{
    CScreenCtrlSettings& settings = *CScreenCtrlSettings::GetInstance();
    const int entryIndex = ui->comboProtocol->currentIndex();
    // Without a choice (nothing offered, or the group's protocol is not) the group keeps its
    // protocol: a stored -1 would name no protocol at all.
    const int id = entryIndex >= 0 ? ui->comboProtocol->itemData(entryIndex).toInt() : settings.GetGroupProtocol(m_nGroup);
    settings.SetGroupProtocol(m_nGroup, id);
    tagScreenProtocol* entry = settings.FindProtocol(id);
    // An id without an entry has no options to fill; the interval and the port links also stay as
    // they were.
    if (!entry) {
        QDialog::accept();
        return;
    }
    entry->PowerOnOffPerScrID = ui->checkPowerPerScreen->isChecked() ? 1 : 0;
    QRadioButton* radios[] = {ui->radioRowFirst, ui->radioColumnFirst, ui->radioRowMatrix, ui->radioColumnMatrix};
    for (int i = 0; i < 4; ++i) {
        if (radios[i]->isChecked()) {
            entry->AddressMode = i + 1;
            break;
        }
    }
    g_nScreenDelayTimer[m_nGroup] = Interval();
    QTreeWidget* list = ui->listInputs;
    // Rows are matched by input code. No handler here alters the merge column, so assigning
    // InterMerge once per matched row ends with the same value each time.
    for (tagScreenInput& input : entry->vecInputs) {
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = list->topLevelItem(i);
            if (InputCode(row) != input.nInput)
                continue;
            input.bSwitchable = IsYes(row, kSwitchColumn);
            entry->InterMerge = IsYes(row, kMergeColumn);
            input.bMatrixLinked = IsYes(row, kLinkColumn);
            break;
        }
    }
    std::vector<tagScreenColorEntry>& links = m_context.ScreenLinks(m_nGroup);
    // Carries out the unlinks held back since the clicks. -1 marks no port, which PortText()
    // leaves out; a kind without a port field is passed over. This changes the links in memory,
    // and SaveScreenLinks() is not called here.
    for (int code : m_setUnlinkedInputs) {
        const int kind = ScreenInputMatrixKind(code);
        for (tagScreenColorEntry& link : links) {
            if (int* port = CScrMatrixLink::PortField(link, kind))
                *port = -1;
        }
    }
    QDialog::accept();
}
