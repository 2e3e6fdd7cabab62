/*
 * Runs the bridge against a simulator process over real local UDP ports or a serial pty. Start
 * picks the free ports, hands them to the simulator in a JSON scenario and to the bridge in an ini
 * file, and then opens and starts the bridge and, if asked, the peer link. A test then sends
 * keyboard frames through the simulator and checks the state the matrix reports, the bridge's
 * queue or the log. The log folder is global, so the fixture redirects it for the test and puts it
 * back at the end.
 */
#pragma once
// The bridge and the peer link of one station, against tessaly-sim's control keyboard (on
// 127.0.0.2), monitoring matrix and, when asked, a peer station (on 127.0.0.5, listed as peer 7).
#include "app/Log.h"
#include "matrix/keyboard/KeyboardBridge.h"
#include "matrix/keyboard/KeyboardP2PLink.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUdpSocket>

#include <gtest/gtest.h>

namespace keyboardtest {

using testsupport::SimProcess;
using testsupport::TempFolder;
using testsupport::WaitUntil;

// Each value is cut to one byte, so frames can be written in hex without a cast per element.
inline QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int v : values)
        bytes.append(static_cast<char>(v));
    return bytes;
}

// Keyboard 01/05 unless the frame says otherwise.
const QByteArray kLogin = Bytes({0x07, 0x01, 0x05, 0x00, 0x00, 0x00, 0x67, 0x00});
// F 30 with N = 7: monitor 1 * 200 + 5 = 205, number 0 * 100 + 17 = 17.
inline QByteArray ShowFrame(int addr, int function = 30, int monitorLow = 5, int camera = 17)
{
    // The number goes out as hundreds and rest, so 217 would be sent as 2 and 17. The function is
    // the last byte, and the first byte equals the count of bytes after it.
    return Bytes({0x07, addr, 0x05, 0x01, monitorLow, camera / 100, camera % 100, function});
}
// F 1 (motion 2 at speed S1 / 10) of camera 12.
inline QByteArray MoveFrame(int addr)
{
    return Bytes({0x06, addr, 0x05, 12, 30, 0, 1});
}

