/*
 * Holds the installation's feature switches in one process-wide object and mirrors them to a
 * section of an ini file. Load fills the members and remembers the path; until then a set changes
 * only the program's copy. Each setter goes through Store, which assigns and then writes, while
 * SetTogether gathers several such writes into one commit and reports how it went. SaveAll is
 * SetTogether over all eight switches.
 */
#include "app/ModuleConfig.h"

#include "app/Log.h"
#include "app/StoreSaveNotice.h"
#include "platform/Profile.h"

#include <utility>

namespace {

const QString kSection = QStringLiteral("Moduls");

}  // namespace

CModuleConfig& CModuleConfig::GetInstance()
{
    // Never freed: consumers may still ask while the program winds down.
    static CModuleConfig* config = new CModuleConfig;
    return *config;
}

void CModuleConfig::Load(const QString& path)
{
    m_strPath = path;
    m_nAlarmLinkedControl = platform::GetPrivateProfileInt(kSection, QStringLiteral("AlarmLinkedControl"), 0, path);
    m_nAudioVideoSync = platform::GetPrivateProfileInt(kSection, QStringLiteral("AudioVideoSync"), 0, path);
    m_nDependMonitor = platform::GetPrivateProfileInt(kSection, QStringLiteral("DependMonitor"), 0, path);
    m_nMatrixControl = platform::GetPrivateProfileInt(kSection, QStringLiteral("MatrixControl"), 0, path);
    m_nScreenControl = platform::GetPrivateProfileInt(kSection, QStringLiteral("ScreenControl"), 0, path);
    m_nSceneControl = platform::GetPrivateProfileInt(kSection, QStringLiteral("SceneControl"), 0, path);
    // With 1 as the default these two count as on until the file says 0, as the members' own
    // initial values do.
    m_nVersionControl = platform::GetPrivateProfileInt(kSection, QStringLiteral("VersionControl"), 1, path);
    m_nAboutControl = platform::GetPrivateProfileInt(kSection, QStringLiteral("AboutControl"), 1, path);
}

void CModuleConfig::Store(int& member, const char* key, int value)
{
    member = value;
    // Before Load there is no file to write to; the value still holds for this run.
    if (m_strPath.isEmpty())
        return;
    // The file knows only on and off: a value of 5 stays 5 in the member but is written as "1",
    // and the next Load reads 1.
    const QString text = value != 0 ? QStringLiteral("1") : QStringLiteral("0");
    if (!platform::WritePrivateProfileString(kSection, QString::fromLatin1(key), text, m_strPath)) {
        const QByteArray where = m_strPath.toUtf8();
        WriteLog(GetLogDir(), 0, "module switch %s not saved to %s", key, where.constData());
    }
}

bool CModuleConfig::SaveAll()
{
    // Every switch as the program holds it, in one write.
    return SetTogether([this] {
        // Each member is passed both as the target and as the value, so the assignment in Store
        // changes nothing and only the write counts. The keys must match those in Load.
        for (const auto& [member, key] : {std::pair(&m_nAlarmLinkedControl, "AlarmLinkedControl"),
                                          std::pair(&m_nAudioVideoSync, "AudioVideoSync"),
                                          std::pair(&m_nDependMonitor, "DependMonitor"),
                                          std::pair(&m_nMatrixControl, "MatrixControl"),
                                          std::pair(&m_nScreenControl, "ScreenControl"),
                                          std::pair(&m_nSceneControl, "SceneControl"),
                                          std::pair(&m_nVersionControl, "VersionControl"),
                                          std::pair(&m_nAboutControl, "AboutControl")})
            Store(*member, key, *member);
    });
}

void CModuleConfig::SetScreenControl(int value) { Store(m_nScreenControl, "ScreenControl", value); }
void CModuleConfig::SetMatrixControl(int value) { Store(m_nMatrixControl, "MatrixControl", value); }
void CModuleConfig::SetDependMonitor(int value) { Store(m_nDependMonitor, "DependMonitor", value); }
void CModuleConfig::SetAlarmLinkedControl(int value) { Store(m_nAlarmLinkedControl, "AlarmLinkedControl", value); }
void CModuleConfig::SetAudioVideoSync(int value) { Store(m_nAudioVideoSync, "AudioVideoSync", value); }
void CModuleConfig::SetSceneControl(int value) { Store(m_nSceneControl, "SceneControl", value); }

bool CModuleConfig::SetTogether(const std::function<void()>& set)
{
    // Before Load there is no file to write to; the values still hold for this run.
    if (m_strPath.isEmpty()) {
        set();
        return true;
    }
    const QString path = m_strPath;
    // While the batch exists the writes Store makes for this path are gathered, and Commit puts
    // them in the file together.
    platform::ProfileBatch batch(path);
    set();
    if (!batch.Commit()) {
        WriteLog(GetLogDir(), 0, "module switches not saved to %s", path.toUtf8().constData());
        // The retry is SaveAll, not `set`, whose captured values may be gone by then. The captured
        // this stays valid because GetInstance never frees the object.
        NotifyStoreNotSaved(path, true, {this, [this] { return SaveAll(); }});
        return false;
    }
    NotifyStoreLoadedOrSaved(path);
    return true;
}
