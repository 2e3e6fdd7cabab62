#pragma once
// The frame's status bar. A right click anywhere on it, its elements included, does nothing:
// the bar has no menu of its own, and its elements show none either.

#include "ui/RibbonStatusBar.h"

class CMyRibbonStatusBar : public CRibbonStatusBar {
    Q_OBJECT
public:
    explicit CMyRibbonStatusBar(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void WatchTree(QObject* object);
};
