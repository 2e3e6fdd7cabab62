/*
 * Shows and changes the stream URLs, network address and decoding mode of one IP decoder card.
 * SetCard must come before the first show, since that show reads the card and lays out the dialog
 * by card type. URLs go out through ApplyUrls, which checks all rows before sending, while address
 * and mode each have their own button and call. Dragging a list row onto a URL edit only fills the
 * edit. Mouse events reach the drag through the viewport's event filter and through m_capture, and
 * both end in OnDragMove, OnDrop and EndDrag, with m_bDragging deciding whether they act.
 */
#include "sources/IPNetworkCardProp.h"

#include "app/ControlId.h"
#include "app/DialogUnits.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "app/Prompt.h"
#include "app/TessalyApp.h"
#include "app/WholeCharacterFields.h"
#include "cameras/IPCardText.h"
#include "cameras/LocalPlatform.h"
#include "devices/clientsdk/ClientSDK.h"
#include "platform/CodePage.h"
#include "sources/IPCardCalls.h"
#include "sources/IPCardPropContext.h"
#include "ui/DragImage.h"

#include "ui_IPNetworkCardProp.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTreeWidget>

#include <algorithm>

// Row n of both tables belongs to picture n, which is also the channel number sent to the card.
// The edit ids are not consecutive, so they are looked up here and not computed from the row.
const int CIPNetworkCardProp::kUrlEdits[kRows] = {1666, 1670, 1672, 1673, 1674, 1675, 1676, 1677, 1678};
const int CIPNetworkCardProp::kUrlLabels[kRows] = {2020, 2021, 2022, 2023, 2024, 2025, 2026, 2027, 2028};

namespace {

constexpr int kFourChannelCard = 11;
constexpr int kNineWindowCard = 14;
// Rows shown for the four-channel card.
constexpr int kFourChannelRows = 4;
// Where the list starts below the last URL edit shown.
constexpr int kListGap = 10;
// How much of a dragged row's URL a drop copies.
constexpr int kMaxDroppedChars = 260;
// Subtracted from the pointer position, so the pointer sits 5 pixels inside the top left corner of
// the dragged picture.
const QPoint kDragOffset(5, 5);

bool Platform()
{
    return theApp.g_PlatformLogin.nEnable == 1;
}

QString UrlProblemText(ipcardtext::UrlProblem problem, int row, size_t maxBytes)
{
    if (problem == ipcardtext::UrlProblem::TooLong)
        return LanguageText("URL%1 太长(最多 %2 字节), 未发送", "URL%1 太長(最多 %2 字節), 未發送",
                            "URL%1 is too long (at most %2 bytes); nothing was sent")
            .arg(row)
            .arg(maxBytes);
    return LanguageText("URL%1 含有解码卡不能接收的字符(<、>、换行或空字符), 未发送",
                        "URL%1 含有解碼卡不能接收的字符(<、>、換行或空字符), 未發送",
                        "URL%1 holds a character the card cannot take ('<', '>', a line break or a zero byte); "
                        "nothing was sent")
        .arg(row);
}

// The picture of a dragged row; several selected rows show as a stack.
QPixmap DragPicture(QTreeWidget* list, QTreeWidgetItem* item)
{
    const QPixmap row = list->viewport()->grab(list->visualItemRect(item));
    if (list->selectedItems().size() <= 1 || row.isNull())
        return row;
    // The second copy lies 4 pixels right and down behind the first, so a row of 600 by 20 needs a
    // pixmap of 604 by 24. The front copy is drawn last to cover the one behind.
    QPixmap stacked(row.width() + 4, row.height() + 4);
    stacked.fill(Qt::transparent);
    QPainter painter(&stacked);
    painter.drawPixmap(4, 4, row);
    painter.drawPixmap(0, 0, row);
    return stacked;
}

}  // namespace

