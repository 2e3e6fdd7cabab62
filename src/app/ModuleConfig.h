#pragma once
// Feature areas switched on or off per installation (screen control, matrix control, separate
// monitors, alarm linkage, audio-video synchronous switching, scene import and export, the
// version and about buttons). Read once at start-up from Controllers\Config\AppModule.ini,
// section [Moduls]; the ribbon, the navigation bar, the wall and several dialogs ask here whether
// to show or run their part. Callers test for non-zero. User-interface thread only.

#include <QString>

#include <functional>

class CModuleConfig {
public:
    // The process-wide switches, created on the first call.
    static CModuleConfig& GetInstance();

    // Remembers the path and reads every switch. Absent keys (or a missing file) give 0, except
    // VersionControl and AboutControl, which give 1.
    void Load(const QString& path);

    int GetScreenControl() const { return m_nScreenControl; }
    int GetMatrixControl() const { return m_nMatrixControl; }
    int GetDependMonitor() const { return m_nDependMonitor; }
    int GetAlarmLinkedControl() const { return m_nAlarmLinkedControl; }
    int GetAudioVideoSync() const { return m_nAudioVideoSync; }
    int GetSceneControl() const { return m_nSceneControl; }
    int GetVersionControl() const { return m_nVersionControl; }
    int GetAboutControl() const { return m_nAboutControl; }

    // Each stores the value and writes "1" (non-zero) or "0" to the file at once, or with the
    // other writes of a SetTogether.
    void SetScreenControl(int value);
    void SetMatrixControl(int value);
    void SetDependMonitor(int value);
    void SetAlarmLinkedControl(int value);
    void SetAudioVideoSync(int value);
    void SetSceneControl(int value);
    // Runs `set` (some of the setters above) and writes what they set in one write of the file.
    // False when that write failed: the switches then hold in the program, the operator is told,
    // and the next good write takes them (the module dialog's OK sets every switch it offers).
    bool SetTogether(const std::function<void()>& set);
    // Writes every switch as held: what the exit writes again when an edit waits for its write.
    bool SaveAll();

private:
    CModuleConfig() = default;
    void Store(int& member, const char* key, int value);

    int m_nScreenControl = 0;
    int m_nMatrixControl = 0;
    int m_nDependMonitor = 0;
    int m_nAlarmLinkedControl = 0;
    int m_nAudioVideoSync = 0;
    int m_nSceneControl = 0;
    QString m_strPath;
    // As a missing file gives them, so a question asked before Load gets the usual answer.
    int m_nVersionControl = 1;
    int m_nAboutControl = 1;
};
