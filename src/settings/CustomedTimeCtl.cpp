/*
 * Lets the operator give each wall a background picture and the block of screens it covers. The
 * settings start from a file, are replaced by what the processor reports where it can be asked,
 * and are shown as one table row per wall. The virtual wall below displays the block of the
 * current row and can write a new block back into it. Nothing in the table reaches the processor
 * until OnOK, which sends row by row and stores each row that was taken. m_Walls holds the last
 * known settings, while the cells hold the edits.
 */
#include "settings/CustomedTimeCtl.h"

#include "app/ControlId.h"
#include "app/FixedText.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "app/Prompt.h"
#include "app/TessalyApp.h"
#include "controls/ColumnHeads.h"
#include "devices/clientsdk/ClientSDK.h"
#include "devices/contrl/Contrl.h"
#include "platform/DeviceWait.h"
#include "settings/BKPicProcess.h"
#include "settings/BackgroundPictures.h"
#include "ui/XListCtrl.h"

#include "ui_CustomedTimeCtl.h"

#include <QHeaderView>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The pause the processor is given after the walls' backgrounds were applied.
constexpr int kPauseAfterApplyMs = 100;

// Language index 0 gives simplified Chinese, 1 traditional, and every other index English.
QString BackgroundText(const char* simplified, const char* traditional, const char* english)
{
    const int language = GetLanguageIndex();
    return QString::fromUtf8(language == 0 ? simplified : language == 1 ? traditional : english);
}

// A whole decimal number of a cell; false for anything else.
bool BackgroundCellNumber(const QString& text, int* pValue)
{
    // On failure *pValue keeps its old content. OnOK relies on this to keep the stored number for
    // an unreadable cell, and ShowRow to keep its 0.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (ok)
        *pValue = value;
    return ok;
}

}  // namespace

