#pragma once
// Loopback ports and pseudo terminals for the channel tests.

#include "link/NetCommucate.h"
#include "support/TestSupport.h"

#include <QByteArray>
#include <QString>

#include <string>

namespace channeltest {

// A port of the given socket type (SOCK_STREAM, SOCK_DGRAM) that nobody holds right now.
int FreePort(int type);
// Listen / OpenUdpServer on a free port, trying again should another program take the port
// first; the port, or -1.
int ListenOnFreePort(CNetCommucate& server, int backlog);
int OpenUdpServerOnFreePort(CNetCommucate& server);

// Number of descriptors this process holds.
int OpenDescriptorCount();

// Up to want bytes from fd, waiting no longer than ms in all.
QByteArray ReadFor(int fd, int want, int ms);
bool WriteAll(int fd, const QByteArray& bytes);

// A pseudo terminal pair whose slave side is the serial port COM n of a temporary program
// folder (comports.ini maps the numbers given to Map to the slave's path). The test talks
// to the port through master().
class PtyPort {
public:
    PtyPort();
    ~PtyPort();
    bool ok() const { return m_master >= 0; }
    int master() const { return m_master; }
    const std::string& slavePath() const { return m_slave; }
    // Maps each COM number to the slave (or to path when given).
    void Map(std::initializer_list<int> coms, const QString& path = QString());
    // Hangs the line up, as an unplugged adapter would.
    void CloseMaster();

private:
    int m_master = -1;
    std::string m_slave;
    QString m_oldAppDir;
    testsupport::TempFolder m_folder;
    QByteArray m_ini;
};

}  // namespace channeltest
