#pragma once
// The simulated world: the roles of the scenario, where each listens, the faults and the
// control interface.

#include "FaultBoard.h"
#include "Role.h"

#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class ControlServer;
class Listener;
class QThread;

class Simulator : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString scenario;
        QHostAddress address = QHostAddress::LocalHost;
        int port = 0;         // the first role's port; 0 picks a free one
        QMap<QString, int> rolePorts;  // the port of a role named by --port ROLE=PORT
        bool pty = false;     // also a pty line for each role that speaks serial
        int controlPort = 0;
        int cardPort = 0;     // where the roles' devices at addresses of their own listen; 0 picks one
    };

    explicit Simulator(QObject* parent = nullptr);
    ~Simulator() override;

    // Loads the scenario and opens every listener; the lines to print go to *addresses.
    bool Start(const Options& options, QStringList* addresses, QString* error);
    // One control command; the reply always holds "ok".
    QJsonObject Command(const QString& line);

private:
    // Reads a scenario file into its sections, checking that each names a known role.
    static bool ReadScenario(const QString& path, QList<QPair<QString, QJsonObject>>* sections, QString* error);
    Role* FindRole(const QString& name) const;
    // Opens the listeners of one line of a role (the role's only one when line is empty) and adds
    // their addresses; port goes to its first socket. The port still to give (0 once used);
    // on failure *error is set.
    quint16 OpenLines(Role& role, const QString& line, quint16 port, const Options& options, QStringList* addresses,
                      QString* error);
    // Opens the TCP listeners of every role's devices at addresses of their own, all on one port
    // (cardPort, or one picked); on failure *error is set.
    bool OpenSharedPort(int cardPort, QStringList* addresses, QString* error);
    // The same for one role; the port still to give them (after the first: the port it took).
    // On failure *error is set, and *taken when the port was picked and another address of it
    // was held already.
    int OpenAddressLines(Role& role, int port, bool picked, QStringList* addresses, bool* taken, QString* error);
    // Runs work on the listener's thread (at once when that is this one) and waits for it, a
    // bounded time: false (the work not done, nor done later) when that thread did not take it.
    static bool OnListenerThread(Listener* listener, const std::function<void()>& work);
    QJsonObject FaultCommand(const QStringList& words);
    QJsonObject LoadCommand(const QString& path);

    std::vector<std::unique_ptr<Role>> m_roles;
    QList<Listener*> m_listeners;
    QList<QThread*> m_lineThreads;  // of the lines served apart, each with its listener
    std::atomic<int> m_nLinesEnded {0};  // counted by each of those threads as it ends
    FaultBoard m_faults;
    ControlServer* m_control = nullptr;
};
