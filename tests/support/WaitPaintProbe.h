#pragma once
// A window for tests of the user-interface thread's waits: while it is asking, each paint asks for
// the next, and it counts the paints made while that thread waited as a device call waits, also
// into a counter that workers read.

#include "platform/DeviceWait.h"

#include <QPainter>
#include <QWidget>

#include <atomic>

namespace testsupport {

class WaitPaintProbe : public QWidget {
public:
    explicit WaitPaintProbe(std::atomic<int>& waitPaints) : m_waitPaints(waitPaints) {}

    void Start()
    {
        m_bAsking = true;
        m_nDuringWait = 0;
        update();
    }
    void Stop() { m_bAsking = false; }
    int PaintsDuringWait() const { return m_nDuringWait; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), (++m_nPaints % 2) ? Qt::white : Qt::darkGray);
        if (platform::DeviceCallWaiting()) {
            ++m_nDuringWait;
            ++m_waitPaints;
        }
        if (m_bAsking)
            update();
    }

private:
    std::atomic<int>& m_waitPaints;
    bool m_bAsking = false;
    int m_nPaints = 0;
    int m_nDuringWait = 0;
};

}  // namespace testsupport
