// The mixed-matrix dialog's source list: the current controller's inputs, named as that
// controller names them, with the cut modes of the inputs that have them.
#include "app/DeviceList.h"
#include "app/Globals.h"
#include "app/SignalSourceStore.h"
#include "frame/MainFrame.h"
#include "frame/sources/FrameSourceTreeContext.h"
#include "sources/SignalSourceMixMatrixTree.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

tagSourceRecord MixListRecord(int channel, int type, int valid)
{
    tagSourceRecord r;
    r.nSlotId = channel;
    r.nCardType = type;
    r.nValid = valid;
    return r;
}

TEST(mix_source_list, TheCurrentControllersInputsUnderItsOwnNames)
{
    testsupport::TempFolder folder;
    testsupport::ScopedAppDir appDir(folder.Path());
    const int savedController = CDeviceList::GetInstance().GetCurrentIndex();
    const int savedType = g_nProcessorType;
    CSignalSourceStore& store = CSignalSourceStore::GetInstance();
    ASSERT_TRUE(folder.Write("Controllers/Config/SpM_Name.xml", "<ROOT></ROOT>"));
    ASSERT_EQ(1, store.LoadSourceNames(folder.File("Controllers/Config/SpM_Name.xml")));
    store.SetSourceName(1, 3, 0, "Hall");
    store.SetSourceName(2, 3, 0, "Lobby");
    CDeviceList::GetInstance().SetCurrentIndex(2);
    {
        CMainFrame frame;
        // A processor type is set: the list asked for gives way to the current controller's.
        g_nProcessorType = 5;
        // Input 4 (type 5, even) is the second half of input 3's pair; input 6 (type 8) has no signal.
        frame.m_vecSources[0] = {MixListRecord(3, 2, 1), MixListRecord(4, 5, 1), MixListRecord(6, 8, 0), MixListRecord(7, 1, 0), MixListRecord(8, 30, 1)};
        CSignalSourceMixMatrixTree tree;
        tree.SetDefaultContext(MakeFrameSourceTreeContext(&frame));
        tree.FillTree(2);

        ASSERT_EQ(2, tree.topLevelItemCount());
        EXPECT_EQ(QStringLiteral("Lobby"), tree.topLevelItem(0)->text(0));
        EXPECT_EQ(3u, CTreeOptionsCtrl::GetItemData(tree.topLevelItem(0)));
        EXPECT_EQ(1, CTreeOptionsCtrl::GetItemImage(tree.topLevelItem(0)));
        EXPECT_EQ(12, CTreeOptionsCtrl::GetItemImage(tree.topLevelItem(1))) << "a type-1 input without signal";
    }
    g_nProcessorType = savedType;
    CDeviceList::GetInstance().SetCurrentIndex(savedController);
}

}  // namespace
