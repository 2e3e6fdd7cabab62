/*
 * Keeps a table from shortcut id to modifiers and virtual key, moves it between memory and an ini
 * section, and registers its entries as system-wide hot keys. InstallHotkeys drives the chain:
 * LoadHotkeys fills m_mapHotkeys from the file, each entry goes to the registrar, and combinations
 * already taken are collected in m_strConflicts. SetHotkey changes only the table, and
 * InstallHotkeys rereads the file, so an edit takes effect only if SaveHotkeys runs before the
 * next InstallHotkeys. Installing releases nothing; UnregisterHotkeys is a separate step for the
 * caller.
 */
#include "app/HotkeyManager.h"

#include "app/Log.h"
#include "platform/Profile.h"

#include <QGuiApplication>
#include <QLoggingCategory>

#include <algorithm>
#include <iterator>
#include <memory>

Q_LOGGING_CATEGORY(lcHotkeys, "tessaly.app.hotkeys", QtWarningMsg)

namespace {

const QString kSection = QStringLiteral("APP");
// The program functions' ids, and the ones no shortcut uses that every save empties.
constexpr int kProgramIds[] = {CHotkeyManager::kHelp, CHotkeyManager::kMaximiseAndCall,
                               CHotkeyManager::kRestoreBeforeScene};
constexpr int kUnusedIds[] = {101, 102, 103, 113, 114, 115, 116};
// The ids the shortcuts of scenes 110..112 are kept under.
constexpr int kMovedSceneKeyIds[] = {CHotkeyManager::kHelp + CHotkeyManager::kMovedSceneKeyOffset,
                                     CHotkeyManager::kMaximiseAndCall + CHotkeyManager::kMovedSceneKeyOffset,
                                     CHotkeyManager::kRestoreBeforeScene + CHotkeyManager::kMovedSceneKeyOffset};

bool IsProgramKeyId(int id)
{
    return std::find(std::begin(kProgramIds), std::end(kProgramIds), id) != std::end(kProgramIds);
}
// A value is read as a buffer of this many characters would take it.
constexpr int kValueBufferChars = 128;

// Not owned: whoever sets it keeps it alive until it is replaced. Null makes Registrar() use the
// desktop's.
platform::IHotkeyRegistrar* g_registrar = nullptr;

// "%X:%X": two hexadecimal numbers of at most 16 bits around one ':'.
bool ParseValue(const QString& value, tagHotkey* out)
{
    // The first ':' splits the value, so a second one lands in the right half and fails the number
    // conversion, as does an empty half. "2:70" gives modifiers 2 and vk 0x70.
    const int colon = value.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return false;
    bool modifiersOk = false;
    bool vkOk = false;
    const uint modifiers = value.left(colon).trimmed().toUInt(&modifiersOk, 16);
    const uint vk = value.mid(colon + 1).trimmed().toUInt(&vkOk, 16);
    // Both numbers are checked before out is touched, so a refused value leaves it as it was.
    if (!modifiersOk || !vkOk || modifiers > 0xFFFF || vk > 0xFFFF)
        return false;
    out->modifiers = static_cast<int>(modifiers);
    out->vk = static_cast<int>(vk);
    return true;
}

// The table's flags and the registrar's are separate sets of bits, hence the translation one by
// one; bits outside the three are dropped. Modifiers 6 become kModControl | kModAlt.
unsigned RegistrationFlags(int modifiers)
{
    unsigned flags = 0;
    if (modifiers & CHotkeyManager::kShift)
        flags |= platform::kModShift;
    if (modifiers & CHotkeyManager::kControl)
        flags |= platform::kModControl;
    if (modifiers & CHotkeyManager::kAlt)
        flags |= platform::kModAlt;
    return flags;
}

struct FixedName {
    quint8 vk;
    const char* name;
};

// Keys whose names cannot be computed from their code; GetKeyName handles digits, letters, keypad
// digits and function keys before it searches here. The texts appear unchanged in the conflict
// text and are read as Latin-1.
const FixedName kFixedNames[] = {
    {0x01, "VK_LBUTTON (01)"},
    {0x02, "VK_RBUTTON (02)"},
    {0x03, "VK_CANCEL (03)"},
    {0x04, "VK_MBUTTON (04)"},
    {0x05, "VK_XBUTTON1 (05)"},
    {0x06, "VK_XBUTTON2 (06)"},
    {0x08, "VK_BACK (08)"},
    {0x09, "VK_TAB (09)"},
    {0x0C, "VK_CLEAR (0C)"},
    {0x0D, "VK_RETURN (0D)"},
    {0x10, "VK_SHIFT (10)"},
    {0x11, "VK_CONTROL (11)"},
    {0x12, "ALT key (12)"},
    {0x13, "PAUSE key (13)"},
    {0x14, "CAPS LOCK key (14)"},
    {0x15, "Input Method Editor (IME) Kana mode (15)"},
    {0x17, "IME Junja mode (17)"},
    {0x18, "IME final mode (18)"},
    {0x19, "IME Hanja mode (19)"},
    {0x1B, "ESC key (1B)"},
    {0x1C, "IME convert (1C)"},
    {0x1D, "IME nonconvert (1D)"},
    {0x1E, "VK_ACCEPT (1E) IME accept"},
    {0x1F, "VK_MODECHANGE (1F) IME mode change request"},
    {0x20, "VK_SPACE (20)"},
    {0x21, "VK_PRIOR (21) PAGE UP key"},
    {0x22, "VK_NEXT (22) PAGE DOWN key"},
    {0x23, "VK_END (23) END key"},
    {0x24, "VK_HOME (24) HOME key "},
    {0x25, "VK_LEFT (25)LEFT ARROW key"},
    {0x26, "VK_UP (26) UP ARROW key"},
    {0x27, "VK_RIGHT (27) RIGHT ARROW key"},
    {0x28, "VK_DOWN (28) DOWN ARROW key"},
    {0x29, "VK_SELECT (29)SELECT key"},
    {0x2A, "VK_PRINT (2A) PRINT key"},
    {0x2B, "VK_EXECUTE (2B)EXECUTE key"},
    {0x2C, "VK_SNAPSHOT (2C)PRINT SCREEN key"},
    {0x2D, "VK_INSERT (2D)INS key"},
    {0x2E, "VK_DELETE (2E) DEL key"},
    {0x2F, "VK_HELP (2F)HELP key"},
    {0x5B, " Left Windows key (Microsoft Natural keyboard)( 5b)"},
    {0x5C, " Right Windows key (Natural keyboard))( 5C)"},
    {0x5D, "Applications key (Natural keyboard)( 5D)"},
    {0x5F, "Computer Sleep key)( 5F)"},
    {0x6A, "VK_MULTIPLY (6A) Multiply key)( 0x6A)"},
    {0x6B, "VK_ADD (6B) Add key)( 0x6B)"},
    {0x6C, "VK_SEPARATOR (6C) Separator key)"},
    {0x6D, "VK_SUBTRACT (6D) Subtract key)"},
    {0x6E, "VK_DECIMAL (6E)Decimal key)"},
    {0x6F, "VK_DIVIDE (6F)Divide key"},
    {0x90, "VK_NUMLOCK (90) NUM LOCK key "},
    {0x91, "VK_SCROLL (91) SCROLL LOCK key "},
    {0xA0, "VK_LSHIFT (A0)Left SHIFT key "},
    {0xA1, "VK_RSHIFT (A1)Right SHIFT key "},
    {0xA2, "VK_LCONTROL (A2)Left CONTROL key"},
    {0xA3, "VK_RCONTROL (A3)Right CONTROL key"},
    {0xA4, "VK_LMENU (A4)Left MENU key"},
    {0xA5, "VK_RMENU (A5) Right MENU key"},
    {0xA6, "VK_BROWSER_BACK (A6)Windows 2000/XP: Browser Back key"},
    {0xA7, "VK_BROWSER_FORWARD (A7)Windows 2000/XP: Browser Forward key"},
    {0xA8, "VK_BROWSER_REFRESH (A8)Windows 2000/XP: Browser Refresh key"},
    {0xA9, "VK_BROWSER_STOP (A9)Windows 2000/XP: Browser Stop key"},
    {0xAA, "VK_BROWSER_SEARCH (AA)Windows 2000/XP: Browser Search key "},
    {0xAB, "VK_BROWSER_FAVORITES (AB) Windows 2000/XP: Browser Favorites key "},
    {0xAC, "VK_BROWSER_HOME (AC)Windows 2000/XP: Browser Start and Home key "},
    {0xAD, "VK_VOLUME_MUTE (AD)Windows 2000/XP: Volume Mute key "},
    {0xAE, "VK_VOLUME_DOWN (AE)Windows 2000/XP: Volume Down key "},
    {0xAF, "VK_VOLUME_UP (AF)Windows 2000/XP: Volume Up key"},
};

}  // namespace

