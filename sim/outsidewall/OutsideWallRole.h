#pragma once
// The screens of an outside display-wall controller (docs/simulator.md, `outsideWall`;
// docs/outside-wall-protocol.md): each screen of the scenario listens on a TCP port of its own
// (lines "outsideWall/<screen>") and takes text commands, one per carriage return. It answers each
// line with a short reply line, keeps the input, display memory, mute, power and picture-in-picture
// values and the windows the commands set, and every line and connection it had. Each screen is
// served on a thread of its own, as real screens answer apart from each other; the role's lock
// guards the screens.

#include "Role.h"
#include "Session.h"

#include <QList>
#include <QStringList>

#include <map>
#include <mutex>

class OutsideWallRole : public Role {
public:
    QString Name() const override { return QStringLiteral("outsideWall"); }
    bool Load(const QJsonObject& section, QString* error) override;
    QJsonObject State() const override;
    Session* NewSession(Link* link, FaultBoard& faults, QObject* parent) override;
    Session* NewLineSession(const QString& line, Link* link, FaultBoard& faults, QObject* parent) override;
    QStringList CallNames() const override;
    QStringList LineNames() const override;
    bool ServesLinesApart() const override { return true; }

    // The longest line a screen reads; longer ones are no command.
    static constexpr int kMaxLine = 128;

private:
    struct Window {
        int aspect = 0;
        int input = 0;
        int hStart = 0, vStart = 0;
        int hSize = 0, vSize = 0;
        int enabled = 0;  // 1 after "Oenb N", 0 again after "Oenb N " (disable)
    };
    struct Screen {
        int input = 0;
        int memory = 0;
        int mute = 0;
        int power = 0;
        int pip[2] = {0, 0};
        int syncs = 0;  // SyncUP and UP lines taken
        std::map<int, Window> windows;
        QStringList lines;               // every line received, in order, without its CR
        QStringList refused;             // lines answered with an error
        QList<QStringList> connections;  // the lines of each connection, in order
    };
    // One parsed line: the command word, its numbers, and whether a blank ended it.
    struct Command {
        int tens = 0, units = 0;
        QString word;
        QList<int> numbers;
        bool trailingBlank = false;
    };
    class ScreenSession;

    // Why the line is no command for that screen; empty when it is one.
    static QString Check(int screen, const QString& line, Command* command);
    void Apply(Screen& screen, const Command& command);

    mutable std::mutex m_lock;        // the screens' sessions run on threads of their own
    std::map<int, Screen> m_screens;  // by screen number
};
