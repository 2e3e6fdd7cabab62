// Cameras of the local camera tree put on the wall: a click tells the PTZ pad, a double click
// sends the camera to the selected decoder window, a drag drops it on a window or an empty
// screen, against a simulated processor with an IP decoder card of four pictures in slot 3
// (127.0.0.3).
#include "cameras/DecoderCardLink.h"
#include "cameras/LocalCameraPlatformTree.h"
#include "cameras/LocalCameraTreeDrag.h"
#include "cameras/LocalPlatform.h"
#include "cameras/PTZDialog.h"
#include "frame/cameras/ViewCameraWall.h"
#include "support/ProcessorLink.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"
#include "wall/HitTestFixture.h"
#include "wall/commands/WallCommandContext.h"
#include "wall/commands/WindowDevice.h"

#include <QFile>
#include <QJsonArray>
#include <QTest>

#include <gtest/gtest.h>

#include <cwchar>
#include <memory>

namespace {

constexpr int kCard = 3;
constexpr int kCamera = 12;  // a PTZ camera with a sub-stream
const QString kMainUrl = QString::fromUtf8("rtsp://10.0.0.12:554/主码流");
const QString kSubUrl = QStringLiteral("rtsp://10.0.0.12:554/sub");

// A wall view of 4 x 2 screens (walltest::HitTestFixture), the camera tree over the fixture's
// camera list sharing the view's local platform, and the PTZ pad.
class local_camera_tree_wall : public walltest::HitTestFixture {
protected:
    // The base fixture sets up the view first. The camera list is then copied into a temporary
    // folder, so nothing done here can alter the shared file. The contexts are filled before they
    // are handed to the view and the tree.
    void SetUp() override
    {
        HitTestFixture::SetUp();
        QFile fixture(testsupport::Fixture("cameras/fixtures/local_camera_list.xml"));
        ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
        ASSERT_TRUE(folder.Write("list.xml", fixture.readAll()));
        ASSERT_EQ(1, commands.localPlatform.LoadCameraList(folder.File("list.xml")));
        tagIpDecoderCard card;
        std::wcscpy(card.szCardIp, L"127.0.0.3");
        card.nPictureCount = 4;
        commands.localPlatform.SetCard(kCard, card);
        // Two sources are offered: card type 2 in slot 1 and the decoder, card type 14, in slot 3.
        // The drop tests switch a window from the first to the second.
        tagSourceRecord dvi;
        dvi.nSlotId = 1;
        dvi.nCardType = 2;
        tagSourceRecord decoder;
        decoder.nSlotId = kCard;
        decoder.nCardType = 14;
        commands.sources[0] = {dvi, decoder};
        paint.splitCounts[kCard] = 4;
        // The four regions are numbered row by row: i = 3 gives left 960 and top 540, the lower
        // right quarter. This order links a point in a window to a picture number.
        for (int i = 0; i < 4; ++i)
            paint.regions[kCard].push_back({(i % 2) * 960, (i / 2) * 540, 960, 540});
        view.SetPaintContext(&paint);
        view.SetCommandContext(&commands);
        view.resize(1100, 600);
        view.show();
        ctx.pWall = &cameraWall;
        ctx.pPtzPad = &pad;
        tree.SetContext(&ctx);
        ASSERT_TRUE(tree.Create(&host, CLocalCameraPlatformTree::kTreeId));
        tree.RebuildGroupTree(1);
        tree.expandAll();
        // The drag handler is a child object of the tree, which owns it; this pointer is only
        // borrowed.
        drag = tree.findChild<CLocalCameraTreeDrag*>();
        ASSERT_NE(drag, nullptr);
        LogIn(0);
    }
    // The view belongs to the base fixture and outlives the contexts declared here, so its
    // pointers to them are cleared first. The card port is a static setting that would otherwise
    // carry over into other tests.
    void TearDown() override
    {
        view.SetCommandContext(nullptr);
        view.SetPaintContext(nullptr);
        CDecoderCardLink::SetTestPort(0);
        m_link.reset();
    }

