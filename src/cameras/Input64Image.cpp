/*
 * Runs one strip of input thumbnails: its layout, paging, reordering and side buttons, and the
 * thread that decodes its preview frames. The map mapChannels holds the order of the strip under
 * positions counted from 1, and the thumbnail at index i shows the entry at key i + 1; layout,
 * paging and dragging all rely on that pairing. Create must come before any layout or paging,
 * which do nothing until m_bCreated is set. While playing, RenderThread moves frames from the
 * slot's queue into the shared frame cache and PostRepaint hands their channels to the
 * user-interface thread, where OnRepaint updates the wall and the thumbnails.
 */
#include "cameras/Input64Image.h"

#include "app/FixedText.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/PreviewCardTable.h"
#include "app/Prompt.h"
#include "app/RunOnThread.h"
#include "app/StoreSaveNotice.h"
#include "app/Translations.h"
#include "cameras/FindInputImageByContent.h"
#include "cameras/ImageDisplayEx.h"
#include "cameras/JpegFrameCache.h"
#include "cameras/PreViewCardSetting.h"
#include "cameras/PreviewFrameQueue.h"
#include "devices/contrl/Contrl.h"
#include "devices/cximage/CxImage.h"
#include "platform/Paths.h"
#include "platform/Profile.h"

#include "ui_Input64Image.h"

#include <QFontInfo>
#include <QLabel>
#include <QLoggingCategory>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

Q_DECLARE_LOGGING_CATEGORY(lcPreviewLink)

namespace {

// The buttons of the side columns: 36 pixels wide, 20 high.
constexpr int kSideButtonWidth = 36;
constexpr int kSideButtonHeight = 20;
// An empty queue is looked at again after this long (or at once when a frame comes).
constexpr unsigned kEmptyQueueWaitMs = 10;
// The rows box offers 1 to this many rows, and stored or chosen counts are clamped to the same
// range, so a count of n sits at index n - 1 of the box.
constexpr int kMaxRows = 8;

constexpr uint kSameIpText = 1027;   // "2个回显编码卡的IP 地址相同"
constexpr uint kSameMacText = 1028;  // "2个回显编码卡的MAC 地址相同"

}  // namespace

CInput64Image::CInput64Image() : ui(std::make_unique<Ui::CInput64Image>())
{
    m_blankTimer.setSingleShot(true);
    connect(&m_blankTimer, &QTimer::timeout, this, [this] { OnTimer(kBlankTimer); });
    // The strip stays on screen while the operator may change the language.
    RetranslateOnLanguageChange(this, [this] {
        // The label exists only after the first SetNoPictures, so a language change before that
        // has nothing to rewrite.
        if (m_pNoPictures)
            m_pNoPictures->setText(NoPicturesLabel());
    });
}

CInput64Image::~CInput64Image()
{
    // The render thread uses the thumbnails' channels and the cache; it ends before they go.
    StopThreads();
    m_blankTimer.stop();
}

// Tries one pixel size after another, from the present size down to 9, until the widest of the
// five labels fits, and then gives all five buttons that one font. When nothing fits they get size
// 9; a font already at 8 or less keeps its size.
void CInput64Image::FitSideButtonFont()
{
    // The side columns keep their width: the labels of their buttons get a font small enough to
    // stand clear of the buttons' edges.
    QPushButton* const buttons[] = {ui->btn1847, ui->btn1848, ui->btn1849, ui->btn2104, ui->btn2108};
    QFont font = ui->btn1847->font();
    QStyleOptionButton option;
    option.initFrom(ui->btn1847);
    option.rect = QRect(0, 0, kSideButtonWidth, kSideButtonHeight);
    // The style's own content area, less 4 pixels, is the room for a label, and the test below
    // wants 2 more to spare. With a content width of 30 the room is 26, and the widest label may
    // take 24.
    const int room = style()->subElementRect(QStyle::SE_PushButtonContents, &option, ui->btn1847).width() - 4;
    for (int size = QFontInfo(font).pixelSize(); size > 8; --size) {
        font.setPixelSize(size);
        const QFontMetrics fm(font);
        int widest = 0;
        for (const QPushButton* button : buttons)
            widest = std::max(widest, fm.horizontalAdvance(button->text()));
        if (widest + 2 <= room)
            break;
    }
    for (QPushButton* button : buttons)
        button->setFont(font);
}

