#pragma once
// What a store holds of one record, as the stores' tests read it back after an edit or a restart:
// the name, or "<none>" when the store has no such record.

#include "app/AudioDeviceStore.h"
#include "app/DeviceList.h"
#include "app/SignalSourceStore.h"
#include "app/UserRights.h"
#include "matrix/MatrixManager.h"
#include "matrix/sdi/SDIMatrixScenes.h"

#include <QString>

#include <map>
#include <string>
#include <vector>

namespace storereaders {

inline QString Source(const CSignalSourceStore& store, int channel)
{
    QString name;
    return store.GetSourceName(1, 2, channel, &name) ? name : QStringLiteral("<none>");
}

inline QString Controller(const CSignalSourceStore& store, int id)
{
    std::string name;
    return store.GetControllerName(id, &name) ? QString::fromStdString(name) : QStringLiteral("<none>");
}

inline QString Wall(const CSignalSourceStore& store, int channel)
{
    tagNameSet names;
    return store.GetWallChannelRecord(0, channel, &names) ? names.Text(2) : QStringLiteral("<none>");
}

inline QString Audio(const CAudioDeviceStore& store, int channel)
{
    QString name = QStringLiteral("<none>");
    store.GetInputName(7, channel, &name, 2);
    return name;
}

inline QString Listed(const CDeviceList& list, int id)
{
    std::map<int, tagControllerInfo> devices;
    list.GetDeviceMap(devices);
    return devices.count(id) ? devices[id].strName : QStringLiteral("<none>");
}

inline QString MatrixChannel(const CMatrixManager& manager, int channel)
{
    tagMatrixKindInfo kind;
    if (!manager.GetKindInfo(1, &kind) || !kind.mapChannelNames.count(channel))
        return QStringLiteral("<none>");
    return kind.mapChannelNames.at(channel).Text(2);
}

inline QString Layout(const CMatrixManager& manager, int sceneId)
{
    for (const tagMatrixLayoutName& name : manager.GetLayoutNames(1)) {
        if (name.nSceneId == sceneId)
            return name.strName;
    }
    return QStringLiteral("<none>");
}

// The user named `name`, when it holds screen k of the first group alone.
inline QString User(const CUserRights& rights, const QString& name, int k)
{
    tagUserScreenRights user;
    return rights.FindUser(name.toStdString(), &user) && user.vecScreens[0] == std::vector<int>{k}
               ? QString::fromStdString(user.strName)
               : QStringLiteral("<none>");
}

inline QString Scene(const CSDIMatrixScenes& scenes, int id)
{
    const auto all = scenes.GetScenes();
    const auto it = all.find(id);
    return it == all.end() ? QStringLiteral("<none>") : QString::fromStdString(it->second.strSceneName);
}

}  // namespace storereaders
