// The scheme-tour dialog's tour list under the operator's hand: a row dragged onto another swaps
// texts and ids with it; released off the list, over another program's window or ended by
// Escape, the rows stay as they were; the mouse is free afterwards.
#include "ProgramFixture.h"

#include "cameras/CameraSchemeLoopDlg.h"
#include "cameras/SchemeList.h"

namespace pointertest {
namespace {

class schemeListDrag : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        std::list<tagSchemeTour> tours;
        for (const auto& [id, name] : std::vector<std::pair<int, const char*>>{{1, "A"}, {2, "B"}, {3, "C"}}) {
            tagSchemeTour tour;
            tour.nId = id;
            tour.strName = name;
            tours.push_back(tour);
        }
        Dialog().LoadTours(7, tours);
        Dialog().move(300, 150);
        Dialog().show();
        ASSERT_NO_FATAL_FAILURE(Activate(&Dialog()));
    }
    void TearDown() override
    {
        if (m_frame)
            Dialog().hide();
        ProgramFixture::TearDown();
    }
    CCameraSchemeLoopDlg& Dialog() { return Wall().m_dlgSchemeLoop; }
    CSchemeList& List() { return *Dialog().TourList(); }
    // A row's point right of its check box.
    QPoint Row(int row)
    {
        const QRect rect = List().visualItemRect(List().topLevelItem(row));
        return List().viewport()->mapToGlobal(QPoint(rect.left() + 50, rect.center().y()));
    }
    std::vector<int> Ids()
    {
        std::vector<int> ids;
        for (int row = 0; row < List().topLevelItemCount(); ++row)
            ids.push_back(List().GetRowData(row));
        return ids;
    }
};

TEST_F(schemeListDrag, ARowDroppedOnAnotherSwapsWithIt)
{
    m_pointer.Drag(Row(0), Row(2), 12);
    EXPECT_FALSE(List().IsDragging());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(Ids(), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(List().topLevelItem(0)->text(1), QStringLiteral("C"));
    EXPECT_TRUE(List().topLevelItem(0)->isSelected()) << "the selection stays at its place";
    ExpectAClickReachesTheRibbon();
}

TEST_F(schemeListDrag, ARowReleasedOffTheListStaysWhereItWas)
{
    ExpectReleasesOffTheListKeepTheRows(Row(0), Row(2), [&] { return List().IsDragging(); }, [&] { return Ids(); });
}

}  // namespace
}  // namespace pointertest
