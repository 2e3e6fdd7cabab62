// The demo's audio card under the operator's hand: its crossbar opened from the source tree, a
// click on a switch square routes both channels on the simulated card, and the dialog's exit
// button closes it and leaves the mouse free.
#include "ProgramFixture.h"

#include "matrix/audio/AudioMatrixSwitchDlgEx.h"
#include "sources/SignalSourceTree.h"
#include "support/ModalScript.h"
#include "ui/PopupMenu.h"

#include <QPushButton>

#include <map>

namespace pointertest {
namespace {

// The demo's audio card and the command that opens its crossbar.
constexpr int kCrossbarCard = 5;
constexpr int kCrossbarCommand = 33126;

class audioCrossbarClick : public ProgramFixture {
protected:
    CSignalSourceTree& Tree() { return m_frame->m_wndNavigationBar.m_wndSourceTree; }

    // Physical output -> physical input of the card on the simulated processor.
    std::map<int, int> CardFeeds()
    {
        std::map<int, int> feeds;
        for (const QJsonValue& card : m_sim.Processor()[QStringLiteral("audioCards")].toArray()) {
            if (card[QStringLiteral("card")].toInt() != kCrossbarCard)
                continue;
            for (const QJsonValue& route : card[QStringLiteral("routes")].toArray())
                feeds[route[QStringLiteral("output")].toInt()] = route[QStringLiteral("input")].toInt();
        }
        return feeds;
    }
};

TEST_F(audioCrossbarClick, AClickOnASwitchSquareRoutesBothChannelsOfTheCard)
{
    const QList<QTreeWidgetItem*> found =
        Tree().findItems(QStringLiteral("Audio card 5"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty()) << "no Audio card 5 in the source tree";
    ASSERT_EQ(CardFeeds(), (std::map<int, int>{{1, 1}, {2, 2}}));

    // The menu answers its audio card entry; the crossbar then runs modally under the hand.
    const PopupMenuHandler previous = SetPopupMenuHandler([](QMenu&, const QPoint&) { return kCrossbarCommand; });
    testsupport::ModalScript script;
    script.Then<CAudioMatrixSwitchDlgEx>([this](CAudioMatrixSwitchDlgEx* d) {
        // The tree opened it on the right press: the button comes up first, or the tree's window
        // would keep the pointer.
        m_pointer.Release(3);
        if (!QTest::qWaitForWindowExposed(d, kWaitMs)) {
            ADD_FAILURE() << "the crossbar never showed";
            d->reject();
            return;
        }
        EXPECT_EQ(d->GetChannel(), kCrossbarCard);
        EXPECT_EQ(d->GetInputName(1), QStringLiteral("Lectern")) << "the demo's names";
        // Input 3 -> output 4: physical 5 -> 7 and 6 -> 8.
        const CRect square = d->Grid().SwitchSquare(3, 4);
        m_pointer.Click(d->mapToGlobal(QPoint((square.left + square.right) / 2, (square.top + square.bottom) / 2)));
        EXPECT_TRUE(QTest::qWaitFor([this] { return CardFeeds().size() == 4; }, kWaitMs));
        EXPECT_EQ(CardFeeds(), (std::map<int, int>{{1, 1}, {2, 2}, {7, 5}, {8, 6}}));
        EXPECT_EQ(d->GetHoverInput(), 3);
        EXPECT_EQ(d->GetHoverOutput(), 4);
        EXPECT_EQ(d->GetCellState(), 1) << "the release over the square";
        m_pointer.Click(GlobalCentre(d->Button(CAudioMatrixSwitchDlgEx::IDC_EXIT)));
    });
    const QPoint item = ItemCentre(Tree(), found.first());
    m_pointer.MoveTo(item, 6);
    m_pointer.Press(3);
    EXPECT_TRUE(QTest::qWaitFor([&script] { return script.Done() == 1; }, kWaitMs));
    SetPopupMenuHandler(previous);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the exit button closed the crossbar";

    ExpectAClickReachesTheRibbon();
}

}  // namespace
}  // namespace pointertest