// A UDP port nobody holds right now.
inline int FreeUdpPort()
{
    // Binding to port 0 lets the system choose. The probe closes on return, which frees the port
    // for its real user.
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

class keyboardBridge : public ::testing::Test {
protected:
    // The old log folder is copied here, before the body redirects the global one.
    keyboardBridge() : m_appDir(m_folder.Path()), m_savedLogDir(*GetLogDir())
    {
        SetLogDir(m_folder.File("Log"));
        m_bridge.SetPeerLink(&m_peers);
    }
    ~keyboardBridge() override
    {
        // Both objects are shut down while both still exist, since they hold pointers to each
        // other. The log folder is put back only afterwards, so anything logged on the way down
        // stays in the temporary folder. The peer link is closed and stopped even if Start never
        // opened it.
        m_bridge.CloseChannels();
        m_peers.Close();
        m_peers.Stop();
        *GetLogDir() = m_savedLogDir;
    }

    struct Setup {
        // Goes to the simulated matrix and into the ini file alike, so both ends use the same
        // protocol.
        int protocol = 1;
        bool keyboard = true;     // a keyboard is connected
        bool keyboardUdp = true;  // else COM7, the simulator's keyboard pty
        bool trans = true;
        // When false, the MatrixIP key is missing from the file, not merely empty.
        bool matrixIp = true;
        QString keyboardIp;       // [UDP] KeyboardIP
        bool station = false;     // a peer station, and this station's peer link with its own file
        bool acceptUnlisted = false;  // [P2PKeyboard] AcceptUnlisted
        QString extra;            // more sections for the file
    };

    // Starts the simulator's keyboard (on 127.0.0.2) and matrix, writes the bridge's file for them
    // and brings the bridge up.
    bool Start(const Setup& s, const QJsonObject& matrixExtra = {})
    {
        m_keyboardPort = FreeUdpPort();
        QJsonObject keyboard;
        if (s.keyboardUdp)
            keyboard.insert(QStringLiteral("udp"),
                            QJsonObject{{QStringLiteral("address"), QStringLiteral("127.0.0.2")},
                                        {QStringLiteral("target"), QStringLiteral("127.0.0.1:%1").arg(m_keyboardPort)}});
        // The fixture's own protocol and udp entries go in after the extras and replace equal
        // keys, so a test can add other settings but not change these two.
        QJsonObject matrix = matrixExtra;
        matrix.insert(QStringLiteral("protocol"), s.protocol);
        matrix.insert(QStringLiteral("udp"), QJsonObject{{QStringLiteral("address"), QStringLiteral("127.0.0.1")}});
        QJsonObject scenario{{QStringLiteral("keyboard"), keyboard}, {QStringLiteral("monitoringMatrix"), matrix}};
        m_linkPort = FreeUdpPort();
        if (s.station)
            scenario.insert(QStringLiteral("peerStation"),
                            QJsonObject{{QStringLiteral("udp"),
                                         QJsonObject{{QStringLiteral("address"), QStringLiteral("127.0.0.5")},
                                                     {QStringLiteral("target"), QStringLiteral("127.0.0.1:%1").arg(m_linkPort)}}}});
        // The scenario has to be on disk before the simulator starts, and the simulator has to run
        // before the ini text is built, because that text asks it for its UDP ports.
        if (!m_folder.Write(QStringLiteral("scenario.json"), QJsonDocument(scenario).toJson()) ||
            !m_sim.Start(m_folder.File(QStringLiteral("scenario.json")), {.pty = !s.keyboardUdp}))
            return false;
        if (!s.keyboardUdp && !m_sim.MapComPort(7, QStringLiteral("keyboard")))
            return false;

        // Each arg call fills the lowest marker still left, so the calls follow the marker numbers
        // and not their places in the text: KeyboardIP stands early but is %7 and is filled last.
        QString ini = QStringLiteral("[TransEnable]\nEnable=%1\nUDP=%2\n[UDP]\nLocalPort=%3\nKeyboardIP=%7\n[COM]\nID=COM7\n"
                                     "Boadrate=9600\n[TransCode]\nEnable=%4\nUDP=1\nTransProtocal=%5\nRemotePort=%6\nLocalPort=0\n")
                          .arg(s.keyboard ? 1 : 0)
                          .arg(s.keyboardUdp ? 1 : 0)
                          .arg(m_keyboardPort)
                          .arg(s.trans ? 1 : 0)
                          .arg(s.protocol)
                          .arg(m_sim.UdpPort(QStringLiteral("monitoringMatrix")))
                          .arg(s.keyboardIp);
        // This key belongs to [TransCode], so it has to be added before another section begins.
        if (s.matrixIp)
            ini += QStringLiteral("MatrixIP=127.0.0.1\n");
        if (s.station)
            ini += QStringLiteral("[P2PKeyboard]\nMatrixLogID=1\nLocalPort=%1\nAcceptUnlisted=%3\n[MATRIX_LIST]\n7=127.0.0.5:%2\n")
                       .arg(m_linkPort)
                       .arg(m_sim.UdpPort(QStringLiteral("peerStation")))
                       .arg(s.acceptUnlisted ? 1 : 0);
        // Text without a section header of its own would land in whichever section was written
        // last.
        ini += s.extra;
        if (!m_folder.Write(QStringLiteral("Controllers/Config/Keyboard.ini"), ini.toUtf8()))
            return false;
        m_bridge.LoadConfig(m_folder.File(QStringLiteral("Controllers/Config/Keyboard.ini")));
        // Kept for the test to check. Start does not fail on it, so a case where channels stay
        // closed can still go on.
        m_opened = m_bridge.OpenChannels();
        m_bridge.Start();
        if (s.station) {
            // The link gets its bridge before it opens, so it is in place when the first peer
            // traffic arrives.
            m_peers.SetBridge(&m_bridge);
            m_peers.LoadConfig(m_folder.File(QStringLiteral("Controllers/Config/Keyboard.ini")));
            if (!m_peers.Open())
                return false;
            m_peers.Start();
        }
        return true;
    }

    // A failed assertion here ends only this helper; the test itself runs on with the failure
    // recorded.
    void Send(const QByteArray& frame) { ASSERT_TRUE(m_sim.KeyboardSend(frame)); }
    QJsonObject Matrix() { return m_sim.RoleState(QStringLiteral("monitoringMatrix")); }
    int CameraOn(int monitor)
    {
        for (const QJsonValue& v : Matrix().value(QStringLiteral("monitors")).toArray())
            if (v[QStringLiteral("monitor")].toInt() == monitor)
                return v[QStringLiteral("camera")].toInt();
        // Tells a monitor that is not listed from one showing camera 0.
        return -1;
    }
    bool Moving(int camera)
    {
        for (const QJsonValue& v : Matrix().value(QStringLiteral("cameras")).toArray())
            if (v[QStringLiteral("camera")].toInt() == camera)
                return v[QStringLiteral("moving")].toBool();
        // A camera the matrix does not list also counts as not moving.
        return false;
    }
    bool LoggedIn() { return Matrix().value(QStringLiteral("loggedIn")).toBool(); }
    // Waits for a record on the bridge's queue and takes it.
    bool WaitQueued(tagPtzCommand* got)
    {
        bool taken = false;
        // PopLast removes the record, so taken remembers the success and keeps a further call of
        // the condition from popping another one.
        return WaitUntil([&] { return taken || (taken = m_bridge.GetQueue().PopLast(got) == 1); });
    }
    QString Log() const { return testsupport::DailyLogs(m_folder.File("Log")); }

    // Declared first because the next member is built from its path. The simulator likewise stands
    // before the link and the bridge, so it is destroyed after them.
    TempFolder m_folder;
    testsupport::ScopedAppDir m_appDir;
    QString m_savedLogDir;
    SimProcess m_sim;
    CKeyboardP2PLink m_peers;
    CKeyboardBridge m_bridge;
    int m_keyboardPort = 0;
    int m_linkPort = 0;
    int m_opened = 0;
};

}  // namespace keyboardtest
