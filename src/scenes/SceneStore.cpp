#include "scenes/SceneStore.h"

#include "platform/Paths.h"
#include "platform/Profile.h"

#include <QDir>
#include <QHash>

CSceneStore* CSceneStore::GetInstance()
{
    static CSceneStore* store = new CSceneStore();
    return store;
}

tagScenePoll* CSceneStore::GetPollSettings(tagScenePoll* out, int group) const
{
    if (out && group >= 0 && group < 4) {
        std::lock_guard<std::mutex> guard(m_lock);
        *out = m_polls[group];
    }
    return out;
}

void CSceneStore::SetPollSettings(int group, const tagScenePoll* in)
{
    if (!in || group < 0 || group >= 4)
        return;
    tagScenePoll rec = *in;
    if (rec.interval <= 5)
        rec.interval = 5;
    rec.enabled = rec.vecItems.size() >= 2 ? 1 : 0;
    std::lock_guard<std::mutex> guard(m_lock);
    m_polls[group] = rec;
}

void CSceneStore::SetFolder(const QString& folder)
{
    m_strFolder = folder;
}

QString CSceneStore::GetFolder() const
{
    return m_strFolder;
}

int CSceneStore::LoadAll()
{
    m_mapScenes.clear();

    // One look at the folder instead of one per id; names compare without regard to case, as
    // they did on the file system the scenes were first saved on.
    QHash<QString, QString> files;
    const QString folder = platform::NativePath(m_strFolder);
    const QStringList names = QDir(folder).entryList({QStringLiteral("*.scd")}, QDir::Files);
    for (const QString& name : names) {
        const QString key = name.toLower();
        // Among spellings of one name the smallest is taken, so the choice does not depend on
        // the order the folder lists them in.
        auto it = files.find(key);
        if (it == files.end() || name < *it)
            files.insert(key, name);
    }

    for (int id = 1; id <= kMaxSceneId; ++id) {
        const auto it = files.constFind(QStringLiteral("%1.layouts.scd").arg(id));
        if (it == files.constEnd())
            continue;
        const QString path = folder + QLatin1Char('/') + *it;
        tagSceneRecord rec;
        rec.ControlType = platform::GetPrivateProfileInt(QStringLiteral("Setting"), QStringLiteral("ControlType"), 0, path);
        rec.Hotkey = platform::GetPrivateProfileInt(QStringLiteral("Setting"), QStringLiteral("Hotkey"), 0, path);
        m_mapScenes[id] = rec;
    }

    const QString current = m_strFolder + QStringLiteral("current.txt");
    for (int g = 0; g < 4; ++g)
        m_nCurrentScene[g] =
            platform::GetPrivateProfileInt(QStringLiteral("setting"), QStringLiteral("panel_%1").arg(g + 1), -1, current);
    return 1;
}

int CSceneStore::GetCurrentScene(int group, int* sceneId) const
{
    if (group < 0 || group >= 4 || !sceneId)
        return 0;
    *sceneId = m_nCurrentScene[group];
    return *sceneId > 0 ? 1 : 0;
}

void CSceneStore::SetDeviceVersion(unsigned version, unsigned date)
{
    m_bFirmwareFlag = ((version >> 4) & 0xF) == 1 ? 1 : 0;
    m_nDeviceSceneCount = ((version >> 8) & 0xF) < 4 ? 40 : 23;
    m_nMaxWindowCount = ((version >> 8) & 0xF) < 4 ? 100 : 160;
    if (m_bFirmwareFlag)
        m_nDeviceSceneCount *= 8;
    m_bGroupScenes = date >= 0x130501 ? 1 : 0;
}

void CSceneStore::SetWallOutputParam(int group, int value)
{
    if (group < 0 || group >= 4)
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    m_nWallOutputParam[group] = value;
}

int CSceneStore::GetWallOutputParam(int group) const
{
    if (group < 0 || group >= 4)
        return 0;
    std::lock_guard<std::mutex> guard(m_lock);
    return m_nWallOutputParam[group];
}