// Builds the widgets under the given parent; without one it returns false and changes nothing. The
// order matters: setupUi makes the buttons the later lines use, and m_bCreated is set before
// RecalcLayout, which returns at once without it.
bool CInput64Image::Create(QWidget* parent)
{
    if (!parent)
        return false;
    setParent(parent);
    ui->setupUi(this);
    ui->btn1848->setEnabled(false);
    FitSideButtonFont();
    connect(ui->btn1845, &QPushButton::clicked, this, &CInput64Image::OnPrevPage);
    connect(ui->btn1846, &QPushButton::clicked, this, &CInput64Image::OnNextPage);
    connect(ui->btn1847, &QPushButton::clicked, this, &CInput64Image::OnPlay);
    connect(ui->btn1848, &QPushButton::clicked, this, &CInput64Image::OnStop);
    connect(ui->btn1849, &QPushButton::clicked, this, &CInput64Image::OnSet);
    connect(ui->btn2104, &QPushButton::clicked, this, &CInput64Image::OnFind);
    connect(ui->btn2108, &QPushButton::clicked, this, &CInput64Image::OnResetHighlight);

    mapChannels.clear();
    for (int i = 0; i < kThumbCount; ++i) {
        Thumbs[i] = new CImageDisplayEx(this);
        // Card slots count from 1 and channels run on from strip to strip: slot 1 starts at
        // channel 1, slot 2 at kThumbCount + 1.
        Thumbs[i]->SetChannel(i + kThumbCount * nCardSlot - (kThumbCount - 1));
        Thumbs[i]->hide();
        mapChannels[i + 1] = tagPreviewChannel{Thumbs[i]->GetChannel(), 1};
    }
    nChannelCount = static_cast<int>(mapChannels.size());
    for (int rows = 1; rows <= kMaxRows; ++rows)
        ui->combo1877->addItem(QString::number(rows), rows);
    // The rows the operator last chose for this card, or the strip's own when none were kept.
    nRows = std::clamp(platform::GetPrivateProfileInt(RowsSection(), QStringLiteral("Rows"), nRows, RowsFile()), 1,
                       kMaxRows);
    ui->combo1877->setCurrentIndex(nRows - 1);
    // Connected only after the box is filled and set. The first addItem already changes the
    // current index, so an earlier connection would run OnRowsChanged and write 1 row over the
    // kept count.
    connect(ui->combo1877, &QComboBox::currentIndexChanged, this, &CInput64Image::OnRowsChanged);
    m_bCreated = true;
    RecalcLayout();
    return true;
}

CImageDisplayEx* CInput64Image::Thumb(int index) const
{
    return index >= 0 && index < kThumbCount ? Thumbs[index] : nullptr;
}

// Replaces the order of the strip. An empty map is ignored and the old list stays; emptying the
// strip is the work of SetNoPictures. The thumbnails take their new channels at the next
// RecalcLayout, not here.
void CInput64Image::SetChannelList(const std::map<int, tagPreviewChannel>& channels)
{
    if (channels.empty())
        return;
    mapChannels = channels;
    nChannelCount = static_cast<int>(mapChannels.size());
    if (m_pNoPictures)
        m_pNoPictures->hide();
}

// Empties the list and lays a notice over the whole strip; the label is made once and reused. The
// next SetChannelList that is not empty hides it again.
void CInput64Image::SetNoPictures()
{
    mapChannels.clear();
    nChannelCount = 0;
    if (!m_pNoPictures) {
        m_pNoPictures = new QLabel(this);
        m_pNoPictures->setAlignment(Qt::AlignCenter);
        m_pNoPictures->setWordWrap(true);
        // Under the strip's buttons, and never in the way of their clicks.
        m_pNoPictures->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_pNoPictures->lower();
    }
    m_pNoPictures->setText(NoPicturesLabel());
    m_pNoPictures->setGeometry(rect());
    m_pNoPictures->show();
}