CHotkeyManager& CHotkeyManager::GetInstance()
{
    static CHotkeyManager manager;
    return manager;
}

// Scene 42 keeps id 42, while scene 111 gets 1111 because 111 is a program function. SceneOfKeyId
// is the inverse, and a change to one needs the same change in the other.
int CHotkeyManager::SceneKeyId(int sceneId)
{
    return IsProgramKeyId(sceneId) ? sceneId + kMovedSceneKeyOffset : sceneId;
}

// 111 gives 0, 1111 gives 111 and 42 stays 42. The range is not checked: an id that belongs to
// neither group comes back unchanged.
int CHotkeyManager::SceneOfKeyId(int id)
{
    if (IsProgramKeyId(id))
        return 0;
    return IsProgramKeyId(id - kMovedSceneKeyOffset) ? id - kMovedSceneKeyOffset : id;
}

// Existing registrations are not carried over, so keys held through the old registrar have to be
// unregistered before the switch.
platform::IHotkeyRegistrar* CHotkeyManager::SetRegistrar(platform::IHotkeyRegistrar* registrar)
{
    return std::exchange(g_registrar, registrar);
}

platform::IHotkeyRegistrar& CHotkeyManager::Registrar()
{
    // Tested on each call, ahead of the static below, so a registrar set later still takes
    // precedence and the desktop's is created only when first needed.
    if (g_registrar)
        return *g_registrar;
    // Keys can be grabbed only where the program draws on an X display; elsewhere (Wayland, the
    // offscreen platform) every registration fails, as it says in the log.
    static std::unique_ptr<platform::IHotkeyRegistrar> desktop = [] {
        std::unique_ptr<platform::IHotkeyRegistrar> chosen;
        // The choice is made once and kept for the rest of the run, so the application object must
        // exist by the first call or the platform name is not yet known.
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            auto x11 = std::make_unique<platform::CX11HotkeyRegistrar>();
            if (x11->Open())
                chosen = std::move(x11);
        }
        // Reached on other platforms and also when Open fails, so the pointer dereferenced below
        // is never null.
        if (!chosen)
            chosen = std::make_unique<platform::CUnavailableHotkeyRegistrar>();
        return chosen;
    }();
    return *desktop;
}

