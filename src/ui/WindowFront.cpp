#include "ui/WindowFront.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

bool StaysOverTheProgram(const QWidget* w)
{
    switch (w->windowType()) {
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Drawer:
    case Qt::Tool:
    case Qt::Popup:
        return true;
    default:
        return false;
    }
}

// How many windows own this one (a dialog opened from a dialog is owned by it).
int OwnerDepth(const QWidget* w)
{
    int depth = 0;
    for (const QWidget* owner = w->parentWidget(); owner; owner = owner->window()->parentWidget())
        ++depth;
    return depth;
}

}  // namespace

void BringToFrontUnderOwnDialogs(QWidget* window)
{
    if (!window)
        return;
    window = window->window();
    window->raise();
    QWidget* const modal = QApplication::activeModalWidget();
    QWidget* const popup = QApplication::activePopupWidget();
    std::vector<QWidget*> over;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != window && w->isVisible() && StaysOverTheProgram(w))
            over.push_back(w);
    }
    // Owners under what they own; the modal dialog that holds the keyboard over the other
    // dialogs, and the menus over everything.
    const auto rank = [&](const QWidget* w) {
        return std::make_tuple(w->windowType() == Qt::Popup, w == popup, w == modal, OwnerDepth(w));
    };
    std::stable_sort(over.begin(), over.end(), [&](const QWidget* a, const QWidget* b) { return rank(a) < rank(b); });
    for (QWidget* w : over)
        w->raise();
    // A menu keeps the keyboard it grabbed.
    if (popup)
        return;
    if (modal)
        modal->activateWindow();
    else
        window->activateWindow();
}
