// The local platform's camera list: every edit of the camera tree rewrites the whole file, and the
// list is read at start-up. 2,000 cameras in 50 groups (10 top groups of 4 subgroups each), with
// every field of a camera filled.
#include "cameras/LocalCameraPlatformTree.h"
#include "cameras/LocalPlatform.h"
#include "support/BenchMain.h"
#include "support/TestSupport.h"

#include <QWidget>

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kGroups = 50;
constexpr int kCameras = 2000;

// Groups are added before cameras because each camera is assigned to a group by number. The tree
// is the same on every call, so the save, load and rebuild figures rest on the same data.
void FillTree(CLocalPlatform& platform)
{
    platform.SetRootName(QStringLiteral("本地监控平台"));
    for (int g = 1; g <= kGroups; ++g) {
        // Groups 1 to 10 get parent 0, the top. The other 40 are shared out four at a time: 11 to
        // 14 go under group 1, 15 to 18 under group 2, and group 50 gives 1 + 39 / 4 = 10.
        const int parent = g <= 10 ? 0 : 1 + (g - 11) / 4;
        platform.AddGroup(parent, g, QStringLiteral("分组 %1").arg(g));
    }
    for (int id = 1; id <= kCameras; ++id) {
        const std::wstring n = std::to_wstring(id);
        tagCameraInfo camera;
        camera.nCameraId = id;
        camera.nPtz = id & 1;
        camera.strName = L"摄像机 " + n;
        // Dividing by 250 keeps both numbers within an address byte and each camera's stream URL
        // different: camera 1234 gets 4 and 234.
        camera.strUrl = L"rtsp://10.1." + std::to_wstring(id / 250) + L"." + std::to_wstring(id % 250) + L":554/main";
        camera.strSubUrl = camera.strUrl + L"/sub";
        camera.strGuid = L"{A1B2C3D4-0000-0000-0000-" + n + L"}";
        camera.strIp = L"10.1.0." + std::to_wstring(id % 250);
        camera.strPort = L"8000";
        camera.strUser = L"admin";
        camera.strPassword = L"pass" + n;
        camera.nChannel = 1;
        camera.nStatus = 1;
        // Cameras are dealt round the groups: 1 goes to group 1, 50 to group 50, 51 to group 1
        // again, which makes 40 in each.
        platform.UpdateCamera(id, camera, 1 + (id - 1) % kGroups);
    }
}

}  // namespace

static void BM_SaveCameraList(benchmark::State& state)
{
    testsupport::TempFolder folder;
    CLocalPlatform platform;
    // SaveCameraList takes no path; it comes from this load, which is made before the file exists
    // and whose result is therefore not checked.
    platform.LoadCameraList(folder.File("local_camera_list.xml"));
    FillTree(platform);
    for (auto _ : state) {
        if (!platform.SaveCameraList())
            state.SkipWithError("the camera list was not saved");
    }
}
BENCHMARK(BM_SaveCameraList)->Unit(benchmark::kMillisecond);

static void BM_LoadCameraList(benchmark::State& state)
{
    testsupport::TempFolder folder;
    CLocalPlatform platform;
    platform.LoadCameraList(folder.File("local_camera_list.xml"));
    FillTree(platform);
    platform.SaveCameraList();
    // The platform already holds all the cameras when the first timed load starts, so every
    // iteration loads over a filled tree.
    for (auto _ : state) {
        if (!platform.LoadCameraList(folder.File("local_camera_list.xml")) || platform.mapCameras.size() != kCameras)
            state.SkipWithError("the camera list was not read");
    }
}
BENCHMARK(BM_LoadCameraList)->Unit(benchmark::kMillisecond);

// The camera page is built from the same tree: at start-up and whenever the frame refreshes the
// platform trees.
static void BM_RebuildGroupTree(benchmark::State& state)
{
    CLocalPlatform platform;
    FillTree(platform);
    CLocalCameraTreeContext ctx(platform);
    QWidget host;
    host.resize(280, 900);
    // Declared after the host and the context, the tree is destroyed before them. A host destroyed
    // first would delete its children, and this one is on the stack.
    CLocalCameraPlatformTree tree;
    tree.SetContext(&ctx);
    tree.Create(&host, CLocalCameraPlatformTree::kTreeId);
    tree.resize(280, 900);
    host.show();
    for (auto _ : state) {
        tree.RebuildGroupTree(1);
        if (tree.topLevelItemCount() != 1)
            state.SkipWithError("the tree was not built");
    }
    // Counted in cameras, so the rate reads as cameras per second; the 50 groups are left out of
    // it.
    state.SetItemsProcessed(state.iterations() * kCameras);
}
BENCHMARK(BM_RebuildGroupTree)->Unit(benchmark::kMillisecond);

// Qt allows widgets only once an application object exists, so the widget runner stands here in
// place of the plain benchmark main.
int main(int argc, char** argv)
{
    return testsupport::RunWidgetBenchmarks(argc, argv);
}
