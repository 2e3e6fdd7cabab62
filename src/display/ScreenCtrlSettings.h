#pragma once
// The screen protocols the system knows (one table for all controllers), and for the current
// controller the protocol and power link of each screen group. User-interface thread only.
//
// Files, below the program folder:
//   Controllers\Config\UserCustom.ini           the protocol table: [ScreenFactory] "1".."50" and
//                                               one section per protocol
//   Controllers\<n>\Config\ScreenCtrlParam.ini  the group protocols and power links of controller n
//   Controllers\<n>\Config\UserCustom.ini       [OPT]: which protocols are offered, own names

#include "display/ScreenProtocol.h"

#include <QString>

#include <map>

constexpr int kScreenGroups = 4;
constexpr int kMaxScreenProtocolId = 50;
// Protocol N is named by string id 1282 + N in each language's table.
constexpr uint kScreenProtocolNameBase = 1282;

class CScreenCtrlSettings {
public:
    static CScreenCtrlSettings* GetInstance();

    // Keeps the program folder (the base of every per-controller file) and the table file, puts
    // the four screen groups back in window mode (g_nPanelMode 0) and rebuilds the table. A
    // protocol enters when [ScreenFactory] declares it and the program's own table names it with
    // at least 5 characters.
    void LoadProtocolTable(QString programFolder, QString tableFile);

    // Reads controller n's protocol and power link per screen group; a missing file or key gives
    // protocol 0 and an enabled link (Valid 1, NetSelect 1, Link_control_send 0).
    void LoadScreenCtrlParam(int controller);
    // Writes them back: the four link sections first, then the four group keys. False when the
    // file could not be written (an unreadable file is left as it is): the operator is told that
    // the settings stay in the program for the next good save.
    bool SaveScreenCtrlParam(int controller);

    // Group 0..3; another index gives protocol 0 and a disabled link, and stores nothing.
    tagScreenPowerLink& GetPowerLink(int group);
    int GetGroupProtocol(int group) const;
    void SetGroupProtocol(int group, int id);  // in memory; SaveScreenCtrlParam makes it last

    // The protocol's AddressMode, 0 when the table has no such protocol.
    int GetAddressMode(int id) const;

    // Applies controller n's operator options to the table ([OPT] ENABLE_<id>, and SCREEN_NAME_<id>
    // when it has 2 or more characters) and copies the whole table into out.
    std::map<int, tagScreenProtocol>& LoadScreenOptions(std::map<int, tagScreenProtocol>& out, int controller);
    // Writes ENABLE_<id> of every protocol, and SCREEN_NAME_<id> for those the operator named
    // (own name longer than 2 characters). False when the file could not be written.
    bool SaveScreenOptions(int controller);
    // The protocol choice's OK: the enable flags and own names of `chosen` into the table, written
    // at once. When the file does not take them they are put back, the table as it was, and the
    // operator is told so; false then.
    bool TakeScreenOptions(const std::map<int, tagScreenProtocol>& chosen, int controller);
    // Controller n's options file.
    QString OptionsFile(int controller) const { return ControllerFile(controller, "UserCustom.ini"); }

    // The protocol editor's changes to one section of the table file (see
    // WriteScreenProtocolSection). False when the file could not be written.
    bool SaveProtocolSection(int id, const tagScreenProtocol& entry);

    const std::map<int, tagScreenProtocol>& GetProtocolTable() const { return m_mapProtocols; }
    // The table's own entry, for the settings panel's changes in memory; null when absent.
    tagScreenProtocol* FindProtocol(int id);
    QString GetProgramFolder() const { return m_strProgramFolder; }
    QString GetTableFile() const { return m_strTableFile; }
    // The controller whose file LoadScreenCtrlParam read last.
    int GetController() const { return m_nController; }

private:
    CScreenCtrlSettings() = default;

    QString ControllerFile(int controller, const char* name) const;

    QString m_strTableFile;
    QString m_strProgramFolder;
    std::map<int, tagScreenProtocol> m_mapProtocols;
    int m_nGroupProtocol[kScreenGroups] = {1, 1, 1, 1};
    tagScreenPowerLink m_PowerLink[kScreenGroups];
    tagScreenPowerLink m_NoLink;  // handed out for a group index outside 0..3
    int m_nController = 0;
};
