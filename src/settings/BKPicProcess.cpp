/*
 * Collects bitmap paths in a list, hands them to the processor library in one record and follows
 * the upload through its reports. OnAddFile checks each path before it becomes a row, and OnUpload
 * copies the rows into the record and registers TransferCallback. The callback posts each report
 * to the dialog's thread, where OnProgress moves the bar and notices the end. m_bTransferring is
 * set once the library accepts the upload and cleared by a final or failed report; until then the
 * dialog refuses to close.
 */
#include "settings/BKPicProcess.h"

#include "app/ControlId.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "app/Prompt.h"
#include "app/RunOnThread.h"
#include "devices/contrl/Contrl.h"
#include "link/ConnectionWatcher.h"
#include "platform/Paths.h"
#include "settings/BackgroundPictures.h"
#include "ui/XListCtrl.h"

#include "ui_BKPicProcess.h"

#include <QFile>
#include <QFileDialog>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// Index 0 picks the simplified text, 1 the traditional one and any other index the English one.
// The literals are read as UTF-8.
QString UploadText(const char* simplified, const char* traditional, const char* english)
{
    const int language = GetLanguageIndex();
    return QString::fromUtf8(language == 0 ? simplified : language == 1 ? traditional : english);
}

constexpr int kUploadEndDelayMs = 100;

// The chooser opens in the program folder's pictures, not in the folder the program was started from.
QString ChooseBitmapFile(QWidget* parent)
{
    return QFileDialog::getOpenFileName(parent, QString(), platform::ResolvePath(QStringLiteral("Pictures")),
                                        QStringLiteral("scd files (*.bmp)"));
}

// One chooser serves every dialog of the program. While it is empty, OnAddFile falls back to
// ChooseBitmapFile, so setting an empty function brings the default back.
CBKPicProcess::FileChooser& UploadFileChooser()
{
    static CBKPicProcess::FileChooser chooser;
    return chooser;
}

}  // namespace

CBKPicProcess::CBKPicProcess(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::CBKPicProcess>())
{
    ui->setupUi(this);
    setWindowTitle(UploadText("屏幕底图进度：", "屏幕底圖進度：", "Background Picture Upload:"));
    ui->buttonAdd->setText(UploadText("增加位图文件", "增加位圖文件", "Add Bitmap File"));
    ui->buttonReset->setText(UploadText("重置", "重置", "Reset"));
    ui->buttonUpload->setText(UploadText("上传", "上傳", "Upload"));
    ui->buttonOk->setText(UploadText("确定", "確定", "OK"));
    ui->buttonCancel->setText(UploadText("取消", "取消", "Cancel"));
    connect(ui->buttonAdd, &QPushButton::clicked, this, &CBKPicProcess::OnAddFile);
    connect(ui->buttonReset, &QPushButton::clicked, this, &CBKPicProcess::OnReset);
    connect(ui->buttonUpload, &QPushButton::clicked, this, &CBKPicProcess::OnUpload);
    // accept() is not overridden, so the check that keeps OK from closing a running upload has to
    // sit here; Cancel gets the same check from reject().
    connect(ui->buttonOk, &QPushButton::clicked, this, [this] {
        if (!m_bTransferring)
            accept();
    });
    connect(ui->buttonCancel, &QPushButton::clicked, this, &CBKPicProcess::reject);

    ui->list->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->list->InsertColumn(0, UploadText("序号", "序號", "No."), Qt::AlignLeft, 80);
    ui->list->InsertColumn(1, UploadText("文件名", "文件名", "File Name"), Qt::AlignLeft, 500);
    ui->progress->setRange(0, 100);
    ui->progress->setValue(0);
}

CBKPicProcess::~CBKPicProcess()
{
    // Once this returns the library reports no more to this dialog.
    if (m_bCallbackSet)
        HT_SetProcessCallBack(g_lDeviceHandle, nullptr, nullptr);
}

void CBKPicProcess::SetFileChooser(FileChooser chooser)
{
    UploadFileChooser() = std::move(chooser);
}

CXListCtrl* CBKPicProcess::List() const
{
    return ui->list;
}

