/*
 * Stores a numeric control id on a widget as a dynamic Qt property and searches a widget tree for
 * it. An unset property converts to 0, so searching for 0 finds the first child without an id.
 */
#include "app/ControlId.h"

#include <QVariant>
#include <QWidget>

namespace {

constexpr char kIdProperty[] = "tessalyControlId";

}  // namespace

int GetDlgCtrlID(const QWidget* widget)
{
    return widget ? widget->property(kIdProperty).toInt() : 0;
}

void SetDlgCtrlID(QWidget* widget, int id)
{
    if (widget)
        widget->setProperty(kIdProperty, id);
}

QWidget* GetDescendantWindow(const QWidget* parent, int id)
{
    if (!parent)
        return nullptr;
    // The window's own children first, as a dialog item is found, then their descendants.
    const QList<QWidget*> children = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        if (GetDlgCtrlID(child) == id)
            return child;
    }
    // Each child's subtree is searched completely before the next child's.
    for (QWidget* child : children) {
        if (QWidget* found = GetDescendantWindow(child, id))
            return found;
    }
    return nullptr;
}
