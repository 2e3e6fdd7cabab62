#include "support/ModalScript.h"

namespace testsupport {

ModalScript::ModalScript()
{
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
    m_timer.start();
}

ModalScript::~ModalScript()
{
    m_timer.stop();
}

void ModalScript::Poll()
{
    QWidget* widget = QApplication::activeModalWidget();
    if (m_steps.empty() || !widget || !widget->isVisible())
        return;
    // The step is taken off first: what it does may open the next window inside this call.
    auto step = std::move(m_steps.front());
    m_steps.pop_front();
    if (step(widget))
        ++m_nDone;
    else
        m_steps.push_front(std::move(step));
}

}  // namespace testsupport