CIPNetworkCardProp::CIPNetworkCardProp(QWidget* parent, std::unique_ptr<IIPCardPropContext> context)
    : QDialog(parent), ui(std::make_unique<Ui::CIPNetworkCardProp>()), m_context(std::move(context))
{
    // With a null context the built-in one serves: its mode calls report failure and it has no
    // input list, but its decoder-card table is the program's own. The rest of the class can use
    // m_context without a null check.
    if (!m_context)
        m_context = std::make_unique<CIPCardPropContext>();
    ui->setupUi(this);
    WholeCharacterFields::Apply(this);
    connect(ui->id1720, &QPushButton::clicked, this, &CIPNetworkCardProp::OnAdvanced);
    connect(ui->id1, &QPushButton::clicked, this, &CIPNetworkCardProp::OnOK);
    connect(ui->id1733, &QPushButton::clicked, this, &CIPNetworkCardProp::OnApply);
    connect(ui->id2, &QPushButton::clicked, this, &CIPNetworkCardProp::reject);
    connect(ui->id1721, &QPushButton::clicked, this, &CIPNetworkCardProp::OnChangeAddress);
    connect(ui->id1722, &QPushButton::clicked, this, &CIPNetworkCardProp::OnChangeMode);
    // Mouse events on the rows of an item view arrive at its viewport, not at the list widget, so
    // the filter has to sit there.
    ui->id1724->viewport()->installEventFilter(this);
    ApplyDialogTemplate(this);
}

CIPNetworkCardProp::~CIPNetworkCardProp()
{
    // The dialog can go while a row is being dragged. The override cursor belongs to the whole
    // application and the capture's callbacks hold this object, so both must be given up here.
    EndDrag();
}

void CIPNetworkCardProp::SetCard(int channel, int cardType)
{
    m_nChannel = channel;
    m_nCardType = cardType;
}

QWidget* CIPNetworkCardProp::GetDlgItem(int id) const
{
    return GetDescendantWindow(this, id);
}

QLineEdit* CIPNetworkCardProp::UrlEdit(int row) const
{
    return qobject_cast<QLineEdit*>(GetDlgItem(kUrlEdits[row]));
}

void CIPNetworkCardProp::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A second show must not run the setup again: it would read the card over what the operator
    // typed and take the full size from a dialog already made compact.
    if (!m_bInitialised) {
        m_bInitialised = true;
        OnInitDialog();
    }
}

void CIPNetworkCardProp::OnInitDialog()
{
    for (QPushButton* button : {ui->id1720, ui->id1733, ui->id1721, ui->id1722})
        button->setFont(font());
    QTreeWidget* list = ui->id1724;
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setIconSize(QSize(16, 16));
    list->setHeaderLabels({LoadResourceString(1064), QStringLiteral("URL")});
    list->header()->resizeSection(0, 60);
    list->header()->resizeSection(1, 560);
    FillUrlList();

    QComboBox* modes = ui->id1412;
    modes->clear();
    modes->addItem(QStringLiteral("1 Mode"), 1);
    modes->addItem(QStringLiteral("2 Mode"), 2);
    modes->addItem(QStringLiteral("4 Mode"), 4);
    if (m_nCardType == kNineWindowCard)
        modes->addItem(QStringLiteral("9 Mode"), 9);

    // 0 matches no list entry. If the mode is not read below, findData returns -1, the box stays
    // without a selection, and OnChangeMode does nothing until the operator picks one.
    m_nCurrentMode = 0;
    // The mode is asked for only on the direct route, for the two card types handled here, and not
    // while g_bDecoderUseI2C is 1. With the platform enabled the box therefore opens empty.
    if (!Platform() && (m_nCardType == kFourChannelCard || m_nCardType == kNineWindowCard) && g_bDecoderUseI2C != 1) {
        int mode = 0;
        if (m_context->GetIPCardMode(m_nChannel, m_nCardType, &mode))
            m_nCurrentMode = mode;
    }
    modes->setCurrentIndex(modes->findData(m_nCurrentMode));

    // The card's two units share one address, set through the odd channel.
    ui->id1721->setEnabled(m_nChannel % 2 == 1);

    ReadAddress();
    ReadUrls();

    // Hiding the unused rows also takes them out of the drag, because UrlEditAt passes over edits
    // that are not visible.
    const int shown = m_nCardType == kFourChannelCard ? kFourChannelRows : kRows;
    for (int row = shown; row < kRows; ++row) {
        GetDlgItem(kUrlLabels[row])->hide();
        UrlEdit(row)->hide();
    }
    QRect area = list->geometry();
    // QRect::bottom() is the last row inside the rectangle, hence the added 1: an edit with top
    // 100 and height 20 has bottom 119, and the list starts at 130. setTop keeps the lower edge,
    // so the list grows when fewer edits are shown.
    area.setTop(UrlEdit(shown - 1)->geometry().bottom() + 1 + kListGap);
    list->setGeometry(area);

    ui->id1859->hide();
    m_rcSeparator = ui->id1859->geometry();
    // The full size has to be taken before the resize below, while the dialog still has its
    // complete height. The compact height ends with the separator: a bottom of 299 gives 300.
    m_rcFull = QRect(QPoint(0, 0), size());
    m_rcCompact = QSize(width(), m_rcSeparator.bottom() + 1);
    resize(m_rcCompact);
}

