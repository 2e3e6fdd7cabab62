// Cameras dragged from the camera trees onto the decoder card's window by the operator's hand:
// the camera's stream goes to the picture under the release; released elsewhere, nothing is sent.
#include "ProgramFixture.h"

#include "app/Language.h"
#include "app/OperatorNotice.h"
#include "cameras/LocalCameraPlatformTree.h"
#include "cameras/LocalCameraTreeDrag.h"
#include "cameras/MingSoftSourceTree.h"

#include <QPushButton>

namespace pointertest {
namespace {

class cameraTreeDrag : public ProgramFixture {
protected:
    QString CardUrl(int picture)
    {
        return m_sim.Url(kDecoderCard, picture).value(QStringLiteral("url")).toString();
    }
    // The decoder window's quarter (0 top left .. 3 bottom right), on the screen.
    QPoint Quarter(int quarter)
    {
        const QPoint centre = ScreenCentre(4);
        const int width = ScreenCentre(5).x() - centre.x();
        const int height = centre.y() - ScreenCentre(1).y();
        return centre + QPoint((quarter % 2 ? 1 : -1) * width / 4, (quarter / 2 ? 1 : -1) * height / 4);
    }

    // The camera's item in the tree, on the screen.
    static QPoint Camera(QTreeWidget& tree, const QString& name)
    {
        tree.expandAll();
        const QList<QTreeWidgetItem*> found = tree.findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        if (found.size() != 1) {
            ADD_FAILURE() << "no camera " << name.toStdString();
            return {};
        }
        return ItemCentre(tree, found.first());
    }
};

// The MingSoft server's cameras in the camera page's tree, which the operator fills with its
// Refresh button.
class outsideCameraTreeDrag : public cameraTreeDrag {
protected:
    void Configure() override
    {
        const QString topPlant = QStringLiteral("[TOPPLANT]\nEnable=0\nIP=127.0.0.1\nPort=%1\nUserName=ms-op\n"
                                                "Password=ms-secret\n[3PartyPlantformEnable]\nEnable=1\nselected=2\n")
                                     .arg(m_sim.TcpPort(QStringLiteral("mingsoft")));
        ASSERT_TRUE(m_home.Write(QStringLiteral("Config/TopPlant.ini"), topPlant.toUtf8()));
    }
};

TEST_F(cameraTreeDrag, ALocalCameraDroppedOnTheDecoderWindowGoesToThePictureThere)
{
    ASSERT_NO_FATAL_FAILURE(ShowPage(COutlookBar::kCameraPage));
    CLocalCameraPlatformTree& tree = m_frame->m_wndNavigationBar.m_wndCameraTree;
    ASSERT_TRUE(tree.isVisible());
    const QPoint camera = Camera(tree, QStringLiteral("Corridor"));
    const QString before = CardUrl(3);

    m_pointer.MoveTo(camera, 4);
    m_pointer.Press();
    m_pointer.MoveTo(camera + QPoint(30, 0), 6);
    CLocalCameraTreeDrag* drag = tree.findChild<CLocalCameraTreeDrag*>();
    ASSERT_NE(drag, nullptr);
    ASSERT_TRUE(drag->IsDragging());
    m_pointer.MoveTo(Quarter(3), 30);
    m_pointer.Release();
    EXPECT_FALSE(drag->IsDragging());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return CardUrl(3) == QStringLiteral("rtsp://127.0.0.22:554/main"); }, kWaitMs))
        << "picture 3 shows " << CardUrl(3).toStdString() << ", before " << before.toStdString();
    ExpectAClickReachesTheRibbon();
}

TEST_F(outsideCameraTreeDrag, AMingSoftCameraDroppedOnTheDecoderWindowGoesToThePictureThere)
{
    ASSERT_NO_FATAL_FAILURE(ShowPage(COutlookBar::kCameraPage));
    CMingSoftSourceTree& tree = m_frame->m_wndNavigationBar.m_wndMingSoftTree;
    ASSERT_TRUE(tree.isVisible());
    QPushButton* refresh = m_frame->m_wndNavigationBar.m_wndFindCamera.RefreshButton();
    ASSERT_NE(refresh, nullptr);
    m_pointer.Click(GlobalCentre(refresh));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree.topLevelItemCount() > 0; }, kWaitMs)) << "no MingSoft tree";
    const QPoint camera = Camera(tree, QStringLiteral("EastGate"));

    m_pointer.MoveTo(camera, 4);
    m_pointer.Press();
    m_pointer.MoveTo(camera + QPoint(30, 0), 6);
    ASSERT_TRUE(tree.IsDragging());
    m_pointer.MoveTo(Quarter(2), 30);
    m_pointer.Release();
    EXPECT_FALSE(tree.IsDragging());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    // The picture is the one whose part of the caption holds the point, else the first.
    const auto shown = [&] {
        QStringList urls;
        for (int picture = 0; picture < 4; ++picture)
            urls << CardUrl(picture);
        return urls;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown().filter(QStringLiteral("east-7")).size() == 1; }, kWaitMs))
        << "the card's pictures show " << shown().join(QStringLiteral(" | ")).toStdString();
    ExpectAClickReachesTheRibbon();
}

// Let go on a screen of the wall that shows no window, the MingSoft camera opens nothing, sends
// nothing, and the operator is told why.
TEST_F(outsideCameraTreeDrag, AMingSoftCameraDroppedWhereNoWindowShowsTellsWhy)
{
    ASSERT_NO_FATAL_FAILURE(ShowPage(COutlookBar::kCameraPage));
    CMingSoftSourceTree& tree = m_frame->m_wndNavigationBar.m_wndMingSoftTree;
    QPushButton* refresh = m_frame->m_wndNavigationBar.m_wndFindCamera.RefreshButton();
    ASSERT_NE(refresh, nullptr);
    m_pointer.Click(GlobalCentre(refresh));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree.topLevelItemCount() > 0; }, kWaitMs)) << "no MingSoft tree";
    const QPoint camera = Camera(tree, QStringLiteral("EastGate"));
    QStringList before;
    for (int picture = 0; picture < 4; ++picture)
        before << CardUrl(picture);
    const QString why = DeviceFailureText(
        {DeviceFailure::DropOpenedNothing, {QString::number(static_cast<int>(DropOutcome::NoWindow))}},
        GetLanguageIndex());
    ASSERT_FALSE(why.isEmpty());
    ASSERT_FALSE(m_frame->GetOperatorNotice().contains(why));

    m_pointer.MoveTo(camera, 4);
    m_pointer.Press();
    m_pointer.MoveTo(camera + QPoint(30, 0), 6);
    ASSERT_TRUE(tree.IsDragging());
    // Screen 6 of the demo's wall shows no window.
    m_pointer.MoveTo(ScreenCentre(6), 30);
    m_pointer.Release();
    EXPECT_FALSE(tree.IsDragging());
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_frame->GetOperatorNotice().contains(why); }, kWaitMs))
        << "told " << m_frame->GetOperatorNotice().toStdString();
    QCoreApplication::processEvents();
    for (int picture = 0; picture < 4; ++picture)
        EXPECT_EQ(CardUrl(picture), before[picture]) << "picture " << picture;
    ExpectAClickReachesTheRibbon();
}

}  // namespace
}  // namespace pointertest
