#include "wall/view/ExampleView.h"

#include "app/RunOnThread.h"
#include "app/Threads.h"
#include "ui/CommandRouter.h"
#include "wall/view/WallFrame.h"

#include <QEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>

CExampleView::CExampleView(QWidget* parent, IWallViewContext* context, std::shared_ptr<IWallViewContext> own)
    : QAbstractScrollArea(parent),
      m_ownContext(context ? nullptr : std::move(own)),
      m_context(context ? context : m_ownContext.get()),
      m_wall(m_context),
      m_layout(m_wall, *m_context, *this),
      m_bitmaps(tagWallBitmaps::Create()),
      m_viewCommands(std::make_unique<CCommandRouter>())
{
    setFrameShape(QFrame::NoFrame);
    // The cursor shows what a press would do before the button goes down.
    viewport()->setMouseTracking(true);
    m_fontChannelLabels.setFamily(QStringLiteral("Times New Roman"));
    m_fontChannelLabels.setPixelSize(18);
    KeepThumbOnlyScrolling(horizontalScrollBar(), true);
    KeepThumbOnlyScrolling(verticalScrollBar(), false);
    RegisterScreenCommands();
    // What a remote or alarm operation changed is painted once its outcome is back here.
    connect(this, &CExampleView::remoteOperationDone, this, [this] { InvalidateView(); });
    BindWindowMenuCommands();
    BindMixOutputCommands();
    WatchDragsOverWall();
}

CExampleView::~CExampleView()
{
    // A remote operation waiting for this view gives up rather than reach a view that is gone.
    StopRemoteCalls();
}

void CExampleView::SetDefaultContexts(tagWallViewDefaults defaults)
{
    // A context set in place of the old default stays; one that was the default follows it.
    const auto follow = [](auto*& current, const auto& before, const auto& after) {
        if (!current || current == before.get())
            current = after.get();
    };
    follow(m_paint, m_defaults.paint, defaults.paint);
    follow(m_menus, m_defaults.menus, defaults.menus);
    follow(m_windowMenus, m_defaults.windowMenus, defaults.windowMenus);
    follow(m_commands, m_defaults.commands, defaults.commands);
    follow(m_screenCommands, m_defaults.screenCommands, defaults.screenCommands);
    m_defaults = std::move(defaults);
}

bool CExampleView::ProcessorOpensWindows() const
{
    switch (m_context->ProcessorType()) {
    case 0:
    case 2:
    case 4:
    case 5:
        return true;
    default:
        return false;
    }
}

// ---- Operations of the main frame ----------------------------------------------------------

void CExampleView::OnInitialUpdate()
{
    // The current panel is laid out last, so the scroll state is its own.
    const int current = m_context->CurrentPanel();
    for (int panel = 0; panel < CWallPanels::kPanelCount; ++panel) {
        if (panel != current)
            BuildGroupGeometry(panel, 1);
    }
    BuildGroupGeometry(current, 1);
    CenterGroupInView(current);
    LayoutOutputChannels(0);
    if (m_context->ProcessorType() == 3) {
        CRect bounds;
        GetGridBounds(bounds);
        SetScrollSizes({bounds.right + 100, bounds.bottom + 100});
        ScrollToPosition({0, 0});
    }
    for (int k = 0; k < 5; ++k)
        m_outputChannels.crosspoints[k].nState = 0;
    m_bInitialised = 1;
    // Every pass paints the whole viewport: the erase before it would only flicker.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    ReadMatrixPreview();
    if (m_dlgCameraSceneLoop.Create(this))
        m_dlgCameraSceneLoop.hide();
    if (m_dlgSchemeLoop.Create(this))
        m_dlgSchemeLoop.hide();
}

void CExampleView::SelectPanel(int panel, int force)
{
    if (!ProcessorOpensWindows() || !CWallPanels::IsPanel(panel))
        return;
    if (!force && panel == m_context->CurrentPanel())
        return;
    // The operator's press ends with the panel it works on: the window goes back where the press
    // found it, what the press held for its end is taken now, and its release sends nothing. (The
    // hold owns no object: its count says whether it is held.)
    if (m_pressHold.use_count() > 0) {
        TellPressOvertaken();
        CancelMouseEdit();
        m_bPressEnded = 1;
    }
    m_context->SetCurrentPanel(panel);
    m_wall.nCurPanel = panel;
    // The wall draws its group's record with its own selection.
    m_wall.ChooseWall(panel);
    bNoWindowGrabbed = 0;
    bMouseDown = 0;
    nHitZone = 0;
    RefreshPanel(panel);
}

void CExampleView::SetPanelDefaultZoom(int panel)
{
    if (!CWallPanels::IsPanel(panel))
        return;
    // The mixed-matrix processor has one wall.
    m_context->SetCurrentPanel(m_context->ProcessorType() == 5 ? 0 : panel);
    m_wall.nCurPanel = panel;
    m_layout.fScrollRatioH = 0.5f;
    m_layout.fScrollRatioV = 0.5f;
    InvalidateView();
    const CRect& wall = m_wall.geometry[panel].rcWall;
    SetScrollSizes({wall.Width() + 100, wall.Height() + 100});
}

