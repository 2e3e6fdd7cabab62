#pragma once
// The operator's keyboard shortcuts for scenes and program functions, kept in xcode_config.ini of
// the program folder ([APP], key the id, value "%X:%X" of modifiers and virtual key), and
// registered as system-wide hot keys on the window that handles them (the scene list).
//
// Ids: 1..320 scene shortcuts (the scene's id); 110 help, 111 maximise the program and call the
// scene, 112 restore the state before the scene was applied. Scenes 110..112 would take those
// three, so their shortcuts live under ids of their own, 1110..1112 (SceneKeyId). Modifiers are
// the key-entry control's flags: 1 SHIFT, 2 CONTROL, 4 ALT. User-interface thread only.

#include "platform/HotkeyRegistrar.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <map>

struct tagHotkey {
    int modifiers = 0;
    int vk = 0;
};

class CHotkeyManager {
public:
    static constexpr int kHelp = 110;
    static constexpr int kMaximiseAndCall = 111;
    static constexpr int kRestoreBeforeScene = 112;
    // Every id the scene store can hold has its shortcut.
    static constexpr int kFirstSceneId = 1;
    static constexpr int kLastSceneId = 320;
    // The shortcut of a scene whose id is a program function's is kept at this much above it.
    static constexpr int kMovedSceneKeyOffset = 1000;
    // The key-entry control's modifier flags.
    static constexpr int kShift = 1;
    static constexpr int kControl = 2;
    static constexpr int kAlt = 4;

    static CHotkeyManager& GetInstance();

    // The table id (and file key, and registration id) of a scene's shortcut: the scene's id, or
    // for scenes 110..112 that id plus kMovedSceneKeyOffset.
    static int SceneKeyId(int sceneId);
    // The scene a table id calls; 0 for the program functions' ids.
    static int SceneOfKeyId(int id);

    // The file the shortcuts are read from and saved to.
    void SetIniPath(const QString& path) { m_strIniPath = path; }
    const QString& GetIniPath() const { return m_strIniPath; }

    // The object pressed hot keys are posted to (platform::CHotkeyEvent); null: they go nowhere.
    void SetOwnerWindow(QObject* owner) { m_owner = owner; }
    QObject* GetOwnerWindow() const { return m_owner; }

    // A non-zero vk puts the entry of id in place ({modifiers, vk}); vk 0 removes it.
    void SetHotkey(int id, quint16 vk, quint16 modifiers);
    void PutHotkey(int id, quint16 vk, quint16 modifiers);
    void RemoveHotkey(int id);
    // The entry of id; false when there is none.
    bool GetHotkey(int id, tagHotkey* out) const;

    // Writes the table to the file: every id's key emptied, then each entry, in one rewrite.
    // False when the file could not be written (it is then as it was).
    bool SaveHotkeys();
    // Replaces the table with the file's entries; a missing or unreadable file gives an empty
    // table. A value of 2 characters or fewer, or one that is not two hexadecimal numbers
    // separated by ':', is skipped; a scene's entry is kept only with a key.
    void LoadHotkeys();
    // Unregisters every id this manager registers, on the owner.
    void UnregisterHotkeys();
    // Reads the file, then registers every entry on the owner. A combination another program
    // holds stays unregistered and is named in the conflict text (GetErrorText); other failures
    // go to the daily log.
    void InstallHotkeys();
    // The conflict text of the last InstallHotkeys; empty when every key was registered.
    QString GetErrorText() const { return m_strConflicts; }

    // The name of the virtual key as the conflict text gives it; empty for a code without one.
    static QString GetKeyName(quint8 vk);
    // "SHIFT", "CONTROL", "ALT" joined by '+', in that order.
    static QString GetModifierText(int modifiers);

    // The registrar InstallHotkeys and UnregisterHotkeys use (null: the desktop's). Returns the one
    // set before (null when it was the desktop's).
    static platform::IHotkeyRegistrar* SetRegistrar(platform::IHotkeyRegistrar* registrar);

    std::map<int, tagHotkey> m_mapHotkeys;
    QString m_strConflicts;

private:
    CHotkeyManager() = default;
    static platform::IHotkeyRegistrar& Registrar();

    QString m_strIniPath;
    QPointer<QObject> m_owner;
};
