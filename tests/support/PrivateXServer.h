#pragma once
// A private X display for the tests that grab hot keys: Xvfb on a display it picks itself, started
// as a ChildProcess (so it ends with the test program however that ends, and ThreadSanitizer keeps
// track of the test's locks) and stopped with the object.

#include "support/ChildProcess.h"

#include <QByteArray>

namespace testsupport {

class PrivateXServer {
public:
    ~PrivateXServer() { Stop(); }

    // False when there is no Xvfb, or it named no display in time.
    bool Start();
    // Asks the server to end (so it removes its lock file and socket), then kills it if it lingers.
    void Stop();
    bool IsRunning() { return m_server.IsRunning(); }
    // ":<number>", empty before Start.
    const QByteArray& Display() const { return m_display; }

private:
    ChildProcess m_server;
    QByteArray m_display;
};

}  // namespace testsupport
