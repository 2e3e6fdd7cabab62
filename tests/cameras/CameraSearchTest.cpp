// The camera search of the find-camera pad: which cameras each platform gives for a text, and
// how the dialog searches, sorts and hands back the picked camera.
#include "app/DialogResult.h"
#include "cameras/LocalPlatform.h"
#include "cameras/MingSoftPlatform.h"
#include "cameras/NetworkCameraSearch.h"
#include "cameras/RedaduzuFindCameraDlg.h"
#include "cameras/RedaduzuFindCameraList.h"
#include "cameras/WindowRegistry.h"
#include "support/TestSupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The sources struct points at the fixture's own members, so whatever SetUp puts into them is what
// both FindNetworkCameras and the dialog read. SetUp leaves the platform flags alone; the dialog
// tests run with them untouched and get the cameras of the local list.
class camera_search : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(1, local.LoadCameraList(testsupport::Fixture("cameras/fixtures/local_camera_list.xml")));
        sources.pLocal = &local;
        sources.pMingSoft = &mingsoft;
        sources.pMebell = &mebell;
        sources.pDeviceTree = &tree;

        // Upper platform: a sub-group's cameras are numbered before the root's own.
        tagClientDevList hall;
        // Sub-groups are walked first, so with every camera listed Cam2 is 0, Gate 1 and CAM1 2.
        // The count runs over the matches only: a search for "cam" drops Gate and CAM1 becomes 1.
        hall.strName = "Hall";
        hall.cameras.push_back({"cam2@10.0.0.2", "Cam2", "rtsp://10.0.0.2", 1});
        hall.cameras.push_back({"gate@10.0.0.3", "Gate", "rtsp://10.0.0.3", 0});
        tree.children.push_back(hall);
        tree.cameras.push_back({"cam1@10.0.0.1", "CAM1", "rtsp://10.0.0.1", 0});

        // The names differ in the case of their first letter, which shows how case is treated:
        // "DOME" is expected to give dome-west and not Dome-east. Its number is 0, its place among
        // the matches, although it is second in the vector.
        tagPlatformCamera dome;
        dome.strName = "Dome-east";
        tagPlatformCamera fixed;
        fixed.strName = "dome-west";
        mingsoft.Resources.RootGroup.vecCameras = {dome, fixed};

        // The name is searched while the code comes back as the GUID; two unlike strings would
        // show them swapped.
        tgaViewCamera mebellCamera;
        std::strcpy(mebellCamera.szName, "dome north");
        std::strcpy(mebellCamera.szCode, "MB-0001");
        mebell.vecMebellCameras.push_back(mebellCamera);
    }
    static std::vector<QString> Names(const std::vector<tagFoundCamera>& found)
    {
        std::vector<QString> names;
        for (const tagFoundCamera& camera : found)
            names.push_back(camera.strName);
        return names;
    }

    CLocalPlatform local;
    CMingSoftPlatform mingsoft;
    CWindowRegistry mebell;
    tagClientDevList tree;
    tagCameraSearchSources sources;
};

}  // namespace

