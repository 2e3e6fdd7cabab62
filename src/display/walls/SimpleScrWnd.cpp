/*
 * Edits which output channel each screen of one group shows. BuildScreens fills the cell list from
 * the channels held after a failed write or, failing those, from the group file; drops and double
 * clicks then change the cells and the drag tree in memory until SaveGroup writes them. File and
 * group must be set before BuildScreens, and FillNames comes after it, since building empties the
 * names. Cells are kept in drawing coordinates, so painting and hit testing both apply the scroll
 * position.
 */
#include "display/walls/SimpleScrWnd.h"

#include "app/FixedText.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/StoreSaveNotice.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "ui/BarFonts.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr int kLineStep = 20;

}  // namespace

// Built on the first call and shared by every editor window, so groups held by one window are
// found by the next.
CScreenGroupsUnsaved& CScreenGroupsUnsaved::GetInstance()
{
    static CScreenGroupsUnsaved unsaved;
    return unsaved;
}

// Hands out a copy, so SaveGroup can put its own group into it while the held groups stay as they
// are until the write has ended.
CScreenGroupsUnsaved::Groups CScreenGroupsUnsaved::Held(const QString& path) const
{
    const auto it = m_files.find(platform::NativePath(path));
    return it == m_files.end() ? Groups() : it->second;
}

void CScreenGroupsUnsaved::Hold(const QString& path, const Groups& groups)
{
    // An empty map removes the entry, which is how WriteGroups releases a file after a good write.
    // Held and Hold must convert the path the same way, or the lookup misses.
    if (groups.empty())
        m_files.erase(platform::NativePath(path));
    else
        m_files[platform::NativePath(path)] = groups;
}

CSimpleScrWnd::CSimpleScrWnd(QWidget* parent) : QAbstractScrollArea(parent) {}

void CSimpleScrWnd::SetDrawingSize(int width, int height)
{
    m_szDraw = QSize(width, height);
    OnInitialUpdate();
}

// The range is what the page leaves uncovered: a drawing 402 wide on a page of 300 scrolls from 0
// to 102. A drawing smaller than the page gets the range 0 to 0.
void CSimpleScrWnd::OnInitialUpdate()
{
    // A drawing that fits the window without scroll bars needs none.
    const QSize room = maximumViewportSize();
    // Measured against the viewport without scroll bars. Measured with them, bars already shown
    // would take the very room whose lack keeps them there.
    const bool fits = m_szDraw.width() <= room.width() && m_szDraw.height() <= room.height();
    const QSize page = fits ? room : viewport()->size();
    horizontalScrollBar()->setRange(0, qMax(0, m_szDraw.width() - page.width()));
    horizontalScrollBar()->setPageStep(page.width());
    horizontalScrollBar()->setSingleStep(kLineStep);
    verticalScrollBar()->setRange(0, qMax(0, m_szDraw.height() - page.height()));
    verticalScrollBar()->setPageStep(page.height());
    verticalScrollBar()->setSingleStep(kLineStep);
}

// The index goes in 0-based, so the first group is "ScreenGroup0", while the log line in SaveGroup
// counts it as 1.
QString CSimpleScrWnd::SectionName(int group)
{
    return QStringLiteral("ScreenGroup%1").arg(group);
}

void CSimpleScrWnd::BuildScreens(int rows, int columns)
{
    display::BuildScreenCells(m_listScreens, rows, columns, CRect{}, false);
    // The copy has to live as long as the loop, because the iterators below point into it.
    const CScreenGroupsUnsaved::Groups groups = CScreenGroupsUnsaved::GetInstance().Held(m_strGroupFile);
    const auto held = groups.find(m_nGroup);
    for (display::tagScreenCell& cell : m_listScreens) {
        const auto kept = held == groups.end() ? std::map<int, int>::const_iterator()
                                               : held->second.find(cell.nScreenId);
        // A held channel wins over the file even when it is 0: a cell emptied before a failed
        // write must not get its old channel back from the file. The first test also keeps the
        // default-made iterator from being compared.
        if (held != groups.end() && kept != held->second.end())
            cell.nChannel = kept->second;
        else
            cell.nChannel = m_strGroupFile.isEmpty()
                                ? 0
                                : platform::GetPrivateProfileInt(SectionName(m_nGroup), QString::number(cell.nScreenId), 0,
                                                                 m_strGroupFile);
        cell.szName[0] = 0;
    }
    viewport()->update();
}

void CSimpleScrWnd::ClearScreens()
{
    m_listScreens.clear();
    viewport()->update();
}