QString CInput64Image::NoPicturesLabel()
{
    const int language = GetLanguageIndex();
    return language == 0   ? QString::fromUtf8("此预览卡没有输入画面")
           : language == 1 ? QString::fromUtf8("此預覽卡沒有輸入畫面")
                           : QStringLiteral("This preview card shows no inputs");
}

QString CInput64Image::NoPicturesText() const
{
    // isHidden tells whether the label itself was hidden, so the text is also given while the
    // strip or its window is not on screen.
    return m_pNoPictures && !m_pNoPictures->isHidden() ? m_pNoPictures->text() : QString();
}

bool CInput64Image::HasChannel(int channel) const
{
    for (const auto& [position, entry] : mapChannels)
        if (entry.nChannel == channel)
            return true;
    return false;
}

void CInput64Image::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_pNoPictures)
        m_pNoPictures->setGeometry(rect());
    RecalcLayout();
}

// Places the buttons and thumbnails for the present size, row count and list, then opens the page
// holding nSelChannel, so a resize or a new row count keeps the selected input in view. It also
// gives each thumbnail its channel from the list again.
void CInput64Image::RecalcLayout()
{
    if (!m_bCreated)
        return;
    const tagStripLayout layout = ComputeStripLayout(width(), height(), nRows, nChannelCount);
    if (!layout.bLaidOut)
        return;
    m_layout = layout;
    ui->btn1845->setGeometry(layout.rcPrev);
    ui->btn1847->setGeometry(layout.rcPlay);
    ui->btn1848->setGeometry(layout.rcStop);
    ui->btn1846->setGeometry(layout.rcNext);
    ui->combo1877->setGeometry(layout.rcRows);
    ui->btn1849->setGeometry(layout.rcSet);
    // The finder and the highlight reset are not offered on the strip.
    ui->btn2104->hide();
    ui->btn2108->hide();
    if (!layout.bThumbsPlaced)
        return;
    nCols = layout.nCols;
    nCurPage = 0;
    nPageCount = layout.nPageCount;
    const int perPage = layout.PerPage();

    // A selected channel that is not in the list falls back to position 1, and so to the first
    // page.
    int selected = 1;
    for (const auto& [position, entry] : mapChannels) {
        if (entry.nChannel == nSelChannel) {
            selected = position;
            break;
        }
    }
    // Positions count from 1 and pages from 0: with 12 to a page, position 12 gives 11 / 12 = page
    // 0 and position 13 gives page 1.
    const int selectedPage = (selected - 1) / perPage;
    for (int j = 0; j < nChannelCount && j < kThumbCount; ++j) {
        CImageDisplayEx* thumb = Thumbs[j];
        thumb->setGeometry(layout.Thumb(j));
        const auto entry = mapChannels.find(j + 1);
        thumb->SetChannel(entry == mapChannels.end() ? 0 : entry->second.nChannel);
        if (layout.PageOf(j) == selectedPage) {
            nCurPage = selectedPage;
            thumb->show();
            thumb->update();
        } else {
            thumb->hide();
        }
    }
    // Thumbnails past the end of the list lose their old channel. With it they could pass the
    // HasChannel test in ShowCurrentPage and show an input a second time.
    for (int j = std::max(nChannelCount, 0); j < kThumbCount; ++j) {
        Thumbs[j]->hide();
        Thumbs[j]->SetChannel(0);
    }
    UpdateDecodeSize();
}

