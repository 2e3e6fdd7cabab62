// A preview thumbnail dragged by the operator's hand onto an empty screen opens its input there;
// a click on a thumbnail moves nothing.
#include "ProgramFixture.h"

#include "cameras/ImageDisplayEx.h"
#include "cameras/Input64Image.h"
#include "frame/WorkspaceBar.h"

namespace pointertest {
namespace {

constexpr uint kPreviewButton = 33232;

class previewDrag : public ProgramFixture {
protected:
    void Configure() override
    {
        // The strip's encoder is the simulator's.
        CInput64Image::SetTestLink(m_sim.TcpPort(QStringLiteral("processor/encoder/1")), 0, 0);
    }
    void TearDown() override
    {
        ProgramFixture::TearDown();
        CInput64Image::SetTestLink(0, 0, 0);
    }
    // The operator opens the preview pane with the ribbon's Preview button.
    CInput64Image& OpenPreview()
    {
        m_frame->ActivateCategory(1);
        EXPECT_TRUE(QTest::qWaitFor([this] { return ShownRibbonButton(kPreviewButton) != nullptr; }, kWaitMs));
        if (CRibbonButton* button = ShownRibbonButton(kPreviewButton))
            m_pointer.Click(GlobalCentre(button));
        CInput64Image& strip = m_frame->m_wndWorkspace.m_wndPreview1;
        EXPECT_TRUE(QTest::qWaitFor([&] { return strip.isVisible() && strip.Thumb(1)->isVisible(); }, kWaitMs))
            << "the preview pane did not open";
        return strip;
    }
};

TEST_F(previewDrag, AThumbnailDroppedOnAnEmptyScreenOpensItsInput)
{
    CInput64Image& strip = OpenPreview();
    if (HasFailure())
        return;
    CImageDisplayEx* thumb = nullptr;
    for (int i = 0; i < 4 && !thumb; ++i) {
        if (strip.Thumb(i)->GetChannel() == 2)
            thumb = strip.Thumb(i);
    }
    ASSERT_NE(thumb, nullptr) << "no thumbnail of input 2";
    const std::vector<int> cards = SimCards();
    const QPoint from = GlobalCentre(thumb);

    // A click moves nothing.
    m_pointer.Click(from);
    EXPECT_EQ(thumb->bDragging, 0);
    EXPECT_EQ(thumb->GetChannel(), 2);
    EXPECT_EQ(SimCards(), cards);

    m_pointer.MoveTo(from, 4);
    m_pointer.Press();
    m_pointer.MoveTo(from + QPoint(0, -30), 6);
    ASSERT_EQ(thumb->bDragging, 1);
    m_pointer.MoveTo(ScreenCentre(5), 40);
    m_pointer.Release();
    EXPECT_EQ(thumb->bDragging, 0);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return SimCards().size() == cards.size() + 1; }, kWaitMs));
    EXPECT_EQ(SimCards().back(), 2);
    ExpectAClickReachesTheRibbon();
}

}  // namespace
}  // namespace pointertest
