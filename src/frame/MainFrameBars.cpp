// The main frame's bars: where the ribbon, the caption bars and the status bar sit, and the scene
// list the scene buttons reach through the frame.
#include "frame/MainFrame.h"

#include "app/Language.h"
#include "scenes/ScenesBar.h"
#include "ui/RibbonStatusPane.h"

#include <QResizeEvent>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr uint kNoticePaneId = 59393;

// The window's status bar place takes a QStatusBar only: this one is no more than a frame
// around the program's own bar, which fills it.
class CStatusBarHost : public QStatusBar {
public:
    CStatusBarHost(QWidget* parent, QWidget* bar) : QStatusBar(parent), m_pBar(bar)
    {
        setSizeGripEnabled(false);
        bar->setParent(this);
        setFixedHeight(bar->sizeHint().height());
        bar->installEventFilter(this);
        bar->show();
    }
    // The bar is a member of the frame: it is never deleted with its host.
    ~CStatusBarHost() override
    {
        if (m_pBar) {
            m_pBar->removeEventFilter(this);
            m_pBar->setParent(nullptr);
        }
    }

    // As high as the bar needs: its panes' lines whole in their font (the interface language's).
    void FollowBarHeight()
    {
        if (m_pBar && height() != m_pBar->sizeHint().height())
            setFixedHeight(m_pBar->sizeHint().height());
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QStatusBar::resizeEvent(event);
        if (m_pBar)
            m_pBar->setGeometry(rect());
    }
    // A pane's new text or a new font may change the height the bar needs.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_pBar && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::FontChange))
            FollowBarHeight();
        return QStatusBar::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> m_pBar;
};

// The ribbon and the caption bars, top to bottom. They are members of the frame: the area never
// deletes them.
class CTopBarArea : public QWidget {
public:
    explicit CTopBarArea(QWidget* parent) : QWidget(parent), m_pLayout(new QVBoxLayout(this))
    {
        m_pLayout->setContentsMargins(0, 0, 0, 0);
        m_pLayout->setSpacing(0);
    }
    ~CTopBarArea() override
    {
        for (const QPointer<QWidget>& bar : std::as_const(m_bars)) {
            if (bar)
                bar->setParent(nullptr);
        }
    }

    void AddBar(QWidget* bar)
    {
        m_bars.append(bar);
        m_pLayout->addWidget(bar);
        bar->show();
    }

private:
    QVBoxLayout* m_pLayout;
    QList<QPointer<QWidget>> m_bars;
};

}  // namespace

void CMainFrame::DockTopBar(QWidget* bar)
{
    if (!bar)
        return;
    auto* area = static_cast<CTopBarArea*>(m_pTopBars.data());
    if (!area) {
        area = new CTopBarArea(this);
        m_pTopBars = area;
        setMenuWidget(area);
    }
    area->AddBar(bar);
}

bool CMainFrame::CreateRibbonBar()
{
    DockTopBar(&m_wndRibbonBar);
    AttachRibbonBar(&m_wndRibbonBar);
    m_wndRibbonBar.SetOwnerBanner(m_OwnerBanner);
    connect(this, &CMainFrame::ownerBannerLoaded, &m_wndRibbonBar, &CQuorlinMainToolsBar::SetOwnerBanner,
            Qt::UniqueConnection);
    m_wndRibbonBar.LoadLogo();
    m_pCategories[0] = AddSoftwareCategory();
    m_pCategories[1] = AddBasicCategory();
    m_pCategories[2] = AddToolsCategory();
    FillApplicationMenu();
    return true;
}

bool CMainFrame::CreateStatusBar()
{
    if (m_wndStatusBar.parentWidget())
        return true;
    auto* host = new CStatusBarHost(this, &m_wndStatusBar);
    setStatusBar(host);
    m_wndStatusBar.SetCommandRouter(&m_cmdRouter);
    auto* notice = new CRibbonStatusPane(kNoticePaneId, m_strOperatorNotice);
    m_pNoticePane = notice;
    m_wndStatusBar.AddElement(notice, QStringLiteral("Notice"), true);
    host->FollowBarHeight();
    return true;
}

void CMainFrame::TakeOperatorNotice(const tagOperatorNotice& notice, bool bSucceeded)
{
    if (bSucceeded) {
        if (m_operatorNotices.Clear(NoticeDevice(notice.failure, notice.args)))
            ShowOperatorNotices();
        return;
    }
    const quint64 serial = m_operatorNotices.Tell(notice);
    if (serial) {
        QTimer::singleShot(m_nNoticeShownMs, this, [this, serial] {
            if (m_operatorNotices.Expire(serial))
                ShowOperatorNotices();
        });
    }
    ShowOperatorNotices();
}

void CMainFrame::ShowOperatorNotices()
{
    const QString text = m_operatorNotices.Text(GetLanguageIndex());
    if (text == m_strOperatorNotice)
        return;
    m_strOperatorNotice = text;
    if (m_pNoticePane) {
        // The pane shows as much of the line as the bar has room for, ending in an ellipsis
        // when that is not all; its tooltip shows each notice whole, one to a line, wrapped at
        // the pane's width at least, whatever the window's width and the language.
        m_pNoticePane->SetToolTipText(m_operatorNotices.Lines(GetLanguageIndex()).join(u'\n'));
        // A stored file's path gives way before the words that say what became of the edit.
        m_pNoticePane->SetShortenableParts(m_operatorNotices.ShortenableParts());
        m_pNoticePane->SetText(text);
        m_wndStatusBar.RecalcLayout();
        m_wndStatusBar.update();
    }
}

void CMainFrame::ShowDeviceWaitText(const QString& text)
{
    if (!m_pNoticePane)
        return;
    m_pNoticePane->SetText(text.isEmpty() ? m_strOperatorNotice : text);
    m_wndStatusBar.RecalcLayout();
    m_wndStatusBar.update();
}

bool CMainFrame::CreateSceneCaptionBar()
{
    if (!m_wndSceneCaptionBar.Create(this, 32769, -1, true))
        return false;
    m_wndSceneCaptionBar.SetFlatBorder();
    DockTopBar(&m_wndSceneCaptionBar);
    return true;
}

void CMainFrame::SetScenesBar(CScenesBar* scenes)
{
    m_pScenesBar = scenes;
}

CScenesBar* CMainFrame::GetScenesBar() const
{
    return m_pScenesBar;
}
