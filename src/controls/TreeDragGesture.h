#pragma once
// The start of a drag in a tree: where the left button went down, and the item under it once the
// mouse has moved the platform's drag distance with the button held. And its end other than by a
// release: Escape, or the program losing the focus, must not leave the mouse held.

#include <QObject>
#include <QPersistentModelIndex>
#include <QPoint>

#include <functional>

class QMouseEvent;
class QTreeWidget;
class QTreeWidgetItem;

namespace treedrag {

// Notes a left press: the item under it (if any) and the point.
void NotePress(const QTreeWidget& tree, const QMouseEvent* event, QPersistentModelIndex& pressed, QPoint& at);
// The pressed item once the left button has moved the drag distance away from the press, which
// is then forgotten; null before that or without a press on an item.
QTreeWidgetItem* DragStart(const QTreeWidget& tree, const QMouseEvent* event, QPersistentModelIndex& pressed,
                           const QPoint& at);

// While armed, calls its function (once) on Escape pressed anywhere in the program (the key goes
// no further) and when the program stops being the active one; then it disarms itself.
class CancelWatch : public QObject {
    Q_OBJECT
public:
    explicit CancelWatch(QObject* parent = nullptr) : QObject(parent) {}
    ~CancelWatch() override { Disarm(); }
    void Arm(std::function<void()> onCancel);
    void Disarm();
    bool IsArmed() const { return static_cast<bool>(m_onCancel); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_onCancel;
};

}  // namespace treedrag