// The context is held by reference and must outlive the dialog. The order of the steps matters:
// the file's values come first because the processor's answers are laid over them, and the columns
// must exist before FillList writes cells.
CCustomedTimeCtl::CCustomedTimeCtl(IBackgroundContext& context, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::CCustomedTimeCtl>()), m_context(context)
{
    ui->setupUi(this);
    setWindowTitle(BackgroundText("底图设置", "底圖設置", "Background Pictures"));
    ui->buttonChoose->setText(BackgroundText("选择底图", "選擇底圖", "Upload Pictures"));
    ui->buttonDeleteAll->setText(BackgroundText("删除全部底图", "刪除全部底圖", "Delete All Pictures"));
    ui->buttonOk->setText(BackgroundText("确定", "確定", "OK"));
    ui->buttonCancel->setText(BackgroundText("取消", "取消", "Cancel"));
    connect(ui->buttonOk, &QPushButton::clicked, this, &CCustomedTimeCtl::OnOK);
    connect(ui->buttonCancel, &QPushButton::clicked, this, &CCustomedTimeCtl::reject);
    connect(ui->buttonChoose, &QPushButton::clicked, this, &CCustomedTimeCtl::OnChoosePictures);
    connect(ui->buttonDeleteAll, &QPushButton::clicked, this, &CCustomedTimeCtl::OnDeleteAllPictures);
    connect(ui->list, &QTableWidget::cellClicked, this, [this](int row, int) { ShowRow(row); });

    ReadPicturesAndFile();

    // Opening: the virtual wall under the list, 10 pixels inside the other three edges.
    m_pVirWall = new CVirWall(this);
    // The virtual wall takes what is left below the list. In a dialog 500 high with top at 300 it
    // is 500 - 10 - 300 = 190 high and ends at 490.
    const int top = ui->list->contentsRect().height() + 60;
    m_pVirWall->Create(QString(), QRect(10, top, width() - 20, height() - 10 - top), this, CVirWall::kControlId);
    m_pVirWall->SetOwner(this);
    const tagPanelConfig& first = m_context.PanelConfigs()[0];
    m_pVirWall->BuildScreens(first.nRows, first.nCols, true);
    ReadWallsFromDevice();

    CXListCtrl* list = ui->list;
    list->setShowGrid(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->InsertColumn(kColEnable, BackgroundText("底图使能", "底圖使能", "Enable"), Qt::AlignLeft, 80);
    list->InsertColumn(kColWall, BackgroundText("屏幕号", "屏幕號", "Wall"), Qt::AlignLeft, 60);
    list->InsertColumn(kColPicture, BackgroundText("#图片名称", "#圖片名稱", "#Picture"), Qt::AlignLeft, 240);
    list->InsertColumn(kColStartRow, BackgroundText("开始行", "開始行", "Start Row"), Qt::AlignLeft, 60);
    list->InsertColumn(kColStartCol, BackgroundText("开始列", "開始列", "Start Column"), Qt::AlignLeft, 56);
    list->InsertColumn(kColHeight, BackgroundText("高", "高", "Height"), Qt::AlignLeft, 46);
    list->InsertColumn(kColWidth, BackgroundText("宽", "寬", "Width"), Qt::AlignLeft, 46);
    WidenColumnsToHeads(list->horizontalHeader());
    list->SetHeaderImage(kColEnable, CXListCtrl::kHeaderImageCheckBox);
    FillList();
    // Makes row 0 current, so that SelectedRow has a wall to offer before the first click.
    list->setCurrentCell(0, 0);
    ShowRow(0);
    if (m_context.PlatformMode())
        ui->buttonChoose->setEnabled(false);
}

// Placed where the Ui class is complete, as unique_ptr needs that to delete it.
CCustomedTimeCtl::~CCustomedTimeCtl() = default;

CXListCtrl* CCustomedTimeCtl::List() const
{
    return ui->list;
}

QWidget* CCustomedTimeCtl::GetDlgItem(int id) const
{
    return GetDescendantWindow(this, id);
}

void CCustomedTimeCtl::ReadPicturesAndFile()
{
    tagTRANS_BACK_GROUND_PIC list;
    m_vecPictures.clear();
    // If the list cannot be read, m_vecPictures stays empty, and OnOK then sends the walls without
    // a picture. Numbers start at 1, so the name at index 0 becomes picture 1.
    if (HT_GetBackgroundFileList(g_lDeviceHandle, &list)) {
        for (int i = 0; i < list.nCount; ++i)
            m_vecPictures.push_back({i + 1, AnsiFieldText(list.szPath[i])});
    }
    const CBkmapFile file(m_context.BkmapFile());
    for (int wall = 0; wall < kWalls; ++wall)
        file.ReadWall(wall, m_Walls[wall], static_cast<int>(m_vecPictures.size()));
}

void CCustomedTimeCtl::ReadWallsFromDevice()
{
    // For other processor types no query is made, and m_Walls keeps the values of the file.
    if (g_nProcessorType != 2 && g_nProcessorType != 4)
        return;
    for (int wall = 0; wall < kWalls; ++wall) {
        // A read that fails leaves the file's values; the picture number is always the file's.
        tagWallBackground read = m_Walls[wall];
        bool answered = false;
        if (m_context.PlatformMode()) {
            ClientSDK::_backgroud_info_ info;
            // The two interfaces report success in opposite ways: the client call returns 0, the
            // HT_ call returns nonzero.
            answered = ClientSDK::client_query_backgroud(g_nClientSdkHandle, theApp.g_strControlIID, wall, info) == 0;
            // The picture number is taken from the old value of read, which is evaluated before
            // the assignment, so it survives. The whole struct is copied to m_Walls only after a
            // successful answer.
            read = {info.nEnable, read.nPicture, info.nStartCol, info.nStartRow, info.nWidth, info.nHeight,
                    {info.nExtra[0], info.nExtra[1]}};
        } else {
            tagENABLE_BACKGROUND_PIC_OPT option;
            option.nWall = wall;
            answered = HT_GetBackgroundPicture(g_lDeviceHandle, &option) != 0;
            read = {option.bEnable, read.nPicture, option.nStartCol, option.nStartRow, option.nWidth, option.nHeight,
                    {option.nExtra[0], option.nExtra[1]}};
        }
        if (answered)
            m_Walls[wall] = read;
        // OnOK uses this flag to tell a wall that answered from one that did not.
        m_bReadFromDevice[wall] = answered;
    }
}

void CCustomedTimeCtl::FillList()
{
    CXListCtrl* list = ui->list;
    list->DeleteAllItems();
    QStringList choices;
    // OnOK reads the number back out of this text, so the form #[number] at the start must stay in
    // step with its pattern.
    for (const tagBkPicFile& picture : m_vecPictures)
        choices << QStringLiteral("#[%1] %2").arg(picture.nNumber).arg(picture.strName);
    for (int row = 0; row < kWalls; ++row) {
        const tagWallBackground& w = m_Walls[row];
        list->InsertItem(row, QString());
        list->SetCheckbox(row, kColEnable, w.bEnable);
        list->SetItemText(row, kColWall, QString::number(row + 1));
        if (!choices.isEmpty()) {
            // Picture numbers count from 1, combo entries from 0. With 3 pictures, number 2
            // selects entry 1, number 5 is past the end and falls back to entry 0, and number 0
            // gives -1, which is raised to 0 below.
            const int selected = w.nPicture - 1 < choices.size() ? w.nPicture - 1 : 0;
            list->SetComboBox(row, kColPicture, true, choices, 5, std::max(0, selected));
        }
        list->SetItemText(row, kColStartRow, QString::number(w.nStartRow));
        list->SetItemText(row, kColStartCol, QString::number(w.nStartCol));
        list->SetItemText(row, kColHeight, QString::number(w.nHeight));
        list->SetItemText(row, kColWidth, QString::number(w.nWidth));
        for (int col = kColStartRow; col <= kColWidth; ++col)
            list->SetEdit(row, col);
        // Taken after all cells are set: this is the state OnOK compares with to see whether the
        // operator changed the row.
        m_filledRows[row] = RowCells(row);
    }
}

// Collects the cells the operator can change, as text; the wall number is left out. The same
// method makes the snapshot and the later comparison, so a new editable column has to be added
// here.
QStringList CCustomedTimeCtl::RowCells(int nRow) const
{
    QStringList cells{QString::number(ui->list->GetCheckbox(nRow, kColEnable))};
    for (const int col : {kColPicture, kColStartRow, kColStartCol, kColHeight, kColWidth})
        cells << ui->list->GetItemText(nRow, col);
    return cells;
}

int CCustomedTimeCtl::SelectedRow() const
{
    return ui->list->currentRow();
}

void CCustomedTimeCtl::ShowRow(int nRow)
{
    if (nRow < 0 || nRow >= kWalls)
        return;
    int startRow = 0, startCol = 0, height = 0, width = 0;
    BackgroundCellNumber(ui->list->GetItemText(nRow, kColStartRow), &startRow);
    BackgroundCellNumber(ui->list->GetItemText(nRow, kColStartCol), &startCol);
    BackgroundCellNumber(ui->list->GetItemText(nRow, kColHeight), &height);
    BackgroundCellNumber(ui->list->GetItemText(nRow, kColWidth), &width);
    // Walls can have different grids, so the screens are rebuilt for this wall before its block is
    // marked.
    const tagPanelConfig& grid = m_context.PanelConfigs()[nRow];
    m_pVirWall->BuildScreens(grid.nRows, grid.nCols, true);
    // The table counts rows and columns from 0, the virtual wall from 1: start row 0 marks the
    // first row of screens. OnWallSelection subtracts the 1 again.
    m_pVirWall->MarkScreens(startRow + 1, startCol + 1, height, width);
}

// The way back from the virtual wall to the table. Only the cells of the current row change;
// m_Walls and the processor are left alone until OK.
void CCustomedTimeCtl::OnWallSelection()
{
    const int row = SelectedRow();
    if (row < 0 || row >= kWalls)
        return;
    int firstRow = 0, firstCol = 0, rows = 0, cols = 0;
    m_pVirWall->GetSelectedBlock(firstRow, firstCol, rows, cols);
    // An empty block leaves the row as it was.
    if (rows < 1 || cols < 1)
        return;
    ui->list->SetItemText(row, kColStartRow, QString::number(firstRow - 1));
    ui->list->SetItemText(row, kColStartCol, QString::number(firstCol - 1));
    ui->list->SetItemText(row, kColHeight, QString::number(rows));
    ui->list->SetItemText(row, kColWidth, QString::number(cols));
}

// nPictureIndex counts from 0, and -1 stands for no picture; the callers convert.
int CCustomedTimeCtl::SendBackground(int nWall, int nPictureIndex, int bEnable, int nStartRow, int nStartCol,
                                     int nHeight, int nWidth)
{
    return SendWallBackground(nWall, nPictureIndex, bEnable, nStartRow, nStartCol, nHeight, nWidth);
}

// nPicture counts from 1 as in the table, so picture 3 is sent as index 2. A failed size check
// returns 0 without sending, which OnOK treats like a refusal by the processor.
int CCustomedTimeCtl::ApplyWithPicture(int nWall, int nPicture, int bEnable, int nStartRow, int nStartCol,
                                       int nHeight, int nWidth)
{
    if (!CheckPictureSize(nWall, nPicture, bEnable, nHeight, nWidth))
        return 0;
    return SendBackground(nWall, nPicture - 1, bEnable, nStartRow, nStartCol, nHeight, nWidth);
}

// Used when no picture is known: the size check gets picture 0 and the processor index -1.
int CCustomedTimeCtl::ApplyWithoutPicture(int nWall, int bEnable, int nStartRow, int nStartCol, int nHeight,
                                          int nWidth)
{
    if (!CheckPictureSize(nWall, 0, bEnable, nHeight, nWidth))
        return 0;
    return SendBackground(nWall, -1, bEnable, nStartRow, nStartCol, nHeight, nWidth);
}

void CCustomedTimeCtl::OnOK()
{
    // The dialog stays open and uses its title for the message; nothing is sent or stored.
    if (m_context.PlatformMode()) {
        setWindowTitle(BackgroundText("平台客户端，不支持底图设置", "平臺客戶端，不支持底圖設置",
                            "Platform client: background pictures are not set here"));
        return;
    }
    // Picks the number out of a picture cell: a text starting with #[3] gives 3.
    static const QRegularExpression number(QStringLiteral("^#\\[(-?\\d+)\\]"));
    const CBkmapFile file(m_context.BkmapFile());
    bool refused = false;
    for (int row = 0; row < ui->list->GetItemCount() && row < kWalls; ++row) {
        // Starts from the stored settings, so a cell that cannot be read keeps its previous value.
        // The width is the exception, as it decides whether the row is sent at all.
        tagWallBackground w = m_Walls[row];
        // A row whose width is no number is not sent, and keeps what was stored. Nor is a row the
        // processor gave no setting for, most likely a wall group it lacks, while the operator
        // left it as it was: sending it would only be refused.
        if (!BackgroundCellNumber(ui->list->GetItemText(row, kColWidth), &w.nWidth) ||
            (!m_bReadFromDevice[row] && RowCells(row) == m_filledRows[row]))
            continue;
        // Without pictures the column has no choices and the pattern finds nothing, so the stored
        // picture number is kept.
        const QRegularExpressionMatch picture = number.match(ui->list->GetItemText(row, kColPicture));
        if (picture.hasMatch())
            w.nPicture = picture.captured(1).toInt();
        w.bEnable = ui->list->GetCheckbox(row, kColEnable);
        BackgroundCellNumber(ui->list->GetItemText(row, kColStartRow), &w.nStartRow);
        BackgroundCellNumber(ui->list->GetItemText(row, kColStartCol), &w.nStartCol);
        BackgroundCellNumber(ui->list->GetItemText(row, kColHeight), &w.nHeight);
        const int applied =
            m_vecPictures.empty()
                ? ApplyWithoutPicture(row, w.bEnable, w.nStartRow, w.nStartCol, w.nHeight, w.nWidth)
                : ApplyWithPicture(row, w.nPicture, w.bEnable, w.nStartRow, w.nStartCol, w.nHeight, w.nWidth);
        // The first refusal ends the loop. Rows before it are already sent and stored and stay so;
        // rows after it are not tried.
        if (!applied) {
            refused = true;
            break;
        }
        // Only what the processor took is kept.
        m_Walls[row] = w;
        // The file and the context follow m_Walls at once for each row, so a refusal further down
        // leaves all three in agreement.
        file.WriteWall(row, w);
        m_context.StoreWallBackground(row, w);
    }
    // A pause for the processor before the dialog goes, the window painting.
    platform::PauseDevice(kPauseAfterApplyMs, nullptr);
    // After a refusal the dialog stays open with the cells as typed, and the operator can correct
    // the row and confirm again.
    if (!refused)
        accept();
}

void CCustomedTimeCtl::OnChoosePictures()
{
    // Pictures are transferred only over the network; with a serial connection the operator gets a
    // message instead.
    if (!m_context.NetworkController()) {
        ShowPrompt(BackgroundText("串口不支持 文件传输", "串口不支持 文件傳輸", "Don't support to transmit file by COM"));
        return;
    }
    CBKPicProcess upload(this);
    // Capturing this is fine for the handler's lifetime, because upload is a local object and ends
    // before the dialog does.
    upload.SetLinkLostHandler([this] { m_context.MarkOffline(); });
    if (upload.exec() == QDialog::Accepted)
        ReadPicturesAndFile();
    // Runs after a cancelled upload too. The rows are rebuilt from m_Walls, so the current cell
    // and the virtual wall have to be set again afterwards.
    FillList();
    ui->list->setCurrentCell(0, 0);
    ShowRow(0);
}

void CCustomedTimeCtl::OnDeleteAllPictures()
{
    // Asks first, since the deletion covers all pictures on the processor and not just the one of
    // the current row.
    if (!ShowPrompt(BackgroundText("删除全部的底图文件?", "刪除全部的底圖文件?", "Delete All Background Picture Files"),
                    PromptKind::Confirm))
        return;
    HT_ResetMemorySlot(g_lDeviceHandle);
    m_vecPictures.clear();
    // With the picture list empty the rows are rebuilt without a picture box, and a following OK
    // goes through ApplyWithoutPicture.
    FillList();
}
