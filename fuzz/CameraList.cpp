// Fuzz target: the local platform's camera list file, fed with any bytes the file may hold. A list
// that is read is saved and read again and gives the same tree (groups, their order, every field
// of every camera); a list that is refused leaves an empty tree and is moved aside whole, never
// overwritten.

#include "FileTargetSetup.h"
#include "app/Log.h"
#include "cameras/LocalPlatform.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "camera list: %s\n", what);
        std::abort();
    }
}

QString g_folder;

QString ListPath()
{
    return g_folder + QStringLiteral("/local_camera_list.xml");
}

std::wstring CameraText(const tagCameraInfo& c)
{
    const wchar_t sep = L'\x1F';
    return std::to_wstring(c.nCameraId) + sep + std::to_wstring(c.nPtz) + sep + c.strName + sep + c.strUrl + sep +
           c.strSubUrl + sep + c.strGuid + sep + std::to_wstring(c.nAcceptMode) + sep + c.strIp + sep + c.strPort +
           sep + c.strUser + sep + c.strPassword + sep + std::to_wstring(c.nChannel) + sep +
           std::to_wstring(c.nStatus);
}

// The tree as one text, groups depth first; without recursion, as deep as it may be.
std::wstring TreeText(const tagCameraGroup& root)
{
    std::wstring out;
    std::vector<std::pair<const tagCameraGroup*, int>> todo = {{&root, 0}};
    while (!todo.empty()) {
        const auto [group, depth] = todo.back();
        todo.pop_back();
        out += std::to_wstring(depth) + L" " + std::to_wstring(group->nGroupId) + L" " + group->strName + L"\n";
        for (const auto& [id, camera] : group->mapCameras)
            out += std::to_wstring(id) + L"=" + CameraText(camera) + L"\n";
        for (auto it = group->vecChildren.rbegin(); it != group->vecChildren.rend(); ++it)
            todo.push_back({&*it, depth + 1});
    }
    return out;
}

void ClearFolder()
{
    QDir folder(g_folder);
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
        folder.remove(name);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_folder = fuzzfiles::MakeScratchFolder("/tmp/fuzz-camera-list-XXXXXX");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ClearFolder();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    {
        QFile file(ListPath());
        Check(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size(), "cannot write the list");
    }

    CLocalPlatform platform;
    if (!platform.LoadCameraList(ListPath())) {
        Check(platform.mapCameras.empty() && platform.RootGroup.mapCameras.empty() &&
                  platform.RootGroup.vecChildren.empty(),
              "a refused list left a tree");
        if (!bytes.isEmpty()) {
            const QStringList aside = QDir(g_folder).entryList({QStringLiteral("*.damaged-*")}, QDir::Files);
            Check(aside.size() == 1 && !QFile::exists(ListPath()), "a refused list was not moved aside");
            QFile kept(g_folder + QLatin1Char('/') + aside.first());
            Check(kept.open(QIODevice::ReadOnly) && kept.readAll() == bytes, "a refused list was not kept whole");
        }
        return 0;
    }
    for (const auto& [id, camera] : platform.mapCameras)
        Check(id == camera.nCameraId, "a camera under another id");
    const std::wstring tree = TreeText(platform.RootGroup);
    Check(platform.SaveCameraList() == 1, "the list was not saved");

    CLocalPlatform again;
    Check(again.LoadCameraList(ListPath()) == 1, "the saved list does not read");
    Check(TreeText(again.RootGroup) == tree, "the saved list reads back another tree");
    return 0;
}