void CIPNetworkCardProp::ReadAddress()
{
    sources::CardAddressTexts texts;
    // A failed read leaves the four edits as they are and shows no message.
    if (!sources::ReadCardAddress(m_nChannel, &texts))
        return;
    ui->id1665->setText(texts.ip);
    ui->id1669->setText(texts.mask);
    ui->id1667->setText(texts.gateway);
    ui->id1668->setText(texts.mac);
}

void CIPNetworkCardProp::ReadUrls()
{
    // A four-channel card is asked picture by picture, and a failed read leaves just that edit
    // unchanged. A nine-window card gives its URLs through one ReadChannelUrls call, and for other
    // types nothing is read.
    if (m_nCardType == kFourChannelCard) {
        for (int row = 0; row < kFourChannelRows; ++row) {
            std::string url;
            if (sources::ReadCardUrl(m_nChannel, m_nCardType, row, &url))
                UrlEdit(row)->setText(platform::FromAnsi(url));
        }
        return;
    }
    if (m_nCardType != kNineWindowCard)
        return;
    // The channel number in an entry picks the edit, so one outside 0 to 8 is dropped before it
    // can index the id table.
    for (const tagDecoderChannelUrl& entry : m_context->Platform().ReadChannelUrls(m_nChannel, kRows))
        if (entry.nChannel >= 0 && entry.nChannel < kRows)
            UrlEdit(entry.nChannel)->setText(platform::FromAnsi(entry.strUrl));
}

void CIPNetworkCardProp::FillUrlList()
{
    QTreeWidget* list = ui->id1724;
    list->clear();
    // Counts the listed URLs across all cards, not the channels: if one card has URLs on channels
    // 0 and 2 and the next on channel 1, the rows are numbered 1, 2 and 3.
    int number = 0;
    for (const auto& [card, record] : m_context->Platform().CopyCards()) {
        if (record.nPictureCount < 1)
            continue;
        // Channels past the card's current picture count are left out even if they hold a URL, and
        // the cap at kChannels bounds the index into szChannelUrl.
        const int n = std::min(record.nPictureCount, tagIpDecoderCard::kChannels);
        for (int channel = 0; channel < n; ++channel) {
            const QString url = QString::fromWCharArray(record.szChannelUrl[channel]);
            if (url.isEmpty())
                continue;
            list->addTopLevelItem(new QTreeWidgetItem({QString::number(++number), url}));
        }
    }
}

