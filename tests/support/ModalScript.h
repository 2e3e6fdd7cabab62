#pragma once
// Plays the operator for modal windows a call under test opens with exec(): each step waits for
// the next visible modal window of its type and acts on it (fills fields, clicks), from inside
// that window's own event loop. Steps run in order; the script ends with its scope.
//
//     testsupport::ModalScript script;
//     script.Then<CFirstAdminDialog>([](CFirstAdminDialog* d) { ...; d->OkButton()->click(); });
//     EXPECT_EQ(LoginAtStartup(), IDOK);
//     EXPECT_EQ(script.Done(), 1);

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>

namespace testsupport {

class ModalScript {
public:
    ModalScript();
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    template <class Window>
    ModalScript& Then(std::function<void(Window*)> act)
    {
        m_steps.push_back([act](QWidget* widget) {
            auto* window = qobject_cast<Window*>(widget);
            if (!window)
                return false;
            act(window);
            return true;
        });
        return *this;
    }

    // Steps that have acted so far.
    int Done() const { return m_nDone; }

private:
    void Poll();

    QTimer m_timer;
    std::deque<std::function<bool(QWidget*)>> m_steps;
    int m_nDone = 0;
};

}  // namespace testsupport
