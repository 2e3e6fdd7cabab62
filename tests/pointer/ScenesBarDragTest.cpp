// The scene list's rows under the operator's hand: a row dragged onto another changes places
// with it; released anywhere else, or ended by Escape, the rows stay as they were; the mouse is
// free afterwards.
#include "ProgramFixture.h"

#include "scenes/ScenesBar.h"

namespace pointertest {
namespace {

class scenesBarDrag : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(ShowPage(COutlookBar::kScenesPage));
        ASSERT_GE(Bar().RowCount(), 2) << "the demo has two scenes";
    }
    CScenesBar& Bar() { return m_frame->m_wndNavigationBar.m_wndScenesBar; }
    QPoint Row(int row) { return ItemCentre(Bar(), Bar().topLevelItem(row)); }
    std::vector<int> Ids()
    {
        std::vector<int> ids;
        for (int row = 0; row < Bar().RowCount(); ++row)
            ids.push_back(Bar().RowSceneId(row));
        return ids;
    }
};

TEST_F(scenesBarDrag, ARowDroppedOnAnotherChangesPlacesWithIt)
{
    const std::vector<int> before = Ids();
    // The press selects the row it drags.
    m_pointer.Drag(Row(0), Row(1), 12);
    EXPECT_FALSE(Bar().IsDragging());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    std::vector<int> swapped = before;
    std::swap(swapped[0], swapped[1]);
    EXPECT_EQ(Ids(), swapped);
    ExpectAClickReachesTheRibbon();
}

TEST_F(scenesBarDrag, ARowReleasedOffTheListStaysWhereItWas)
{
    ExpectReleasesOffTheListKeepTheRows(Row(0), Row(1), [&] { return Bar().IsDragging(); }, [&] { return Ids(); });
    ExpectAClickReachesTheRibbon();
}

}  // namespace
}  // namespace pointertest