void CIPNetworkCardProp::OnAdvanced()
{
    // The button's caption is the only record of the state: a '>' means compact, so the dialog
    // grows and each '>' becomes '<'. A new caption must keep one of the two characters or the
    // button stops switching.
    QString text = ui->id1720->text();
    if (text.contains(QLatin1Char('>'))) {
        resize(m_rcFull.size());
        text.replace(QLatin1Char('>'), QLatin1Char('<'));
    } else {
        text.replace(QLatin1Char('<'), QLatin1Char('>'));
        resize(m_rcCompact);
    }
    ui->id1720->setText(text);
}

void CIPNetworkCardProp::OnOK()
{
    // A refused URL keeps the dialog open, so what the operator typed is not lost with it.
    if (ApplyUrls())
        accept();
}

void CIPNetworkCardProp::OnApply()
{
    ApplyUrls();
}

bool CIPNetworkCardProp::ApplyUrls()
{
    // Any other card type has nothing to send and counts as done, so OnOK still closes the dialog.
    if (m_nCardType != kFourChannelCard && m_nCardType != kNineWindowCard)
        return true;
    const int rows = m_nCardType == kFourChannelCard ? kFourChannelRows : kRows;
    // A four-channel card takes a processor record's line, a nine-window card a channel text.
    const size_t limit =
        m_nCardType == kFourChannelCard ? ipcardtext::kMaxSlotUrlBytes : ipcardtext::kMaxChannelUrlBytes;
    std::vector<tagDecoderChannelUrl> entries;
    for (int row = 0; row < rows; ++row) {
        const QLineEdit* edit = UrlEdit(row);
        // An empty edit means "leave this picture alone": clearing one does not clear the URL on
        // the card.
        if (!edit || edit->text().isEmpty())
            continue;
        const std::string url = platform::ToAnsi(ipcardtext::CleanUrl(edit->text()));
        // Every row is checked before any is sent: a refused row sends nothing at all.
        const ipcardtext::UrlProblem problem = ipcardtext::CheckUrl(url, limit);
        if (problem != ipcardtext::UrlProblem::None) {
            ShowPrompt(UrlProblemText(problem, row, limit));
            return false;
        }
        // The row travels with the URL, so gaps keep their numbering: edits 0 and 3 filled give
        // entries for channels 0 and 3.
        entries.push_back({row, url});
    }

    // The nine-window card takes all entries in one call. A failed send shows only in the title
    // and still returns true, because false is kept for a refused text; OnOK therefore closes the
    // dialog in either case.
    if (m_nCardType == kNineWindowCard) {
        const bool sent = m_context->Platform().SendChannelUrls(m_nChannel, entries) != 0;
        setWindowTitle(sent ? LanguageText("设置Url 成功", "設置Url 成功", "Set Url OK")
                            : LanguageText("设置Url 出错", "設置Url 出錯", "Set Url  Error"));
        return true;
    }
    // Here each URL is a call of its own, and a failed one does not stop those after it. Every
    // result replaces the window title, which ends up showing the last row sent.
    for (const tagDecoderChannelUrl& entry : entries) {
        const bool written = sources::WriteCardUrl(m_nChannel, entry.nChannel, entry.strUrl);
        setWindowTitle((written ? LanguageText("设置Url %1 成功", "設置Url %1 成功", "Set Url %1 :OK")
                                : LanguageText("设置Url %1 出错", "設置Url %1 出錯", "Set Url %1 :Error"))
                           .arg(entry.nChannel));
    }
    return true;
}

