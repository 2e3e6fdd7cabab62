#pragma once
// One screen protocol of the protocol table (Controllers\Config\UserCustom.ini): how its screens
// are addressed, which inputs it switches to, its own power-on and power-off bytes, and the names
// the operator sees. Also the reader and the writer of one protocol section, which take their
// INI values through functions so that the table file and INI text in memory go the same road.

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// One input a protocol can switch its screens to.
struct tagScreenInput {
    int nInput = 0;         // input code (kScreenInputKeys)
    int bSwitchable = 0;    // offered for switching in the screen menus
    int bMatrixLinked = 0;  // reaches the screens through a matrix switcher
};

// The power link of one screen group.
struct tagScreenPowerLink {
    bool Valid = false;
    int NetSelect = 0;          // kept and written back unchanged
    int Link_control_send = 0;  // non-zero: commands go out through the processor's serial loop-out
};

constexpr int kScreenNameSlots = 6;  // one per interface language
constexpr int kScreenNameChars = 64;
constexpr int kScreenOwnNameChars = 128;
constexpr int kScreenPowerBytes = 4096;

struct tagScreenProtocol {
    int Select = -1;
    char16_t szName[kScreenNameSlots][kScreenNameChars] = {};
    int InterMerge = 0;
    int AdjustScr = 0;
    int PowerOnOffPerScrID = 0;
    int AddressMode = 1;  // 1 row by row, 2 column by column, 3 and 4 row and column digits
    std::vector<tagScreenInput> vecInputs;  // in the reading order of kScreenInputKeys
    std::uint8_t byPowerOn[kScreenPowerBytes] = {};
    int nPowerOnCount = 0;
    std::uint8_t byPowerOff[kScreenPowerBytes] = {};
    int nPowerOffCount = 0;
    int bEnable = 1;
    char16_t szScreenName[kScreenOwnNameChars] = {};

    // The name in every language slot and as the operator's own name, each cut to its field.
    void SetName(const QString& name);
    QString Name(int slot) const;
    QString ScreenName() const;
};

// The input keys of a protocol section with their input codes, in the order they are read.
struct tagScreenInputKey {
    const char* szKey;
    int nInput;
};
constexpr int kScreenInputKeyCount = 22;
extern const tagScreenInputKey kScreenInputKeys[kScreenInputKeyCount];

// (section, key, default) -> the key's value as the profile functions give it.
using ScreenProfileRead = std::function<QString(const QString& section, const QString& key, const QString& defaultValue)>;
// (section, key, value) -> false when the value could not be stored.
using ScreenProfileWrite = std::function<bool(const QString& section, const QString& key, const QString& value)>;

// Fills the entry's numbers, power bytes and inputs from section [id]; names, the enable flag and
// the operator's name are left as they are. A power key that is not blank-separated hexadecimal
// bytes, or holds more than kScreenPowerBytes of them, gives no bytes; an input value that is
// not two numbers adds no input. Each such value is logged with the protocol and its key.
void ReadScreenProtocolSection(const ScreenProfileRead& read, int id, tagScreenProtocol& entry);

// Writes what the protocol editor changes in section [id]: AdjustScr, AddressMode,
// PowerOnOffPerScrID, InterMerge and one key per input. Nothing else of the section is touched.
bool WriteScreenProtocolSection(const ScreenProfileWrite& write, int id, const tagScreenProtocol& entry);

// The text the large-screen settings show for an input code; empty for a code they do not list.
QString ScreenInputPanelText(int code);
// The matrix kind of an input code, numbered as the screen-matrix link numbers them (1 digital,
// 2 VGA, 3 composite, 4 RGB): each screen keeps one matrix port per kind. 0 for an input whose
// port is not kept.
int ScreenInputMatrixKind(int code);
