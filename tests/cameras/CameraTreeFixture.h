/*
 * Builds a local platform and its tree from a list file written to a temporary folder, so a test
 * can change the list and read the file back through ListText while the shared fixture stays as it
 * is. SetUp depends on its order: the file is written before it is loaded, and the context is set
 * before the tree is created and its groups built. Prompts are recorded and answered with
 * bPromptOk until TearDown puts the previous handler back. Rows are found by their item data.
 */
#pragma once
// A camera tree showing a copy of the fixture camera list (tests/cameras/fixtures), with a plain
// context, a PTZ pad and a recorded prompt handler, for the tests of the tree and of the dialogs
// it opens.

#include "app/Prompt.h"
#include "cameras/LocalCameraPlatformTree.h"
#include "cameras/LocalPlatform.h"
#include "cameras/PTZDialog.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace camera_tree_test {

using Tree = CLocalCameraPlatformTree;

const char kListFile[] = "Controllers/camera_scene/local_camera_list.xml";

class CameraTreeFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile fixture(testsupport::Fixture("cameras/fixtures/local_camera_list.xml"));
        ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
        ASSERT_TRUE(folder.Write(kListFile, fixture.readAll()));
        ASSERT_EQ(1, platform.LoadCameraList(folder.File(kListFile)));
        tree.SetContext(&ctx);
        ctx.pPtzPad = &pad;
        ASSERT_TRUE(tree.Create(&host, Tree::kTreeId));
        tree.RebuildGroupTree(1);
        // The handler captures this, so it must not outlive the fixture.
        m_previousPrompt = SetPromptHandler([this](const QString& text, PromptKind) {
            prompts.push_back(text);
            return bPromptOk;
        });
    }
    void TearDown() override { SetPromptHandler(m_previousPrompt); }

    QTreeWidgetItem* Item(quint32 data) const { return tree.FindItemByData(data); }
    // A missing row ends only this helper; the calling test goes on with the failure recorded.
    void Select(quint32 data)
    {
        QTreeWidgetItem* item = Item(data);
        ASSERT_NE(item, nullptr);
        tree.setCurrentItem(item);
    }
    static std::vector<quint32> ChildData(const QTreeWidgetItem* item)
    {
        std::vector<quint32> out;
        for (int i = 0; i < item->childCount(); ++i)
            out.push_back(CTreeOptionsCtrl::GetItemData(item->child(i)));
        return out;
    }
    QByteArray ListText() const { return folder.Read(kListFile); }

    testsupport::TempFolder folder;
    CLocalPlatform platform;
    CLocalCameraTreeContext ctx{platform};
    CPTZDialog pad;
    // Members are destroyed in reverse order, so the tree goes before the host widget it was
    // created on.
    QWidget host;
    Tree tree;
    std::vector<QString> prompts;
    bool bPromptOk = true;

private:
    PromptHandler m_previousPrompt;
};

// The top bit marks a group: kGroup(3) is 0x80000003.
constexpr quint32 kGroup(int id)
{
    return 0x80000000u | static_cast<quint32>(id);
}

}  // namespace camera_tree_test