void CIPNetworkCardProp::OnChangeAddress()
{
    const sources::CardAddressTexts texts{ui->id1665->text(), ui->id1669->text(), ui->id1667->text(),
                                          ui->id1668->text()};
    // Only the parse result matters here; WriteCardAddress parses the texts again. Checking first
    // lets a mistyped address get its own message, while "Error" in the title then stands for a
    // write that failed.
    tagIPSLOTCARD_IP parsed;
    if (!ipcardtext::ParseAddress(m_nChannel, texts.ip, texts.mask, texts.gateway, texts.mac, &parsed)) {
        ShowPrompt(LanguageText("地址无效: IP、子网掩码和网关须为四个 0 到 255 的数, MAC 须为六对十六进制数, 未发送",
                                "地址無效: IP、子網掩碼和網關須爲四個 0 到 255 的數, MAC 須爲六對十六進制數, 未發送",
                                "Invalid address: IP, mask and gateway must be four numbers 0 to 255 and the MAC six "
                                "hexadecimal pairs; nothing was sent"));
        return;
    }
    setWindowTitle(sources::WriteCardAddress(m_nChannel, texts) ? QStringLiteral("OK") : QStringLiteral("Error"));
}

void CIPNetworkCardProp::OnChangeMode()
{
    const int index = ui->id1412->currentIndex();
    // Nothing is selected when the current mode could not be read and the operator has not chosen
    // one.
    if (index < 0)
        return;
    const int mode = ui->id1412->itemData(index).toInt();
    bool taken = false;
    if (Platform()) {
        const int result = ClientSDK::client_set_ip_decoder_mode(g_nClientSdkHandle, theApp.g_strControlIID,
                                                                 m_nChannel, mode);
        // A refusal the SDK check has reported needs no second message.
        if (!theApp.CheckClientSdkResult(result))
            return;
        // Getting past the check is not enough; only a result of 0 leads to the success message
        // and the record update.
        taken = result == 0;
    } else {
        // The type passed on comes from the slot's record, not from the m_nCardType given to
        // SetCard.
        taken = m_context->SetIPCardMode(m_nChannel, m_context->GetSlotCardType(m_nChannel), mode) != 0;
    }
    if (!taken) {
        ShowPrompt(LanguageText("设置IP 解码卡模式失败", "設置IP 解碼卡模式失敗", "Set IP Card Mode:Error"));
        return;
    }
    ShowPrompt(LanguageText("设置IP 解码卡模式成功", "設置IP 解碼卡模式成功", "Set IP Card Mode:OK"));
    // The record follows only after the card took the mode, so a refused change leaves the old
    // picture count. The first entry with this slot and type 11 or 14 is updated; without a list
    // or a match nothing changes.
    if (std::vector<tagSourceRecord>* sources = m_context->Sources()) {
        const auto record = std::find_if(sources->begin(), sources->end(), [&](const tagSourceRecord& s) {
            return s.nSlotId == m_nChannel && (s.nCardType == kFourChannelCard || s.nCardType == kNineWindowCard);
        });
        if (record != sources->end())
            record->nPictureCount = mode;
    }
}

// ---- Dragging a URL row onto a URL edit ----