QWidget* CBKPicProcess::GetDlgItem(int id) const
{
    return GetDescendantWindow(this, id);
}

QString CBKPicProcess::ElapsedText(float fSeconds)
{
    // Fractions are cut off, and a negative time counts as 0. For example 3725.9 becomes 3725
    // seconds: 3725 / 3600 = 1, 3725 / 60 % 60 = 2 and 3725 % 60 = 5, shown as "01:02:05".
    const int seconds = fSeconds > 0 ? static_cast<int>(fSeconds) : 0;
    return QString::asprintf("%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

void CBKPicProcess::OnAddFile()
{
    const QString path = UploadFileChooser() ? UploadFileChooser()(this) : ChooseBitmapFile(this);
    if (path.isEmpty())
        return;
    // A path of four characters or fewer is refused without opening the file.
    if (path.size() <= 4 || !IsBitmap24(path)) {
        ShowPrompt(UploadText("图像应该是24位，且无压缩的位图", "圖像應該是24位，且無壓縮的位圖",
                        "BMP File must be 24 bit format，not pressed"));
        return;
    }
    // The upload record holds 128 paths of 259 bytes in the file system's encoding.
    const int rows = List()->GetItemCount();
    if (rows >= tagTRANS_BACK_GROUND_PIC::kMaxFiles) {
        ShowPrompt(UploadText("最多上传128个位图文件", "最多上傳128個位圖文件", "No more than 128 bitmap files can be uploaded"));
        return;
    }
    // The limit is in encoded bytes, not characters: a Chinese character takes three bytes in
    // UTF-8. Using >= keeps the last byte of the field for the closing zero.
    if (QFile::encodeName(path).size() >= tagTRANS_BACK_GROUND_PIC::kPathSize) {
        ShowPrompt(UploadText("文件路径太长(最多259字节)", "文件路徑太長(最多259字節)",
                        "The file path is too long (at most 259 bytes)"));
        return;
    }
    List()->InsertItem(rows, QString::number(rows + 1));
    List()->SetItemText(rows, 1, path);
}

// Empties only the list on screen; nothing is sent to the processor.
void CBKPicProcess::OnReset()
{
    List()->DeleteAllItems();
}

// Cancel is left out because reject() ignores it during an upload. OnProgress turns only OK back
// on, so the other three buttons stay off once an upload has started.
void CBKPicProcess::SetButtonsEnabled(bool bEnabled)
{
    ui->buttonOk->setEnabled(bEnabled);
    ui->buttonReset->setEnabled(bEnabled);
    ui->buttonUpload->setEnabled(bEnabled);
    ui->buttonAdd->setEnabled(bEnabled);
}

void CBKPicProcess::OnUpload()
{
    if (m_bTransferring)
        return;
    setWindowTitle(UploadText("开始传输....", "開始傳輸....", "Transmit ...."));
    auto files = std::make_unique<tagTRANS_BACK_GROUND_PIC>();
    const int rows = std::min(List()->GetItemCount(), static_cast<int>(tagTRANS_BACK_GROUND_PIC::kMaxFiles));
    files->nCount = rows;
    for (int i = 0; i < rows; ++i) {
        const QByteArray path = QFile::encodeName(List()->GetItemText(i, 1));
        // OnAddFile refused every longer path, so none is cut here.
        std::strncpy(files->szPath[i], path.constData(), tagTRANS_BACK_GROUND_PIC::kPathSize - 1);
    }
    // The callback is registered before the upload starts, so that no early report is missed.
    // m_bCallbackSet stays true even if the upload is refused, and makes the destructor withdraw
    // the callback.
    HT_SetProcessCallBack(g_lDeviceHandle, this, &CBKPicProcess::TransferCallback);
    m_bCallbackSet = true;
    // The end report is queued behind this call's return, so the buttons are off before it comes.
    if (HT_SetBackgroundContext(g_lDeviceHandle, files.get())) {
        m_bTransferring = true;
        SetButtonsEnabled(false);
        return;
    }
    // The upload did not start: m_bTransferring is still false and the buttons are still on, so
    // the operator can change the list and try again.
    switch (HT_GetLastError(g_lDeviceHandle)) {
    case HT_ERROR_NOT_24BIT_BITMAP:
        setWindowTitle(UploadText("BMP文件不是24bit/的位图 ", "BMP文件不是24bit/的位圖 ", "BMP FILE is not 24bit format"));
        break;
    case HT_ERROR_MEMORY_FULL:
        // A yes only resets the memory slot; the upload is not repeated here, so the operator has
        // to press the upload button again.
        if (ShowPrompt(UploadText("所有文件数据大小超过 128M ,是否要覆盖以前的位图数据",
                            "所有文件數據大小超過 128M ,是否要覆蓋以前的位圖數據",
                            "Alarm:Size of All Bitmap files > 128M ,Overwrite existing files!!"),
                       PromptKind::Confirm))
            HT_ResetMemorySlot(g_lDeviceHandle);
        break;
    default:
        // Nothing the operator can mend here: the upload failed, and the link may be why.
        ShowUploadFailure();
        break;
    }
}

// Serves both an upload refused at its start and one that fails later. Without a link handler the
// processor is not asked at all, because m_linkLost is tested first.
void CBKPicProcess::ShowUploadFailure()
{
    setWindowTitle(UploadText("底图文件传输失败!", "底圖文件傳輸失敗!", "File is transmitted ,Error！"));
    // The connection watcher rests while this dialog is open: a link the failure found dead is
    // shown offline from here, or the caption would say it is connected.
    if (m_linkLost && !CConnectionWatcher::ReadCards(g_lDeviceHandle, nullptr))
        m_linkLost();
}

void CBKPicProcess::TransferCallback(int nFinished, unsigned long ulCurrent, unsigned long ulTotal, float fSeconds,
                                     void* pUser)
{
    // The library's thread: only post.
    auto* dialog = static_cast<CBKPicProcess*>(pUser);
    // pUser is the dialog that OnUpload registered. The report's values are captured by copy,
    // since this call has returned by the time the dialog's thread runs the lambda.
    PostToThreadOf(
        dialog, [dialog, nFinished, ulCurrent, ulTotal, fSeconds] { dialog->OnProgress(nFinished, ulCurrent, ulTotal, fSeconds); });
}

void CBKPicProcess::OnProgress(int nFinished, unsigned long ulCurrent, unsigned long ulTotal, float fSeconds)
{
    // A failed upload is reported with both counters at the highest unsigned long. This has to be
    // tested before the progress bar is touched, or the failure would be drawn as a full bar.
    constexpr unsigned long kFailed = static_cast<unsigned long>(-1);
    if (ulCurrent == kFailed && ulTotal == kFailed) {
        // Cleared before ShowUploadFailure, which may run the link handler, so that the dialog can
        // already be closed by then.
        m_bTransferring = false;
        ui->buttonOk->setEnabled(true);
        ShowUploadFailure();
        return;
    }
    // The bar takes int, so larger counts are held at INT_MAX instead of turning negative. The
    // range goes first because QProgressBar ignores a value outside its range: 5000 would be
    // dropped while the range is still 0 to 100.
    ui->progress->setRange(0, static_cast<int>(std::min<unsigned long>(ulTotal, INT_MAX)));
    ui->progress->setValue(static_cast<int>(std::min<unsigned long>(ulCurrent, INT_MAX)));
    ui->editElapsed->setText(ElapsedText(fSeconds));
    if (nFinished) {
        m_bTransferring = false;
        // Cancel works from this moment, while the caption and OK follow after the delay. With the
        // dialog as the timer's context, the lambda is dropped if the dialog is destroyed first.
        QTimer::singleShot(kUploadEndDelayMs, this, [this] {
            setWindowTitle(UploadText("底图文件传输成功!", "底圖文件傳輸成功!", "File is transmitted ,OK！"));
            ui->buttonOk->setEnabled(true);
        });
    }
}

void CBKPicProcess::reject()
{
    if (!m_bTransferring)
        QDialog::reject();
}