void CExampleView::RefreshPanel(int panel)
{
    switch (m_context->ProcessorType()) {
    case 0:
    case 2:
    case 4:
    case 5:
        if (CWallPanels::IsPanel(panel)) {
            BuildGroupGeometry(panel, 0);
            CenterGroupInView(panel);
            m_wall.RebuildGrid(panel);
        }
        break;
    case 1:
    case 3:
        LayoutOutputChannels(1);
        break;
    default:
        break;
    }
    InvalidateView();
}

void CExampleView::CenterGroupInView(int panel)
{
    const QSize client = viewport()->size();
    m_layout.CenterGroupInView(panel, {client.width(), client.height()});
}

void CExampleView::BuildGroupGeometry(int panel, int flag)
{
    m_layout.BuildGroupGeometry(panel, flag, LayoutClientRect());
}

void CExampleView::ResetMouseState()
{
    ptAnchor = {};
    ptDragEnd = {};
    bMouseDown = 0;
}

int CExampleView::OnMouseWheel(int delta)
{
    ResetUserAreaCache();
    if (m_layout.OnMouseWheel(delta, LayoutClientRect()) > 0)
        LayoutMatrixPreview();
    return 1;
}

// ---- Scrolling -----------------------------------------------------------------------------

CRect CExampleView::LayoutClientRect() const
{
    // The same rectangle whichever bars the present scroll size shows, so that a layout does not
    // depend on the one before.
    int width = viewport()->width();
    int height = viewport()->height();
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (!verticalScrollBar()->isVisibleTo(this))
        width -= extent;
    if (!horizontalScrollBar()->isVisibleTo(this))
        height -= extent;
    return {0, 0, width, height};
}

void CExampleView::SetScrollSizes(const CSize& total)
{
    m_szTotal = total;
    UpdateScrollRanges();
}

void CExampleView::UpdateScrollRanges()
{
    const QSize client = viewport()->size();
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    h->setPageStep(std::max(1, client.width()));
    h->setRange(0, std::max(0, m_szTotal.cx - client.width()));
    v->setPageStep(std::max(1, client.height()));
    v->setRange(0, std::max(0, m_szTotal.cy - client.height()));
}

void CExampleView::ScrollToPosition(const CPoint& pt)
{
    horizontalScrollBar()->setValue(pt.x);
    verticalScrollBar()->setValue(pt.y);
}

CPoint CExampleView::GetScrollPosition() const
{
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void CExampleView::InvalidateView()
{
    viewport()->update();
    TellShownGroupIfChanged();
}

void CExampleView::TellShownGroupIfChanged()
{
    const int wall = m_context->CurrentPanel();
    if (!CWallPanels::IsPanel(wall))
        return;
    const ScreenGroup shown = m_wall.GroupDrawn(wall);
    const std::array<int, 3> now{wall, shown.Index(), m_wall.Record(shown).nSceneCalled};
    if (now == m_shownTold)
        return;
    m_shownTold = now;
    // Told once the change's own handler has returned: the frame's lists follow it then.
    PostToThreadOf(this, [this] {
        if (IWallFrame* frame = DefaultFrame())
            frame->ShownGroupChanged();
    });
}

void CExampleView::KeepThumbOnlyScrolling(QScrollBar* bar, bool horizontal)
{
    // Arrows, trough, keys and the bar's menu all come as actions; only a move of the thumb while
    // it is held goes through.
    connect(bar, &QAbstractSlider::actionTriggered, this, [bar](int action) {
        if (action != QAbstractSlider::SliderMove || !bar->isSliderDown())
            bar->setSliderPosition(bar->value());
    });
    connect(bar, &QAbstractSlider::sliderMoved, this, [this, horizontal](int pos) { OnThumbTrack(horizontal, pos); });
    // The wheel over a bar zooms like the wheel over the wall.
    bar->installEventFilter(this);
}

void CExampleView::OnThumbTrack(bool horizontal, int pos)
{
    const QSize client = viewport()->size();
    m_layout.OnThumbTrack(horizontal, pos, m_szTotal, {client.width(), client.height()});
}

void CExampleView::resizeEvent(QResizeEvent* event)
{
    // A resize keeps the layout; the next layout takes the new size.
    ResetUserAreaCache();
    UpdateScrollRanges();
    QAbstractScrollArea::resizeEvent(event);
}

void CExampleView::wheelEvent(QWheelEvent* event)
{
    OnMouseWheel(event->angleDelta().y());
    event->accept();
}

void CExampleView::scrollContentsBy(int, int)
{
    InvalidateView();
}

bool CExampleView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && (watched == horizontalScrollBar() || watched == verticalScrollBar())) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}