// Hides every thumbnail, then shows those of the current page whose channel is in the list. With
// 12 to a page, page 1 covers indexes 12 to 23.
void CInput64Image::ShowCurrentPage()
{
    const int perPage = m_layout.PerPage();
    for (CImageDisplayEx* thumb : Thumbs)
        thumb->hide();
    for (int i = perPage * nCurPage; i < perPage * (nCurPage + 1) && i < kThumbCount; ++i)
        if (HasChannel(Thumbs[i]->GetChannel()))
            Thumbs[i]->show();
}

void CInput64Image::OnPrevPage()
{
    if (!m_bCreated || nPageCount < 1)
        return;
    nCurPage = std::max(nCurPage - 1, 0);
    ShowCurrentPage();
    // The selection moves to the first input of the new page; otherwise the next RecalcLayout
    // would jump back to the page of the old selection.
    const auto first = mapChannels.find(m_layout.PerPage() * nCurPage + 1);
    if (first != mapChannels.end())
        nSelChannel = first->second.nChannel;
}

void CInput64Image::OnNextPage()
{
    if (!m_bCreated || nPageCount < 1)
        return;
    // The last page is nPageCount - 1, and the test above for at least one page keeps this from
    // going below 0.
    nCurPage = std::min(nCurPage + 1, nPageCount - 1);
    ShowCurrentPage();
    const auto first = mapChannels.find(m_layout.PerPage() * nCurPage + 1);
    if (first != mapChannels.end())
        nSelChannel = first->second.nChannel;
}

// Opens the page of a channel and highlights its thumbnail alone. Gives 0, with nothing changed,
// when the channel is not in the list or the strip is not created, else 1. Position 0 can stand
// for "not found" because the keys start at 1.
int CInput64Image::ShowChannelPage(int channel)
{
    int position = 0;
    for (const auto& [p, entry] : mapChannels) {
        if (entry.nChannel == channel) {
            position = p;
            break;
        }
    }
    if (!position || !m_bCreated)
        return 0;
    nCurPage = (position - 1) / m_layout.PerPage();
    for (CImageDisplayEx* thumb : Thumbs)
        thumb->SetHighlight(false);
    ShowCurrentPage();
    for (CImageDisplayEx* thumb : Thumbs)
        if (thumb->GetChannel() == channel)
            thumb->SetHighlight(true);
    nSelChannel = channel;
    update();
    // SetHighlight only stores the flag; the caption takes it when the thumbnail is painted, so
    // each one is repainted.
    for (CImageDisplayEx* thumb : Thumbs)
        thumb->update();
    return 1;
}

void CInput64Image::LocateChannel(int channel, const QString& /*name*/)
{
    ShowChannelPage(channel);
}

// Moves an input to the place under the screen point x, y by shifting the ones between. The
// widgets stay where they are and only channels and map entries move. From index 4 to index 1,
// indexes 4, 3 and 2 take over what 3, 2 and 1 showed, and index 1 takes the moved input.
void CInput64Image::MoveThumbnail(int channel, int x, int y)
{
    const int count = std::min(nChannelCount, static_cast<int>(kThumbCount));
    int source = -1;
    int target = -1;
    for (int i = 0; i < count; ++i) {
        if (source < 0 && Thumbs[i]->GetChannel() == channel)
            source = i;
        // Thumbnails of other pages keep a geometry too, so only one that is not hidden can be the
        // target.
        if (target < 0 && !Thumbs[i]->isHidden()
            && QRect(Thumbs[i]->mapToGlobal(QPoint(0, 0)), Thumbs[i]->size()).contains(x, y))
            target = i;
    }
    if (source < 0 || target < 0 || source == target)
        return;
    // Copied before the shift, whose first step overwrites this very entry.
    const tagPreviewChannel moved = mapChannels[source + 1];
    if (target < source) {
        for (int i = source; i > target; --i) {
            Thumbs[i]->SetChannel(Thumbs[i - 1]->GetChannel());
            mapChannels[i + 1] = mapChannels[i];
            Thumbs[i]->update();
        }
    } else {
        // Towards the end the shift runs upwards, so each neighbour is read before it is
        // overwritten. Index i belongs to key i + 1, which puts its right-hand neighbour's entry
        // at key i + 2.
        for (int i = source; i < target; ++i) {
            Thumbs[i]->SetChannel(Thumbs[i + 1]->GetChannel());
            mapChannels[i + 1] = mapChannels[i + 2];
            Thumbs[i]->update();
        }
    }
    Thumbs[target]->SetChannel(channel);
    mapChannels[target + 1] = moved;
    Thumbs[target]->update();
}

