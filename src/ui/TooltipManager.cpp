/*
 * Maps each tooltip kind to a creator and parameters, and keeps at most one tooltip on screen.
 * ShowToolTip removes the old one, builds and fills a new one, and hands it to a single watcher
 * object, which owns it from then on. The watcher filters the owner widget's events and deletes
 * the tooltip when the owner is left, used, hidden or destroyed.
 */
#include "ui/TooltipManager.h"

#include <QEvent>
#include <QHash>

#include <optional>

namespace {

struct TooltipKind {
    CTooltipManager::Creator creator;
    std::optional<CToolTipParams> params;
};

QHash<unsigned, TooltipKind>& TooltipKinds()
{
    static QHash<unsigned, TooltipKind> kinds;
    return kinds;
}

// Takes the shown tooltip away when its owner is left, clicked or scrolled, or goes.
class TooltipWatch : public QObject {
public:
    void Watch(QWidget* owner, CToolTipCtrl* tip)
    {
        Stop();
        m_owner = owner;
        m_tip = tip;
        if (owner) {
            owner->installEventFilter(this);
            m_ownerGone = connect(owner, &QObject::destroyed, this, [this] { Stop(); });
        }
    }
    void Stop()
    {
        disconnect(m_ownerGone);
        if (m_owner)
            m_owner->removeEventFilter(this);
        m_owner = nullptr;
        // The tooltip may already have been deleted elsewhere; the QPointer is then null and
        // nothing is deleted twice.
        if (m_tip)
            delete m_tip.data();
        m_tip = nullptr;
    }
    CToolTipCtrl* Tip() const { return m_tip; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::Hide:
        // Only the tooltip goes; the event itself still reaches the owner, as the base filter lets
        // it through.
        case QEvent::WindowDeactivate: Stop(); break;
        default: break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> m_owner;
    QPointer<CToolTipCtrl> m_tip;
    QMetaObject::Connection m_ownerGone;
};

TooltipWatch& ShownTooltip()
{
    static TooltipWatch* watch = new TooltipWatch;  // lives as long as the program
    return *watch;
}

}  // namespace

void CTooltipManager::SetTooltipParams(unsigned kindMask, Creator creator, const CToolTipParams* params)
{
    // One entry per bit: a mask of 0x0006 is stored under 0x0002 and 0x0004. The parameters are
    // copied into each entry.
    for (unsigned bit = 1; bit != 0 && bit <= kTooltipAll; bit <<= 1) {
        if (kindMask & bit)
            TooltipKinds().insert(bit, TooltipKind{creator, params ? std::optional(*params) : std::nullopt});
    }
}

void CTooltipManager::Reset()
{
    HideToolTip();
    TooltipKinds().clear();
}

CToolTipCtrl* CTooltipManager::CreateToolTip(unsigned kind)
{
    // A kind of several bits takes the registration of its lowest.
    const unsigned bit = kind & (~kind + 1);
    // A kind of 0x000C looks up 0x0004. Kind 0 gives bit 0, which is never registered, and so the
    // base tooltip.
    const auto found = TooltipKinds().constFind(bit);
    if (found == TooltipKinds().constEnd())
        return new CToolTipCtrl;
    CToolTipCtrl* tip = found->creator ? found->creator() : new CToolTipCtrl;
    // Parameters the creator set itself are replaced here, by the defaults if none were
    // registered.
    tip->SetParams(found->params ? &*found->params : nullptr);
    return tip;
}

CToolTipCtrl* CTooltipManager::ShowToolTip(unsigned kind, QWidget* owner, const QPoint& global, const QString& title,
                                           const QString& description, const QPixmap& icon, int leastWrapWidth)
{
    HideToolTip();
    if (title.isEmpty() && description.isEmpty())
        return nullptr;
    CToolTipCtrl* tip = CreateToolTip(kind);
    tip->SetTitle(title);
    tip->SetDescription(description);
    tip->SetIcon(icon);
    tip->SetLeastWrapWidth(leastWrapWidth);
    // From here the watcher owns the tooltip, so callers must not delete the returned pointer or
    // keep it past the next hide. Without an owner there are no events to watch, and it stays
    // until hidden or replaced.
    ShownTooltip().Watch(owner, tip);
    tip->ShowAt(global);
    return tip;
}

void CTooltipManager::HideToolTip()
{
    ShownTooltip().Stop();
}

CToolTipCtrl* CTooltipManager::GetShownToolTip()
{
    return ShownTooltip().Tip();
}