// vk alone decides: modifiers without a key remove the entry. PutHotkey, called directly, stores a
// vk of 0 as it is.
void CHotkeyManager::SetHotkey(int id, quint16 vk, quint16 modifiers)
{
    if (vk != 0)
        PutHotkey(id, vk, modifiers);
    else
        RemoveHotkey(id);
}

void CHotkeyManager::PutHotkey(int id, quint16 vk, quint16 modifiers)
{
    // The struct holds modifiers first, the reverse of the parameter order; both fields are int,
    // so a swap would still compile.
    m_mapHotkeys[id] = tagHotkey{modifiers, vk};
}

void CHotkeyManager::RemoveHotkey(int id)
{
    m_mapHotkeys.erase(id);
}

bool CHotkeyManager::GetHotkey(int id, tagHotkey* out) const
{
    const auto it = m_mapHotkeys.find(id);
    if (it == m_mapHotkeys.end())
        return false;
    // A null out serves to ask only whether the entry exists. When there is none, out keeps its
    // former contents.
    if (out)
        *out = it->second;
    return true;
}

bool CHotkeyManager::SaveHotkeys()
{
    // Opened before the first write so that all the writes below belong to it; Commit at the end
    // gives the result.
    platform::ProfileBatch batch(m_strIniPath);
    // Every id a load reads is emptied, so a shortcut taken out of the table does not come back.
    const auto empty = [this](int id) {
        platform::WritePrivateProfileString(kSection, QString::number(id), QStringLiteral(""), m_strIniPath);
    };
    for (int id = kFirstSceneId; id <= kLastSceneId; ++id)
        empty(id);
    for (const int id : kUnusedIds)
        empty(id);
    for (const int id : kProgramIds)
        empty(id);
    for (const int id : kMovedSceneKeyIds)
        empty(id);
    // Has to follow the emptying, which would otherwise wipe the entries just written.
    for (const auto& [id, key] : m_mapHotkeys) {
        // Writes the form ParseValue reads: modifiers 3 with vk 0x4A become "3:4A".
        platform::WritePrivateProfileString(
            kSection, QString::number(id),
            QStringLiteral("%1:%2").arg(key.modifiers, 0, 16).arg(key.vk, 0, 16).toUpper(), m_strIniPath);
    }
    return batch.Commit();
}