QString CInput64Image::RowsFile()
{
    // The program folder's own setting.ini, not the controllers' one.
    return platform::AppDir() + QStringLiteral("Config/setting.ini");
}

// Each card slot keeps its own row count: slot 2 reads and writes the section PreViewCard2.
QString CInput64Image::RowsSection() const
{
    return QStringLiteral("PreViewCard%1").arg(nCardSlot);
}

void CInput64Image::OnRowsChanged()
{
    const int previous = nRows;
    nRows = std::clamp(ui->combo1877->currentData().toInt(), 1, kMaxRows);
    if (!platform::WritePrivateProfileString(RowsSection(), QStringLiteral("Rows"), QString::number(nRows), RowsFile())) {
        // The strip and the file keep the rows they had, and the status bar says so.
        nRows = previous;
        // Without the blocker, putting the box back would call this handler again and start
        // another write.
        const QSignalBlocker quiet(ui->combo1877);
        ui->combo1877->setCurrentIndex(nRows - 1);
        NotifyStoreEditPutBack(RowsFile());
    } else {
        NotifyStoreLoadedOrSaved(RowsFile());
    }
    RecalcLayout();
    if (parentWidget())
        parentWidget()->setFocus();
}

// Starts the preview, or leaves the buttons as they were when the two cards share an address. The
// cards are compared only when both records can be read, so a single card plays without that test.
void CInput64Image::OnPlay()
{
    CPreviewCardTable& cards = CPreviewCardTable::GetInstance();
    if (!cards.IsValid(SlotIndex()) && m_pHost)
        m_pHost->RefreshEncoderBar();
    QWidget* wall = m_pHost ? m_pHost->GetWallView() : nullptr;
    // RenderThread throws frames away while its strip has no refresh window, so the wall is set
    // before anything starts. This strip is in the list itself so that it is covered without a
    // host too, though the window is then null.
    for (CInput64Image* strip : {m_pHost ? m_pHost->GetStrip(0) : nullptr, m_pHost ? m_pHost->GetStrip(1) : nullptr, this})
        if (strip)
            strip->SetRefreshWindow(wall);

    tagPreviewCardInfo first;
    tagPreviewCardInfo second;
    if (cards.GetCard(0, &first) && cards.GetCard(1, &second)) {
        if (FixedText(first.szIP) == FixedText(second.szIP)) {
            ShowPrompt(LoadResourceString(kSameIpText));
            return;
        }
        if (FixedText(first.szMac) == FixedText(second.szMac)) {
            ShowPrompt(LoadResourceString(kSameMacText));
            return;
        }
    }
    // Cleared before the start, because a render thread that finds bStop still set leaves its loop
    // at once.
    bStop = 0;
    bRebuild = 1;
    if (!StartPreview()) {
        // Nothing to play from: the strip stays stopped and says why.
        bRebuild = 0;
        WriteLog(GetLogDir(), 0, "预监编码卡%d没有卡记录,不能播放", nCardSlot);
        ShowStopped();
        return;
    }
    m_bPlaying = true;
    ui->btn1847->setEnabled(false);
    ui->btn1849->setEnabled(false);
    ui->btn1848->setEnabled(true);
    g_bPreviewRunning = 1;
}

void CInput64Image::ShowStopped()
{
    if (!m_bCreated)
        return;
    ui->btn1847->setEnabled(true);
    ui->btn1849->setEnabled(true);
    ui->btn1848->setEnabled(false);
}

