// The upper platform's camera tree is read again after every platform sync: 5,000 cameras in 100
// groups, each camera's number looked up by its name. Compared with a bare QTreeWidget filled with
// the same texts in the same shape, in the same run.
#include "app/CameraTreeIndex.h"
#include "cameras/LocalCameraTreeContext.h"
#include "cameras/LocalPlatform.h"
#include "cameras/RedaduzuCameraSourceTree.h"

#include <QTreeWidget>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kUpperTreeGroups = 100;
constexpr int kUpperTreeCamerasPerGroup = 50;

// The index as a platform login leaves it: the tree of groups and its cameras numbered.
void FillUpperCameraIndex()
{
    tagClientDevList root;
    root.strName = "平台";
    for (int g = 0; g < kUpperTreeGroups; ++g) {
        tagClientDevList group;
        group.strName = "Group " + std::to_string(g);
        for (int c = 0; c < kUpperTreeCamerasPerGroup; ++c) {
            const std::string n = std::to_string(g * kUpperTreeCamerasPerGroup + c);
            group.cameras.push_back({"cam-" + n + "@10.1.0.1", "Camera " + n, "rtsp://10.1.0.1/" + n, c & 1});
        }
        root.children.push_back(group);
    }
    CCameraTreeIndex* index = CCameraTreeIndex::GetInstance();
    index->Clear();
    index->SetDeviceTree(root);
    index->m_nLeafCounter = 1;
    index->Build(root);
}

}  // namespace

static void BM_UpperCameraTreeRefresh(benchmark::State& state)
{
    FillUpperCameraIndex();
    CLocalPlatform platform;
    CLocalCameraTreeContext ctx(platform);
    ctx.bUpperPlatform = true;
    QWidget host;
    host.resize(280, 900);
    CRedaduzuCameraSourceTree tree;
    tree.SetContext(&ctx);
    tree.Create(&host, CRedaduzuCameraSourceTree::kTreeId);
    tree.resize(280, 900);
    host.show();
    for (auto _ : state) {
        tree.Refresh();
        if (tree.topLevelItemCount() != 1 || tree.topLevelItem(0)->childCount() != kUpperTreeGroups)
            state.SkipWithError("the tree was not built");
    }
    state.SetItemsProcessed(state.iterations() * kUpperTreeGroups * kUpperTreeCamerasPerGroup);
    CCameraTreeIndex::GetInstance()->Clear();
}
BENCHMARK(BM_UpperCameraTreeRefresh)->Unit(benchmark::kMillisecond);

// The floor: the same items put into a plain tree, with nothing looked up.
static void BM_BareTreeFill(benchmark::State& state)
{
    QWidget host;
    host.resize(280, 900);
    QTreeWidget tree(&host);
    tree.resize(280, 900);
    host.show();
    for (auto _ : state) {
        tree.clear();
        auto* root = new QTreeWidgetItem(&tree, {QStringLiteral("平台")});
        for (int g = 0; g < kUpperTreeGroups; ++g) {
            auto* group = new QTreeWidgetItem(root, {QStringLiteral("Group %1").arg(g)});
            for (int c = 0; c < kUpperTreeCamerasPerGroup; ++c)
                new QTreeWidgetItem(group, {QStringLiteral("Camera %1").arg(g * kUpperTreeCamerasPerGroup + c)});
            group->setExpanded(true);
        }
    }
    state.SetItemsProcessed(state.iterations() * kUpperTreeGroups * kUpperTreeCamerasPerGroup);
}
BENCHMARK(BM_BareTreeFill)->Unit(benchmark::kMillisecond);
