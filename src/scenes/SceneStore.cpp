#include "scenes/SceneStore.h"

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