void CInput64Image::SetRefreshWindow(QWidget* window)
{
    pRefreshWnd = window;
    // The render thread tests this flag and leaves the window pointer to the user-interface
    // thread.
    m_bRefreshSet = window != nullptr;
    UpdateDecodeSize();
}

bool CInput64Image::IsPlayEnabled() const
{
    return m_bCreated && ui->btn1847->isEnabled();
}

bool CInput64Image::IsStopEnabled() const
{
    return m_bCreated && ui->btn1848->isEnabled();
}

void CInput64Image::OnStop()
{
    ShowStopped();
    StopThreads();
    if (pRefreshWnd)
        pRefreshWnd->update();
}

void CInput64Image::OnSet()
{
    tagJPEGDecoderList list;
    if (!HT_GetJPGEncoderList(g_lDeviceHandle, &list))
        return;
    // The strip's card is the list's entry at its slot; a list without it has no card to set.
    const int position = SlotIndex();
    if (position < 0 || position >= list.nCount)
        return;
    CPreViewCardSetting dialog(this);
    dialog.SetCard(position, list.nEncoderIds[position]);
    dialog.exec();
}

void CInput64Image::OnFind()
{
    CFindInputImageByContent finder(CFindInputImageByContent::NamedInputs(m_pHost ? m_pHost->SourceChannels()
                                                                                  : std::vector<int>()),
                                    this);
    if (finder.exec() != QDialog::Accepted || !m_pHost)
        return;
    const int channel = finder.nFoundChannel;
    // The same split as the numbering in Create: channel kThumbCount is still on the first strip,
    // kThumbCount + 1 on the second.
    const int second = channel > kThumbCount ? 1 : 0;
    m_pHost->ShowStripPage(second);
    if (CInput64Image* strip = m_pHost->GetStrip(second))
        strip->ShowChannelPage(channel);
}

void CInput64Image::DropOnWall(int channel, const QPoint& global)
{
    if (m_pHost)
        m_pHost->DropSourceOnWall(channel, global);
}

// Clears only the highlight; nSelChannel stays, so the next layout still opens the page of the
// last input selected.
void CInput64Image::OnResetHighlight()
{
    for (CImageDisplayEx* thumb : Thumbs) {
        if (!thumb)
            continue;
        thumb->SetHighlight(false);
        thumb->update();
    }
}

void CInput64Image::OnTimer(int id)
{
    if (id != kBlankTimer)
        return;
    m_blankTimer.stop();
    for (CImageDisplayEx* thumb : Thumbs)
        if (thumb)
            thumb->update();
}

void CInput64Image::UpdateButtons()
{
    const int slot = SlotIndex();
    if (!m_bCreated || (slot != 0 && slot != 1))
        return;
    if (CPreviewCardTable::GetInstance().IsValid(slot)) {
        ui->btn1847->setEnabled(!m_bPlaying);
        ui->btn1849->setEnabled(!m_bPlaying);
        ui->btn1848->setEnabled(m_bPlaying);
    } else {
        // The stop button is left as it is, so a preview running when its card's record becomes
        // invalid can still be stopped.
        ui->btn1847->setEnabled(false);
        ui->btn1849->setEnabled(false);
    }
}

void CInput64Image::UpdateDecodeSize()
{
    // A quadrant drawn at a size needs a picture twice that; the wall's windows are the largest.
    QSize size = m_layout.bThumbsPlaced ? QSize(m_layout.nCellWidth, m_layout.nCellHeight) : QSize();
    // Width and height are taken separately: a cell of 200 x 150 and a window of 1920 x 1080 give
    // 1920 x 1080, so frames are decoded for 3840 x 2160. A new size counts from the next frame
    // decoded.
    if (pRefreshWnd)
        size = size.expandedTo(pRefreshWnd->size());
    m_nDecodeWidth = size.width() * 2;
    m_nDecodeHeight = size.height() * 2;
}