// The flags pick a single source. The upper platform wins even with enable 1 and kind 2, as in the
// first case; otherwise an enabled outside platform is picked by its kind, and kind 4 gives
// nothing instead of falling back to the local list. With enable 0 the local platform answers.
TEST_F(camera_search, EachPlatformGivesItsOwnCameras)
{
    struct Case {
        const char* what;
        bool bUpper;
        int thirdPartyEnable;
        int thirdPartyKind;
        const char* text;
        std::vector<QString> names;
        std::vector<QString> guids;
        std::vector<int> itemData;
    };
    // The meaning of GUID and number depends on the source: MingSoft gives the name again as GUID,
    // while the local platform gives the URL and the camera id, hence 2, 5 and 12 instead of a
    // running count.
    const Case cases[] = {
        {"upper platform, case ignored", true, 1, 2, "cam", {"Cam2", "CAM1"}, {"cam2@10.0.0.2", "cam1@10.0.0.1"}, {0, 1}},
        {"upper platform, every camera", true, 0, 0, "", {"Cam2", "Gate", "CAM1"}, {"cam2@10.0.0.2", "gate@10.0.0.3", "cam1@10.0.0.1"}, {0, 1, 2}},
        {"MingSoft, case counts", false, 1, 2, "DOME", {"dome-west"}, {"dome-west"}, {0}},
        {"MEbell", false, 1, 3, "dome", {"dome north"}, {"MB-0001"}, {0}},
        {"another outside platform", false, 1, 4, "", {}, {}, {}},
        {"local platform, by id", false, 0, 0, "", {"门口 <1>", "楼道", "大厅 东门"},
         {"rtsp://10.0.0.2/main", "rtsp://10.0.0.5/main", "rtsp://10.0.0.12:554/主码流"}, {2, 5, 12}},
        {"local platform, a piece", false, 0, 0, "东门", {"大厅 东门"}, {"rtsp://10.0.0.12:554/主码流"}, {12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sources.bUpperPlatform = c.bUpper;
        sources.n3PartyPlatformEnable = c.thirdPartyEnable;
        sources.n3PartyPlatformKind = c.thirdPartyKind;
        const std::vector<tagFoundCamera> found = FindNetworkCameras(QString::fromUtf8(c.text), sources);
        EXPECT_EQ(Names(found), c.names);
        std::vector<QString> guids;
        std::vector<int> data;
        for (const tagFoundCamera& camera : found) {
            guids.push_back(camera.strGuid);
            data.push_back(camera.nItemData);
        }
        EXPECT_EQ(guids, c.guids);
        EXPECT_EQ(data, c.itemData);
    }
}

// Each step removes one thing a search could lean on: first a local platform without a loaded
// list, then the upper platform before its tree is set, then a tree without groups or cameras. All
// three must end in an empty result.
TEST_F(camera_search, PlatformsWithNothingGiveAnEmptyList)
{
    CLocalPlatform empty;
    tagClientDevList noTree;
    tagCameraSearchSources none;
    none.pLocal = &empty;
    EXPECT_TRUE(FindNetworkCameras(QString(), none).empty());
    none.bUpperPlatform = true;
    EXPECT_TRUE(FindNetworkCameras(QString(), none).empty());
    none.pDeviceTree = &noTree;
    EXPECT_TRUE(FindNetworkCameras(QStringLiteral("x"), none).empty());
}

TEST_F(camera_search, EnterSearchesFromTheTextAndPicksFromTheList)
{
    CRedaduzuFindCameraDlg dialog(sources, nullptr);
    dialog.show();
    dialog.activateWindow();
    // Keyboard focus is only given inside an active window, so the test waits for activation
    // before it moves the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.SearchEdit()->setFocus();
    QTest::keyClick(dialog.SearchEdit(), Qt::Key_Return);
    CRedaduzuFindCameraList* list = dialog.List();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    // The first column shows the row number, 3, although this camera's id is 12.
    EXPECT_EQ(list->topLevelItem(2)->text(0), QStringLiteral("3"));
    EXPECT_TRUE(dialog.isVisible()) << "Enter in the text searches";

    dialog.SearchEdit()->setText(QStringLiteral("楼"));
    QTest::keyClick(dialog.SearchEdit(), Qt::Key_Return);
    ASSERT_EQ(list->topLevelItemCount(), 1);
    // The same key now means a pick instead of a search, because it goes to the list.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible()) << "no row is selected";
    // Searching leaves no row selected, so the selection is made by hand before Enter can accept
    // the dialog.
    list->topLevelItem(0)->setSelected(true);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_strName, QStringLiteral("楼道"));
    EXPECT_EQ(dialog.m_strGuid, QStringLiteral("rtsp://10.0.0.5/main"));
    EXPECT_EQ(dialog.m_nItemData, 5);
}

TEST_F(camera_search, DoubleClickPicksAndColumnsSortByTheirRules)
{
    CRedaduzuFindCameraDlg dialog(sources, nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.OnSearch();
    CRedaduzuFindCameraList* list = dialog.List();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    // Reads the camera ids from top to bottom, so a sort can be checked whatever the rows show as
    // text.
    auto order = [list] {
        std::vector<int> data;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            data.push_back(CRedaduzuFindCameraList::GetItemData(list->topLevelItem(i)));
        return data;
    };
    // By URL the camera of id 12 ("rtsp://10.0.0.12...") comes before that of id 2.
    list->OnHeaderClicked(CRedaduzuFindCameraList::ColumnGuid);
    EXPECT_EQ(order(), (std::vector<int>{12, 2, 5}));
    // Column 0 sorts by the camera ids, not by the row numbers shown.
    list->OnHeaderClicked(CRedaduzuFindCameraList::ColumnNumber);
    // A new column starts ascending and the ids compare as numbers; as text 12 would come before
    // 2.
    EXPECT_EQ(order(), (std::vector<int>{2, 5, 12}));
    list->OnHeaderClicked(CRedaduzuFindCameraList::ColumnNumber);
    // A second click on the same column turns the order round.
    EXPECT_EQ(order(), (std::vector<int>{12, 5, 2}));
    // Column 7 is none the list compares by, so even different ids count as equal.
    EXPECT_EQ(list->OnCompareItems(5, 12, 7), 0);
    EXPECT_EQ(list->OnCompareItems(5, 5, CRedaduzuFindCameraList::ColumnName), 0);

    // The last sort was descending, so the first row is the camera of id 12 and the dialog must
    // hand back that id, not a row position.
    QTreeWidgetItem* row = list->topLevelItem(0);
    list->setCurrentItem(row);
    emit list->itemDoubleClicked(row, CRedaduzuFindCameraList::ColumnName);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_nItemData, 12);
}