    // The simulated processor, its card's port and the processor library linked to it.
    void StartProcessor()
    {
        // The simulator must run before its ports can be asked for. The card's port is set next,
        // then the library is linked, and only then does the wall get a device to send commands
        // to.
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario(QStringLiteral("decoder-cards.json"))));
        CDecoderCardLink::SetTestPort(m_sim.TcpPort(QStringLiteral("processor/card/3")));
        m_link = std::make_unique<testsupport::ProcessorLink>(m_sim.Port());
        ASSERT_TRUE(m_link->Connected());
        commands.pDevice = &m_device;
    }
    // A window opened on the processor and shown in the view on a screen.
    tagWallWindow& OpenWindow(int nPos, int screen, int input, int kind, int selected = 0)
    {
        tagWINCONTEXT c;
        c.nInput = input;
        c.nWindowId = nPos;
        // Screens count from 1 in rows of four. Screen 6 gives column 1 and row 1, so the window
        // runs from 1920, 1080 to 3839, 2159, both edges included.
        const int col = (screen - 1) % 4, row = (screen - 1) / 4;
        c.nLeft = col * 1920;
        c.nTop = row * 1080;
        c.nRight = c.nLeft + 1919;
        c.nBottom = c.nTop + 1079;
        EXPECT_NE(m_device.OpenWindow(c), 0);
        // The view gets its own record of the window. Position and id share the number nPos, which
        // is how a command from the view reaches the right window on the processor.
        tagWallWindow& w = AddWindow(Cell(screen), 0, selected);
        w.nPos = nPos;
        w.nSource = input;
        w.nKind = kind;
        return w;
    }
    void SelectCamera(quint32 data)
    {
        QTreeWidgetItem* item = tree.FindItemByData(data);
        ASSERT_NE(item, nullptr);
        // The item is made current and also selected, as Qt treats these as two states.
        tree.setCurrentItem(item);
        item->setSelected(true);
    }
    // The camera item dragged and released at a view point.
    void DragTo(const CPoint& pt)
    {
        SelectCamera(kCamera);
        ASSERT_TRUE(drag->OnBeginDrag(tree.FindItemByData(kCamera)));
        // The release point is passed in global coordinates, since the drag starts in the tree and
        // ends over another widget.
        drag->OnLButtonUp(view.viewport()->mapToGlobal(QPoint(pt.x, pt.y)));
        EXPECT_FALSE(drag->IsDragging());
    }
    QStringList CardCommands()
    {
        // The commands are read back from the simulator, so the tests judge what reached the card
        // and not what the program meant to send.
        QStringList out;
        for (const QJsonValue& v : m_sim.Control(QStringLiteral("cardcommands %1").arg(kCard))
                                       .value(QStringLiteral("commands"))
                                       .toArray())
            out << v.toString();
        return out;
    }
    QString CardUrl(int picture) { return m_sim.Url(kCard, picture).value(QStringLiteral("url")).toString(); }
    std::vector<tagWallWindow>& Windows() { return view.m_wall.windows[0]; }

    testsupport::TempFolder folder;
    CWallPaintContext paint;
    CWallCommandContext commands;
    // The context refers to the platform inside commands, so commands must stay declared before
    // it.
    CLocalCameraTreeContext ctx{commands.localPlatform};
    CViewCameraWall cameraWall{&view};
    CPTZDialog pad;
    QWidget host;
    CLocalCameraPlatformTree tree;
    CLocalCameraTreeDrag* drag = nullptr;
    testsupport::SimProcess m_sim;
    std::unique_ptr<testsupport::ProcessorLink> m_link;
    CProcessorWindowDevice m_device;
};

constexpr quint32 kGroup(int id)
{
    // The top bit marks a group, so group 7 and a camera with id 7 cannot be confused.
    return 0x80000000u | static_cast<quint32>(id);
}

}  // namespace