// Without a tree there is no channel list and the names stay as they are. The first entry with the
// cell's channel supplies the name.
void CSimpleScrWnd::FillNames()
{
    if (!m_pDragTree)
        return;
    const int language = GetLanguageIndex();
    for (display::tagScreenCell& cell : m_listScreens) {
        for (const tagLangText& names : m_pDragTree->GetChannelNames()) {
            if (names.nId != cell.nChannel)
                continue;
            QString name;
            names.GetText(name, language);
            SetFixedText(cell.szName, name);
            break;
        }
    }
    viewport()->update();
}

// Takes the groups still held for the file, replaces this window's group with the cells as they
// are now, and writes them all together. With no file set it returns false and holds nothing.
bool CSimpleScrWnd::SaveGroup()
{
    if (m_strGroupFile.isEmpty())
        return false;
    CScreenGroupsUnsaved& unsaved = CScreenGroupsUnsaved::GetInstance();
    CScreenGroupsUnsaved::Groups groups = unsaved.Held(m_strGroupFile);
    std::map<int, int>& mine = groups[m_nGroup];
    // Channels held for this group from an earlier failure are outdated by the grid and must not
    // be mixed with it.
    mine.clear();
    // Cells without a channel are written as well: cells 1 and 2 with channels 5 and 0 give "1"=5
    // and "2"=0, and that 0 replaces an older assignment in the file.
    for (const display::tagScreenCell& cell : m_listScreens)
        mine[cell.nScreenId] = cell.nChannel;
    if (WriteGroups(m_strGroupFile, groups))
        return true;
    WriteLog(GetLogDir(), 0, "SimpScrGroup.ini: screen group %d not written to %s, held for the next write",
             m_nGroup + 1, m_strGroupFile.toUtf8().constData());
    return false;
}

bool CSimpleScrWnd::WriteGroups(const QString& file, const CScreenGroupsUnsaved::Groups& groups)
{
    CScreenGroupsUnsaved& unsaved = CScreenGroupsUnsaved::GetInstance();
    bool written = true;
    {
        // The inner block ends the batch before the outcome is held or announced.
        platform::ProfileBatch batch(file);
        for (const auto& [group, screens] : groups) {
            const QString section = SectionName(group);
            for (const auto& [screen, channel] : screens)
                written &= platform::WritePrivateProfileString(section, QString::number(screen),
                                                               QString::number(channel), file);
        }
        // Commit stands first so that it runs even when a single write has failed; in the other
        // order the && would skip it.
        written = batch.Commit() && written;
    }
    if (written) {
        unsaved.Hold(file, {});
        NotifyStoreLoadedOrSaved(file);
        return true;
    }
    // Replacing the held entry loses nothing, because the groups passed in already include those
    // held before. It must happen before the notice, whose retry reads them from there.
    unsaved.Hold(file, groups);
    // The held walls are the program's, not this window's: they are written again from there.
    NotifyStoreNotSaved(file, true, {nullptr, [file] {
                            return WriteGroups(file, CScreenGroupsUnsaved::GetInstance().Held(file));
                        }});
    return false;
}

int CSimpleScrWnd::GetScreenGroup(int screenId) const
{
    for (const display::tagScreenCell& cell : m_listScreens) {
        if (cell.nScreenId == screenId)
            return cell.nChannel;
    }
    return -1;
}

// Changes the number only. The name and the picture stay as they were until FillNames runs.
void CSimpleScrWnd::SetScreenGroup(int screenId, int channel)
{
    for (display::tagScreenCell& cell : m_listScreens) {
        if (cell.nScreenId == screenId)
            cell.nChannel = channel;
    }
}

// The cells are not rebuilt here. After a change of group call BuildScreens, since SaveGroup
// writes whatever the list holds under the group now set. The tree is not owned and is used as
// late as painting.
void CSimpleScrWnd::SetDragSource(CDragTree* tree, int group)
{
    m_pDragTree = tree;
    m_nGroup = group;
}

// With the view scrolled 100 pixels right, viewport point (30, 10) is drawing point (130, 10), in
// the second column.
CPoint CSimpleScrWnd::ContentPoint(const QPoint& viewportPoint) const
{
    return CPoint{viewportPoint.x() + horizontalScrollBar()->value(), viewportPoint.y() + verticalScrollBar()->value()};
}

display::tagScreenCell* CSimpleScrWnd::CellAt(const QPoint& viewportPoint)
{
    return display::ScreenCellAt(m_listScreens, ContentPoint(viewportPoint));
}