// Called by the render thread after each cached frame. Channels gather in a set and only one call
// to OnRepaint is pending at a time, so a burst of frames costs one repaint instead of a queue of
// them.
void CInput64Image::PostRepaint(const int (&channels)[4])
{
    std::lock_guard<std::mutex> hold(m_repaintLock);
    for (int c : channels)
        m_repaintChannels.insert(c + 1);
    if (m_bRepaintPosted)
        return;
    m_bRepaintPosted = true;
    PostToThreadOf(this, [this] { OnRepaint(); });
}

void CInput64Image::OnRepaint()
{
    std::set<int> channels;
    {
        // The set is taken and the flag cleared under one lock. A frame arriving later then posts
        // a new repaint; were the flag cleared afterwards, its channels could wait in the set with
        // nothing posted. The lock is released before any painting.
        std::lock_guard<std::mutex> hold(m_repaintLock);
        channels.swap(m_repaintChannels);
        m_bRepaintPosted = false;
    }
    if (pRefreshWnd)
        pRefreshWnd->update();
    for (int c : channels) {
        for (CImageDisplayEx* thumb : Thumbs) {
            if (!thumb || thumb->GetChannel() != c)
                continue;
            // A thumbnail on another page needs no repaint now; it draws from the cache when its
            // page is shown.
            if (thumb->isHidden())
                break;
            // An open enlarged view takes the input's newest frame; the picture is copied under
            // the cache's lock, so no render thread frees it meanwhile.
            if (thumb->bViewOpen) {
                g_JpegFrameCache.WithFrame(c, [&](const CxImage& image, const CRect& part) {
                    thumb->DrawFrame(PreviewPartOf(part, static_cast<int>(image.GetWidth()),
                                                   static_cast<int>(image.GetHeight())),
                                     image);
                });
            } else {
                thumb->update();
            }
            break;
        }
    }
}

// The body of the strip's render thread, for slots 0 and 1 only. It takes a frame, decodes it,
// caches it and asks for a repaint, until bStop or the stop token ends it.
void CInput64Image::RenderThread(std::stop_token token)
{
    const int slot = SlotIndex();
    if (slot != 0 && slot != 1)
        return;
    CPreviewFrameQueue& queue = g_PreviewQueues[slot];
    while (!bStop && !token.stop_requested()) {
        // A wait that ends without a frame goes back to the loop's test, so bStop is noticed even
        // when no frames come.
        if (!queue.WaitForFrame(token, kEmptyQueueWaitMs))
            continue;
        // Behind by more than a few frames: only the newest are worth showing.
        queue.DropIfOver5();
        tagPreviewFrame frame;
        if (!queue.PopFront(&frame))
            continue;
        // Tested after the frame is taken, so the queue keeps draining while there is no window to
        // refresh, and no decoding is spent on those frames.
        if (!m_bRefreshSet)
            continue;
        // Owned here until Insert: a failed decode deletes it, a good one is handed to the cache
        // and not deleted here.
        auto* image = new CxImage(CXIMAGE_FORMAT_UNKNOWN);
        if (!image->Decode(frame.pData.get(), static_cast<uint32_t>(frame.nLength), CXIMAGE_FORMAT_JPG,
                           m_nDecodeWidth, m_nDecodeHeight)) {
            delete image;
            qCDebug(lcPreviewLink, "\n #######:解码失败 [帧: %d]", frame.nFrame);
            continue;
        }
        {
            // Held for the insertion alone. The decoding, the slow part, is done before it, so
            // painting from the cache does not wait for it.
            std::lock_guard<std::recursive_mutex> pictures(g_csFrameDraw);
            // The frame counts its channels from 0, the cache and the thumbnails from 1;
            // PostRepaint adds the same 1.
            g_JpegFrameCache.Insert(slot, frame.nFrame, frame.nChannel[0] + 1, frame.nChannel[1] + 1,
                                    frame.nChannel[2] + 1, frame.nChannel[3] + 1, image, frame.nTime);
        }
        SaveFrameFile(frame);
        // Posted after the insertion, so the repaint it causes finds the new picture in the cache.
        PostRepaint(frame.nChannel);
    }
}