bool CIPNetworkCardProp::eventFilter(QObject* watched, QEvent* event)
{
    QTreeWidget* list = ui->id1724;
    if (watched != list->viewport())
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_ptPress = mouse->position().toPoint();
            const QModelIndex index = list->indexAt(m_ptPress);
            // A persistent index follows its row if the list changes between press and move, and
            // turns invalid if the row goes, in which case no drag starts. A press beside the rows
            // clears it.
            m_pressed = index.isValid() ? QPersistentModelIndex(index.siblingAtColumn(0)) : QPersistentModelIndex();
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Moves during a drag are consumed, so the list does not extend its selection under the
        // pointer.
        if (m_bDragging) {
            OnDragMove(mouse->globalPosition().toPoint());
            return true;
        }
        // A drag begins only once the pointer has left the press point by the system's drag
        // distance, measured as horizontal plus vertical travel. With a distance of 10, a move of
        // 6 and 4 starts it and one of 5 and 4 does not, so a plain click still selects.
        if ((mouse->buttons() & Qt::LeftButton) && m_pressed.isValid() &&
            (mouse->position().toPoint() - m_ptPress).manhattanLength() >= QApplication::startDragDistance()) {
            // The row is read before the index is cleared, and the clearing limits one press to
            // one attempt at a drag.
            const int row = m_pressed.row();
            m_pressed = QPersistentModelIndex();
            if (OnBeginDrag(row, list->viewport()->mapToGlobal(m_ptPress)))
                return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Cleared for whichever button is released, so a later move cannot start a drag from an
        // old press.
        m_pressed = QPersistentModelIndex();
        if (mouse->button() == Qt::LeftButton && m_bDragging) {
            OnDrop(mouse->globalPosition().toPoint());
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

bool CIPNetworkCardProp::OnBeginDrag(int row, const QPoint& global)
{
    QTreeWidget* list = ui->id1724;
    QTreeWidgetItem* item = list->topLevelItem(row);
    // A row that no longer exists starts nothing, and a drag already running is not replaced.
    if (!item || m_bDragging)
        return false;
    // The row number is kept, not the item pointer; OnDrop looks the item up again and gets null
    // if the list has become too short.
    m_nDragRow = row;
    const QPixmap picture = DragPicture(list, item);
    m_pDragImage = ShowDragImage(picture, global - kDragOffset);
    // Set before the capture begins, because OnDragMove and OnDrop return at once while it is 0.
    m_bDragging = 1;
    m_capture.Begin(list->viewport(), {[this](const QPoint& at) { OnDragMove(at); },
                                       [this](const QPoint& at) { OnDrop(at); }, [this] { EndDrag(); }});
    return true;
}

QLineEdit* CIPNetworkCardProp::UrlEditAt(const QPoint& global) const
{
    for (int row = 0; row < kRows; ++row) {
        QLineEdit* edit = UrlEdit(row);
        // A four-channel card has hidden edits that still have a geometry; the visibility test
        // keeps them from being found.
        if (edit && edit->isVisible() && edit->rect().contains(edit->mapFromGlobal(global)))
            return edit;
    }
    return nullptr;
}

void CIPNetworkCardProp::OnDragMove(const QPoint& global)
{
    if (!m_bDragging)
        return;
    if (m_pDragImage)
        m_pDragImage->move(global - kDragOffset);
    const Qt::CursorShape shape = UrlEditAt(global) ? Qt::ArrowCursor : Qt::ForbiddenCursor;
    // Override cursors form a stack. The first move pushes one and later moves only change it, so
    // the single restore in EndDrag is enough however long the drag was.
    if (m_bCursorSet) {
        QApplication::changeOverrideCursor(QCursor(shape));
    } else {
        QApplication::setOverrideCursor(QCursor(shape));
        m_bCursorSet = true;
    }
}

void CIPNetworkCardProp::EndDrag()
{
    m_capture.End();
    // EndDrag also runs without a drag, from the destructor, or before any cursor was set.
    // Restoring then would take away an override cursor that some other part of the program had
    // pushed.
    if (m_bCursorSet)
        QApplication::restoreOverrideCursor();
    m_bCursorSet = false;
    m_bDragging = 0;
    m_pDragImage.reset();
}

void CIPNetworkCardProp::OnDrop(const QPoint& global)
{
    // A release can be reported by the event filter and by the capture; whichever comes second
    // finds the drag over and does nothing.
    if (!m_bDragging)
        return;
    // Ending the drag first takes the picture away from the pointer before the edit beneath it is
    // looked for. EndDrag does not touch m_nDragRow, so the row can still be fetched afterwards.
    EndDrag();
    const QTreeWidgetItem* item = ui->id1724->topLevelItem(m_nDragRow);
    // Only an edit the operator sees there takes it, not one another window covers.
    QLineEdit* edit = UrlEditAt(global);
    // Column 1 is the URL, column 0 only the running number. The drop replaces the edit's whole
    // text and sends nothing; the URL is checked and sent with the next ApplyUrls.
    if (edit && item && CDragCapture::ShowsAt(edit, global))
        edit->setText(item->text(1).left(kMaxDroppedChars));
}