// Without a tree there is no list to check against, so every positive channel passes.
bool CSimpleScrWnd::KnowsChannel(int channel) const
{
    if (channel <= 0)
        return false;
    if (!m_pDragTree)
        return true;
    const std::vector<tagLangText>& names = m_pDragTree->GetChannelNames();
    return std::any_of(names.begin(), names.end(), [channel](const tagLangText& n) { return n.nId == channel; });
}

int CSimpleScrWnd::DropChannel(int channel, const QString& name)
{
    return DropChannelAt(viewport()->mapFromGlobal(QCursor::pos()), channel, name);
}

int CSimpleScrWnd::DropChannelAt(const QPoint& viewportPoint, int channel, const QString& name)
{
    display::tagScreenCell* cell = CellAt(viewportPoint);
    if (!cell || !KnowsChannel(channel))
        return 0;
    // The old channel must go back before the cell is overwritten, as the cell is the only place
    // here that remembers its number and name. The cell pointer stays valid, because returning a
    // channel empties the cell without removing it from the list.
    if (cell->nChannel != 0)
        ReturnChannelAt(viewportPoint);
    SetFixedText(cell->szName, name);
    cell->nChannel = channel;
    viewport()->update();
    return 1;
}

bool CSimpleScrWnd::ReturnChannelAt(const QPoint& viewportPoint)
{
    display::tagScreenCell* cell = CellAt(viewportPoint);
    // Every channel goes back, whatever the length of its name: one kept here would vanish from
    // both the tree and the wall as soon as another channel is dropped on its cell.
    if (!cell || cell->nChannel == 0)
        return false;
    // Number and name are handed over before the lines below clear them. Repainting is left to the
    // caller.
    if (m_pDragTree)
        m_pDragTree->InsertSorted(cell->nChannel, FixedText(cell->szName));
    cell->szName[0] = 0;
    cell->nChannel = 0;
    return true;
}

void CSimpleScrWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().window());
    // From here on everything is drawn in drawing coordinates, the reverse of ContentPoint. The
    // background fill above had to come first, as it covers the viewport itself.
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    painter.fillRect(QRect(QPoint(0, 0), m_szDraw), QColor(150, 150, 150));
    painter.setFont(m_pDragTree ? m_pDragTree->font() : GetBarsRegularFont());
    const QPen outline(QColor(200, 200, 200), 1, Qt::SolidLine);
    const QPen dotted(QColor(20, 20, 20), 1, Qt::DotLine);
    for (const display::tagScreenCell& cell : m_listScreens) {
        const CRect& rc = cell.rcScreen;
        const QRect outer = display::CellOutline(rc, 0);
        painter.setPen(outline);
        painter.setBrush(Qt::NoBrush);
        if (cell.bSelected) {
            painter.drawRect(outer);
            painter.setPen(dotted);
            painter.drawRect(display::CellOutline(rc, 1));
        } else if (cell.bInBlock) {
            painter.setBrush(QColor(128, 128, 128));
            painter.drawRect(outer);
        } else {
            painter.drawRect(outer);
        }
        // The text of a selected cell moves one pixel right and down, which makes it look pressed.
        const int shift = cell.bSelected ? 1 : 0;
        painter.setPen(Qt::black);
        painter.drawText(QRect(rc.left + 2 + shift, rc.top + 2 + shift, rc.Width() - 4, rc.Height() - 4),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, FixedText(cell.szName));
    }
}

void CSimpleScrWnd::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    m_bDragging = true;
    display::PressScreenCells(m_listScreens, ContentPoint(event->position().toPoint()));
    viewport()->update();
}

void CSimpleScrWnd::mouseMoveEvent(QMouseEvent* event)
{
    // The editor reads no block: a drag only clears the marks.
    if (m_bDragging) {
        for (display::tagScreenCell& cell : m_listScreens)
            cell.bInBlock = 0;
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

void CSimpleScrWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    m_bDragging = false;
}

// Qt delivers the second press of a double click here instead of to mousePressEvent, so no drag
// starts.
void CSimpleScrWnd::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        ReturnChannelAt(event->position().toPoint());
        viewport()->update();
        return;
    }
    QAbstractScrollArea::mouseDoubleClickEvent(event);
}

void CSimpleScrWnd::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    OnInitialUpdate();
}

// paintEvent reads the scroll bars itself, so a full repaint replaces any moving of pixels.
void CSimpleScrWnd::scrollContentsBy(int, int)
{
    viewport()->update();
}
