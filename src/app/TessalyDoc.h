#pragma once
// The document: it holds no data of its own and only switches the frame's client area between
// its two views (0 the wall view, 1 the SDI matrix view).

#include <QObject>

class CBCGPTessalyDoc : public QObject {
    Q_OBJECT
public:
    explicit CBCGPTessalyDoc(QObject* parent = nullptr);

    // Makes view index the shown one; the view already shown changes nothing.
    void SwitchView(int index);
    // The view shown: 0, 1, or -1 before the first switch.
    int GetViewIndex() const { return m_nCurView; }

private:
    int m_nCurView = -1;
};