void CHotkeyManager::LoadHotkeys()
{
    // Cleared before the file is opened, so edits not yet saved are lost whatever the file holds.
    m_mapHotkeys.clear();
    const platform::ProfileReader file(m_strIniPath);
    const auto read = [&](int id, bool needsKey) {
        const QString value = file.GetString(kSection, QString::number(id), QString(), kValueBufferChars);
        tagHotkey key;
        // An id emptied by SaveHotkeys reads as an empty string and stops here, just like one that
        // was never written. "0:0" has three characters and goes on to the parser.
        if (value.size() <= 2 || !ParseValue(value, &key))
            return;
        // Program functions keep an entry with vk 0, such as "2:0"; for a scene the same value
        // counts as no shortcut.
        if (needsKey && key.vk == 0)
            return;
        m_mapHotkeys[id] = key;
    };
    for (const int id : kProgramIds)
        read(id, false);
    // A scene 110..112 keyed under its own id by a file from before the moved ids is read as the
    // program's key it overwrote.
    for (int id = kFirstSceneId; id <= kLastSceneId; ++id) {
        if (!IsProgramKeyId(id))
            read(id, true);
    }
    for (const int id : kMovedSceneKeyIds)
        read(id, true);
}

// Goes through the id ranges and not the table, because an entry may have been removed since it
// was registered and its key would then stay held. The owner must still be the one used at
// registration.
void CHotkeyManager::UnregisterHotkeys()
{
    platform::IHotkeyRegistrar& registrar = Registrar();
    for (const int id : kProgramIds)
        registrar.UnregisterHotKey(m_owner, id);
    for (int id = kFirstSceneId; id <= kLastSceneId; ++id) {
        if (!IsProgramKeyId(id))
            registrar.UnregisterHotKey(m_owner, id);
    }
    for (const int id : kMovedSceneKeyIds)
        registrar.UnregisterHotKey(m_owner, id);
}

void CHotkeyManager::InstallHotkeys()
{
    LoadHotkeys();
    platform::IHotkeyRegistrar& registrar = Registrar();
    QString conflicts;
    // The map runs in ascending id order, so the conflict lines do too, with the moved shortcuts
    // of scenes 110..112 last.
    for (const auto& [id, key] : m_mapHotkeys) {
        const QString modifierText = GetModifierText(key.modifiers);
        const long result =
            registrar.RegisterHotKey(m_owner, id, RegistrationFlags(key.modifiers), static_cast<unsigned>(key.vk));
        if (result == platform::kHotkeyOk)
            continue;
        // These failures leave the conflict text alone, and the loop goes on so that one bad entry
        // does not block the rest.
        if (result != platform::kErrorHotkeyAlreadyRegistered) {
            WriteLog(GetLogDir(), 0, "快捷键 %d 无法注册 (%ld)", id, result);
            continue;
        }
        const QString keyName = GetKeyName(static_cast<quint8>(key.vk));
        // The shortest modifier text is "ALT", so a size of at most 1 means no modifiers. Each
        // line starts with its own line break; modifiers 2 with vk 0x70 give "CONTROL + VK_F1
        // (70) " after it.
        const QString line = modifierText.size() <= 1 ? QStringLiteral("\r\n%1").arg(keyName)
                                                       : QStringLiteral("\r\n%1 + %2").arg(modifierText, keyName);
        qCDebug(lcHotkeys).noquote() << line;
        conflicts += line;
    }
    // Assigned even when empty, which clears the conflicts of an earlier run.
    m_strConflicts = conflicts;
}

// Each later name looks at the text so far to decide whether it needs a '+': 6 gives
// "CONTROL+ALT", 4 gives "ALT" and 0 an empty text.
QString CHotkeyManager::GetModifierText(int modifiers)
{
    QString text;
    if (modifiers & kShift)
        text = QStringLiteral("SHIFT");
    if (modifiers & kControl)
        text += text.size() > 1 ? QStringLiteral("+CONTROL") : QStringLiteral("CONTROL");
    if (modifiers & kAlt)
        text += text.isEmpty() ? QStringLiteral("ALT") : QStringLiteral("+ALT");
    return text;
}

// Tries the computed ranges first, then the fixed names. 0x35 gives " 5 key (35)", and a code
// found in neither, such as 0x07, gives an empty text.
QString CHotkeyManager::GetKeyName(quint8 vk)
{
    if (vk >= 0x30 && vk <= 0x39)
        return QString::asprintf(" %d key (%0x)", vk - 0x30, vk);
    // The virtual-key codes of letters equal their ASCII capitals, so vk prints directly as the
    // character.
    if (vk >= 0x41 && vk <= 0x5A)
        return QString::asprintf(" %c key(%0x)", vk, vk);
    if (vk >= 0x60 && vk <= 0x69)
        return QString::asprintf("Numeric keypad %d key)( %0X)", vk - 0x60, vk);
    // Subtracts 0x6F because function keys count from 1: 0x70 is F1 and 0x87 is F24.
    if (vk >= 0x70 && vk <= 0x87)
        return QString::asprintf("VK_F%d   (%X) ", vk - 0x6F, vk);
    for (const FixedName& fixed : kFixedNames) {
        if (fixed.vk == vk)
            return QString::fromLatin1(fixed.name);
    }
    return QString();
}