TEST_F(local_camera_tree_wall, ClickEnablesThePadForAPtzCameraOnProcessorsThatSteer)
{
    host.resize(300, 600);
    tree.resize(300, 600);
    host.show();
    struct Case {
        quint32 data;
        bool bPtz;
    };
    const Case items[] = {{12, true}, {5, false}, {kGroup(3), false}};
    // Processor type 0 does not steer, so a click must leave the pad as it was; with types 2, 4
    // and 5 the pad follows the item.
    for (int type : {0, 2, 4, 5}) {
        for (const Case& item : items) {
            ctx.nProcessorType = type;
            // The pad starts the other way, so that a click leaving it alone shows.
            pad.EnablePtz(item.bPtz ? 0 : 1);
            QTreeWidgetItem* target = tree.FindItemByData(item.data);
            QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(target).center());
            EXPECT_EQ(tree.currentItem(), target);
            EXPECT_EQ(tree.DropHighlight(), target);
            // The pad was set to the opposite of the item's value, so for type 0 the untouched
            // state is exactly that opposite.
            const bool expected = type == 0 ? !item.bPtz : item.bPtz;
            EXPECT_EQ(pad.Buttons()[0]->IsActive() != 0, expected) << "type " << type << " item " << std::hex << item.data;
        }
    }
    // The root has no parent: the pad is left alone.
    ctx.nProcessorType = 2;
    // The pad is enabled first because a click that wrongly treated the root as a fixed camera
    // would disable it.
    pad.EnablePtz(1);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(tree.topLevelItem(0)).center());
    EXPECT_TRUE(pad.Buttons()[0]->IsActive());
}

TEST_F(local_camera_tree_wall, ADoubleClickSendsTheSubStreamToThePictureOfTheSelectedDecoderWindow)
{
    StartProcessor();
    SelectCamera(kCamera);
    drag->OnLButtonDblClk();
    EXPECT_TRUE(CardCommands().isEmpty()) << "no decoder window selected";

    tagWallWindow& w = OpenWindow(7, 2, kCard, 14, 1);
    // The cut is left, width, top, height. Starting at 960, 0 it covers the upper right quarter,
    // which is picture 1, and that is where the double click must send the camera.
    const int second[4] = {960, 960, 0, 540};
    std::copy(std::begin(second), std::end(second), std::begin(w.rcSourceCut));
    SelectCamera(kGroup(7));
    drag->OnLButtonDblClk();
    EXPECT_TRUE(CardCommands().isEmpty()) << "a group";

    SelectCamera(kCamera);
    drag->OnLButtonDblClk();
    // The sub-stream's URL is sent even though the camera has a main stream too.
    EXPECT_EQ(CardUrl(1), kSubUrl);
    tagCameraInfo shown;
    // After a successful send the platform remembers which camera the picture shows.
    ASSERT_TRUE(commands.localPlatform.GetChannelCamera(kCard, 1, shown));
    EXPECT_EQ(shown.nCameraId, kCamera);
}

TEST_F(local_camera_tree_wall, ADropOnADecoderWindowPutsTheCameraOnThePictureUnderThePoint)
{
    StartProcessor();
    OpenWindow(7, 2, kCard, 14);
    const CRect rc = Cell(2);
    // Twenty pixels in from the corner lies in column 1, row 1 of the window, so the picture is 1
    // * 2 + 1 = 3.
    DragTo({rc.right - 20, rc.bottom - 20});  // the bottom-right quarter
    EXPECT_EQ(CardUrl(3), kSubUrl);
    EXPECT_EQ(Windows()[0].nCellCamera[3], kCamera);
    // The window already shows the decoder card, so its kind and source stay the same and only the
    // picture's camera changes.
    EXPECT_EQ(Windows()[0].nKind, 14);
    EXPECT_EQ(Windows()[0].nSource, kCard);
    tagCameraInfo shown;
    ASSERT_TRUE(commands.localPlatform.GetChannelCamera(kCard, 3, shown));
    EXPECT_EQ(shown.nCameraId, kCamera);
}

