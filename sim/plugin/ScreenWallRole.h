#pragma once
// The display walls of the screen groups as the device plug-in library reaches them
// (docs/device-plugin-protocol.md): each group listed is a device with its own TCP port and pty
// (lines "1" to "4"), and a group hung on the processor's serial loop-out also hears that. Every
// raw frame a group receives is kept in order; the plug-in's own calls, in their envelope, are
// kept apart. A group declared with its grid keeps the state of each screen: a group declared
// with one of the screen protocols 1, 2, 3, 6, 7, 8 and 9 cuts the frames by that protocol,
// refuses malformed ones and keeps, per screen and command code, the last command and how many
// arrived (docs/screen-frames.md); a Corvane wall (21, 23, 47) also keeps which screens are
// selected, as its commands reach those; the plug-in's power and input calls, in one of the protocols
// the group lists, set the power and the input of every screen.

#include "LoopLink.h"
#include "ProtocolSession.h"
#include "Role.h"

#include <QByteArrayList>

#include <array>
#include <map>
#include <memory>

class ScreenWallRole : public Role {
public:
    ScreenWallRole();
    QString Name() const override { return QStringLiteral("screenWall"); }
    bool Load(const QJsonObject& section, QString* error) override;
    QJsonObject State() const override;
    Session* NewSession(Link* link, FaultBoard& faults, QObject* parent) override;
    Session* NewLineSession(const QString& line, Link* link, FaultBoard& faults, QObject* parent) override;
    QStringList CallNames() const override;
    bool SpeaksSerial() const override { return true; }
    QStringList LineNames() const override;
    void TakeLoopOut(const QByteArray& bytes) override;

private:
    // The last command of one code a screen received, and how many of that code.
    struct ScreenCommand {
        int b = 0;
        int value = 0;
        int count = 0;
    };
    // What one screen shows, and the frames' commands it received.
    struct ScreenState {
        int power = 0;  // 1 on
        int input = 0;  // 0 none chosen yet
        bool selected = false;  // Corvane walls: the next commands reach it
        std::map<int, ScreenCommand> commands;  // command code a -> last
    };
    struct Group {
        bool present = false;
        bool loopOut = false;
        int protocol = 0;  // the protocol its frames are read in; 0: raw frames, not read
        int cols = 0, rows = 0;
        QByteArrayList frames;  // raw, in order of arrival
        QStringList calls;      // the plug-in's own, without their envelope
        QList<int> protocols;        // the screen protocols of the plug-in's calls the group answers to
        QList<ScreenState> screens;  // numbered cols x (row - 1) + col, from 1
        QByteArrayList refused;      // malformed frames, and frames addressing no screen of the grid
        // Display memories: per memory the power and input of the screens saved in it (by index).
        struct Kept {
            int power = 0;
            int input = 0;
        };
        std::map<int, std::map<int, Kept>> scenes;
    };
    // Applies a well-formed frame of the group's protocol to the screens it addresses.
    static void Apply(Group& group, const QByteArray& frame);
    // A Corvane frame selects or releases screens, or commands the selected ones.
    static void ApplyCorvane(Group& group, const QByteArray& frame);
    // Applies a power or input call to every screen; empty when taken, else why not.
    static QString ApplyCall(Group& group, const QByteArray& call);
    // A control or a display memory of a rectangle of the grid; empty when taken, else why not.
    static QString ApplyRangeCall(Group& group, const QList<QByteArray>& words);
    // What one group's lines read.
    class GroupProtocol : public SessionProtocol {
    public:
        GroupProtocol(ScreenWallRole& role, int group) : m_role(role), m_group(group) {}
        Session::CutResult Cut(const QByteArray& bytes) override;
        QByteArray Answer(const SimRequest& request, AnswerMode mode) override;
        qsizetype MaxRequest() const override;

    private:
        ScreenWallRole& m_role;
        int m_group;
    };

    std::array<Group, 4> m_groups;  // groups 1..4
    std::array<std::unique_ptr<GroupProtocol>, 4> m_protocols;
    std::array<std::unique_ptr<LoopLink>, 4> m_loopLinks;
    std::array<std::unique_ptr<Session>, 4> m_loopSessions;
};