TEST_F(local_camera_tree_wall, ADropOnAnotherWindowSwitchesItToTheCardShowingTheCamera)
{
    StartProcessor();
    OpenWindow(5, 1, 1, 2);
    DragTo(Centre(1));
    // A window on another card can be switched only to a picture that already shows the camera.
    // Without one the drop does nothing.
    EXPECT_EQ(m_sim.Window(5).value(QStringLiteral("card")).toInt(), 1) << "no card shows the camera yet";
    EXPECT_EQ(Windows()[0].nKind, 2);

    // This only records the camera for picture 2 in the platform, which is enough for the next
    // drop to find the card.
    commands.localPlatform.SetChannelCamera(kCard, 2, kCamera);
    DragTo(Centre(1));
    EXPECT_EQ(m_sim.Window(5).value(QStringLiteral("card")).toInt(), kCard);
    EXPECT_EQ(Windows()[0].nKind, 14);
    EXPECT_EQ(Windows()[0].nSource, kCard);

    // A refused change leaves the view's window as it was.
    Windows()[0].nSource = 1;
    // The view's window is put back by hand to source 1 and kind 2, so that a change made despite
    // the refusal would be visible.
    Windows()[0].nKind = 2;
    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_ChangeWindowSignalSource")));
    DragTo(Centre(1));
    EXPECT_EQ(Windows()[0].nKind, 2);
    EXPECT_EQ(Windows()[0].nSource, 1);
}

TEST_F(local_camera_tree_wall, ADropOnAnEmptyScreenOpensADecoderWindowForTheCamera)
{
    StartProcessor();
    DragTo(Centre(6));
    ASSERT_EQ(Windows().size(), 1u);
    EXPECT_EQ(Windows()[0].nKind, 14);
    EXPECT_EQ(Windows()[0].nSource, kCard);
    const QJsonArray opened = m_sim.Windows(0);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toObject().value(QStringLiteral("card")).toInt(), kCard);
    // The cut is that of picture 0, the first free one, so the new window shows one quarter of the
    // card's output and the camera is sent to that same picture.
    EXPECT_EQ(opened[0].toObject().value(QStringLiteral("cut")).toArray(), (QJsonArray{0, 960, 0, 540}))
        << "the camera's picture of the card";
    EXPECT_EQ(CardUrl(0), kSubUrl);

    // Outside the view nothing happens.
    drag->OnBeginDrag(tree.FindItemByData(kCamera));
    // The point is above and to the left of the view, so no screen lies under it and the window
    // count stays at 1.
    drag->OnLButtonUp(view.viewport()->mapToGlobal(QPoint(-50, -50)));
    EXPECT_EQ(m_sim.Windows(0).size(), 1);
    // A group starts no drag.
    EXPECT_FALSE(drag->OnBeginDrag(tree.FindItemByData(kGroup(3))));
}

TEST_F(local_camera_tree_wall, AnOperatorOfAnotherWallSendsNothing)
{
    StartProcessor();
    OpenWindow(7, 2, kCard, 14, 1);
    OpenWindow(5, 1, 1, 2);
    // The camera is recorded on the card so that the drop on window 5 would switch it if the user
    // were allowed to; otherwise the test would pass for the wrong reason.
    commands.localPlatform.SetChannelCamera(kCard, 2, kCamera);
    LogIn(2, 2);  // wall 1 (panel 1), as panel + 1
    // The three drops cover an empty screen, a decoder window and a window on another card, and
    // the double click has a selected decoder window. The tests above show that each of these acts
    // when the user may change the wall.
    DragTo(Centre(6));
    DragTo(Centre(2));
    DragTo(Centre(1));
    SelectCamera(kCamera);
    drag->OnLButtonDblClk();
    EXPECT_TRUE(CardCommands().isEmpty());
    // The two windows are those opened by the test itself, so the drop on the empty screen added
    // none.
    EXPECT_EQ(m_sim.Windows(0).size(), 2);
    EXPECT_EQ(m_sim.Window(5).value(QStringLiteral("card")).toInt(), 1);
    EXPECT_EQ(Windows().size(), 2u);
    EXPECT_EQ(Windows()[1].nKind, 2);
}
