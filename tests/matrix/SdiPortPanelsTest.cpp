// The SDI matrix view's port panels under the operator's hand, offscreen: the grid of whole rows,
// the round hit test, selecting inputs by click and rubber band with the replace flag, ticking
// outputs, the context menus, renames that reach the name file, and what the panels paint; and
// the view's layout.
#include "SdiViewFixture.h"

#include "app/ControlId.h"
#include "app/ModifyMatrixName.h"
#include "support/ModalScript.h"
#include "ui/PopupMenu.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>

namespace sditest {
namespace {

// The commands each menu offered, and the one the operator picks.
class MenuRecorder {
public:
    MenuRecorder()
    {
        m_previous = SetPopupMenuHandler([this](QMenu& menu, const QPoint&) {
            std::vector<int> commands;
            for (const QAction* action : menu.actions())
                commands.push_back(action->data().toInt());
            offered.push_back(commands);
            return choice;
        });
    }
    ~MenuRecorder() { SetPopupMenuHandler(m_previous); }

    std::vector<std::vector<int>> offered;
    int choice = 0;

private:
    PopupMenuHandler m_previous;
};

// Whether the picture of the panel has a dark pixel (a label's) in the rectangle of the viewport.
bool HasDarkPixel(const QImage& picture, const QRect& rect)
{
    for (int y = std::max(rect.top(), 0); y <= std::min(rect.bottom(), picture.height() - 1); ++y)
        for (int x = std::max(rect.left(), 0); x <= std::min(rect.right(), picture.width() - 1); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (c.red() < 90 && c.green() < 90 && c.blue() < 90)
                return true;
        }
    return false;
}

// Whether the rectangle holds a pixel of that colour, give or take the font's smoothing.
bool HasColour(const QImage& picture, const QRect& rect, const QColor& colour)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) < 40 && std::abs(c.green() - colour.green()) < 40
                && std::abs(c.blue() - colour.blue()) < 40)
                return true;
        }
    return false;
}

class sdiPortPanels : public SdiViewTest {};

TEST_F(sdiPortPanels, TheGridHoldsWholeRowsOfEight)
{
    const int pitch = Inputs().GetPitch();
    const int client = Inputs().maximumViewportSize().width() - (Inputs().HasVertBar() ? Inputs().ScrollBarSizes().cx : 0);
    EXPECT_EQ(pitch, (client - 40) / 8);
    EXPECT_GT(pitch, Inputs().GetPictureSize().width());
    EXPECT_EQ(Inputs().GetPictureSize(), QSize(48, 48)) << "the size of port_normal.png";
    ASSERT_EQ(Inputs().GetPorts().size(), 16u);
    ASSERT_EQ(Outputs().GetPorts().size(), 24u);
    EXPECT_EQ(Outputs().FindPort(11)->rcCell, (CRect{30 + 2 * pitch, 110, 30 + 3 * pitch, 190}));
    EXPECT_EQ(Outputs().GetTotalSize(), (CSize{488, 3 * 80 + 30}));

    // A count that is no multiple of eight: whole rows only, the content counts the partial one.
    Inputs().SetPortCount(20);
    EXPECT_EQ(Inputs().GetPorts().size(), 16u);
    EXPECT_EQ(Inputs().GetTotalSize(), (CSize{488, 3 * 80 + 30}));

    // A panel narrower than its margins still has a pitch.
    Inputs().resize(30, 200);
    Inputs().SetPortCount(8);
    EXPECT_EQ(Inputs().GetPitch(), 1);
}

TEST_F(sdiPortPanels, APortIsHitWithinItsCircle)
{
    const tagPortCell& cell = *Outputs().FindPort(9);
    const int w = Outputs().GetPictureSize().width();
    const CPoint centre{cell.rcCell.left + w / 2, cell.rcCell.top + w / 2};
    struct Case {
        const char* what;
        CPoint at;
        int port;
    };
    const Case cases[] = {
        {"the centre", centre, 9},
        {"on the circle's edge below", {centre.x, centre.y + w / 2}, 9},
        {"on the circle's edge, diagonally inside", {centre.x + 16, centre.y + 16}, 9},
        {"just past the edge", {centre.x, centre.y + w / 2 + 1}, 0},
        {"the cell's corner, outside the circle", {cell.rcCell.left, cell.rcCell.top}, 0},
        {"the cell's name part", {centre.x, cell.rcCell.bottom - 2}, 0},
        {"left of the grid", {10, centre.y}, 0},
        {"below the last row", {centre.x, 30 + 3 * 80 + 10}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Outputs().HitTest(c.at), c.port);
    }
}

TEST_F(sdiPortPanels, ClicksAndBandsSelectInputs)
{
    // A click selects one input and shows where it goes; hover marks the port under the cursor.
    SdiHover(Inputs(), SdiPortCentre(Inputs(), 5));
    EXPECT_EQ(Inputs().GetPortState(5), kPortHover);
    SdiClick(Inputs(), SdiPortCentre(Inputs(), 1));
    EXPECT_EQ(SdiPortsIn(Inputs(), kPortSelected), std::vector<int>{1});
    EXPECT_EQ(SdiPortsIn(Outputs(), kPortSelected), (std::vector<int>{1, 2}));
    SdiClick(Inputs(), SdiPortCentre(Inputs(), 16));
    EXPECT_EQ(SdiPortsIn(Inputs(), kPortSelected), std::vector<int>{16});
    EXPECT_EQ(SdiPortsIn(Outputs(), kPortSelected), std::vector<int>{24});

    // A press on empty space without a band keeps the selection.
    const CPoint empty{Inputs().FindPort(8)->rcCell.right + 5, 60};
    SdiClick(Inputs(), empty);
    EXPECT_EQ(SdiPortsIn(Inputs(), kPortSelected), std::vector<int>{16});

    // A band selects the ports whose band points it holds, the selection before it gone.
    SdiBandOver(Inputs(), 2, 11);
    EXPECT_EQ(SdiPortsIn(Inputs(), kPortSelected), (std::vector<int>{2, 3, 10, 11}));
    int first = 0, columns = 0, rows = 0;
    ASSERT_EQ(Inputs().GetSelectionBlock(first, columns, rows), 1);
    EXPECT_EQ(std::vector<int>({first, columns, rows}), std::vector<int>({2, 2, 2}));

    // A band over no band point, the replace flag on: nothing stays selected.
    ASSERT_TRUE(Inputs().IsReplacing());
    SdiBand(Inputs(), {2, 2}, {20, 20});
    EXPECT_TRUE(SdiPortsIn(Inputs(), kPortSelected).empty());
    EXPECT_EQ(Inputs().GetSelectionBlock(first, columns, rows), 0);
    EXPECT_EQ(first, 2) << "nothing selected leaves the values";
}

TEST_F(sdiPortPanels, APressOnASelectedInputKeepsTheNextBandFromChangingTheSelection)
{
    SdiClick(Inputs(), SdiPortCentre(Inputs(), 1));
    // The press starts a drag and clears the replace flag; Escape ends the drag unswitched.
    SdiPress(Inputs(), SdiPortCentre(Inputs(), 1));
    EXPECT_TRUE(Inputs().IsDragging());
    EXPECT_FALSE(Inputs().IsReplacing());
    QTest::keyClick(view.get(), Qt::Key_Escape);
    EXPECT_FALSE(Inputs().IsDragging());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);

    SdiBandOver(Inputs(), 2, 3);
    EXPECT_EQ(SdiPortsIn(Inputs(), kPortSelected), std::vector<int>{1});
    // A double click sets the flag again; the next band takes effect.
    SdiDoubleClick(Inputs(), SdiPortCentre(Inputs(), 4));
    EXPECT_TRUE(Inputs().IsReplacing());
    EXPECT_EQ(SdiPortsIn(Inputs(), kPortSelected), std::vector<int>{4});
    SdiBandOver(Inputs(), 2, 3);
    EXPECT_EQ(SdiPortsIn(Inputs(), kPortSelected), (std::vector<int>{2, 3}));
}

TEST_F(sdiPortPanels, OutputsAreTickedByABandAndAClickOnlyTakesTheTicksAway)
{
    // After the routing read the fed outputs are normal, the others closed.
    EXPECT_EQ(SdiPortsIn(Outputs(), kPortNormal), (std::vector<int>{1, 2, 3, 10, 24}));
    EXPECT_EQ(SdiPortsIn(Outputs(), kPortClosed).size(), 19u);

    SdiBandOver(Outputs(), 2, 4);
    EXPECT_EQ(SdiPortsIn(Outputs(), kPortTicked), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(Outputs().FindPort(4)->nSavedState, kPortClosed);
    // A new band replaces the ticks; the ports it leaves get their own look back.
    SdiBandOver(Outputs(), 9, 10);
    EXPECT_EQ(SdiPortsIn(Outputs(), kPortTicked), (std::vector<int>{9, 10}));
    EXPECT_EQ(Outputs().GetPortState(4), kPortClosed);
    EXPECT_EQ(Outputs().GetPortState(2), kPortNormal);

    const std::map<int, tagPortCell> before = Outputs().GetPorts();
    SdiClick(Outputs(), SdiPortCentre(Outputs(), 17));
    EXPECT_TRUE(SdiPortsIn(Outputs(), kPortTicked).empty());
    EXPECT_EQ(Outputs().GetPortState(9), kPortClosed);
    EXPECT_EQ(Outputs().GetPortState(10), kPortNormal);
    EXPECT_EQ(Outputs().GetPortState(17), before.at(17).nState) << "the click selects nothing";
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(sdiPortPanels, TheMenusOfferWhatTheSelectionAllows)
{
    MenuRecorder menus;
    const std::vector<int> rename{CSdiPortPanel::ID_RENAME};
    const std::vector<int> both{CSdiPortPanel::ID_RENAME, CSdiPortPanel::ID_RESET_CHANNEL};
    const std::vector<int> reset{CSdiPortPanel::ID_RESET_CHANNEL};

    SdiContextMenu(Inputs(), SdiPortCentre(Inputs(), 3));
    EXPECT_TRUE(menus.offered.empty()) << "no input selected";
    SdiBandOver(Inputs(), 2, 3);
    SdiContextMenu(Inputs(), SdiPortCentre(Inputs(), 3));
    EXPECT_TRUE(menus.offered.empty()) << "two inputs selected";
    SdiClick(Inputs(), SdiPortCentre(Inputs(), 5));
    SdiContextMenu(Inputs(), {5, 5});
    EXPECT_TRUE(menus.offered.empty()) << "over empty space";
    SdiContextMenu(Inputs(), SdiPortCentre(Inputs(), 7));
    ASSERT_EQ(menus.offered.size(), 1u);
    EXPECT_EQ(menus.offered[0], rename);

    SdiContextMenu(Outputs(), {5, 5});
    EXPECT_EQ(menus.offered.size(), 1u) << "over empty space";
    SdiContextMenu(Outputs(), SdiPortCentre(Outputs(), 5));
    EXPECT_EQ(menus.offered.back(), both);
    SdiBandOver(Outputs(), 1, 2);
    SdiContextMenu(Outputs(), SdiPortCentre(Outputs(), 5));
    EXPECT_EQ(menus.offered.back(), reset);

    // A reset no processor accepts leaves the ticked ports and the routes.
    menus.choice = CSdiPortPanel::ID_RESET_CHANNEL;
    SdiContextMenu(Outputs(), SdiPortCentre(Outputs(), 1));
    EXPECT_EQ(SdiPortsIn(Outputs(), kPortTicked), (std::vector<int>{1, 2}));
    EXPECT_TRUE(Routing().HasRoute(1, 2));

    // The texts follow the interface language.
    EXPECT_EQ(CSdiPortPanel::MenuText(CSdiPortPanel::ID_RESET_CHANNEL), QStringLiteral("复位通道"));
    SetLanguageIndex(1);
    EXPECT_EQ(CSdiPortPanel::MenuText(CSdiPortPanel::ID_RENAME), QStringLiteral("更改名稱"));
    SetLanguageIndex(2);
    EXPECT_EQ(CSdiPortPanel::MenuText(CSdiPortPanel::ID_RESET_CHANNEL), QStringLiteral("Reset Channel"));
}

TEST_F(sdiPortPanels, ARenameReachesTheNameFile)
{
    MenuRecorder menus;
    menus.choice = CSdiPortPanel::ID_RENAME;
    struct Case {
        const char* what;
        CSdiPortPanel* panel;
        int port;
        const char* name;
        bool output;
    };
    const Case cases[] = {
        {"an input", &Inputs(), 6, "Studio camera", false},
        {"an output", &Outputs(), 12, "Gallery monitor", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.output)
            SdiClick(Inputs(), SdiPortCentre(Inputs(), 1));
        ModalScript script;
        script.Then<CModifyMatrixName>([&](CModifyMatrixName* dialog) {
            dialog->findChild<QLineEdit*>()->setText(QString::fromUtf8(c.name));
            dialog->accept();
        });
        SdiContextMenu(*c.panel, SdiPortCentre(*c.panel, c.port));
        EXPECT_EQ(script.Done(), 1);
        QString stored;
        if (c.output)
            Names().GetMixOutputText(1, c.port, &stored, 0);
        else
            Names().GetMixSourceText(1, c.port, &stored, 0);
        EXPECT_EQ(stored, QString::fromUtf8(c.name));
        EXPECT_TRUE(QString::fromUtf8(m_folder.Read(QStringLiteral("Controllers/Config/SpM_Name.xml")))
                        .contains(QString::fromUtf8(c.name)));
    }
    // Cancelled: the name stays.
    ModalScript script;
    script.Then<CModifyMatrixName>([](CModifyMatrixName* dialog) {
        dialog->findChild<QLineEdit*>()->setText(QStringLiteral("Other"));
        dialog->reject();
    });
    SdiContextMenu(Outputs(), SdiPortCentre(Outputs(), 12));
    QString stored;
    Names().GetMixOutputText(1, 12, &stored, 0);
    EXPECT_EQ(stored, QStringLiteral("Gallery monitor"));
}

TEST_F(sdiPortPanels, LabelsNumbersAndPicturesArePainted)
{
    // Ports without names, so that only the grid's labels are dark.
    for (int port = 1; port <= 24; ++port)
        Names().SetMixOutputName(1, port, QString());
    const QImage shown = Outputs().viewport()->grab().toImage();
    const int w = Outputs().GetPictureSize().width();
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const tagPortCell& first = *Outputs().FindPort(8 * row + 1);
        // The row's number, left of its first cell: 1, 9, 17.
        EXPECT_TRUE(HasDarkPixel(shown, QRect(first.rcCell.left - 24, first.rcCell.top + 18, 20, 14)));
        for (int column = 0; column < 8; ++column) {
            const tagPortCell& cell = *Outputs().FindPort(8 * row + column + 1);
            const QRect above(cell.rcCell.left, cell.rcCell.top - 16, w, 12);
            EXPECT_EQ(HasDarkPixel(shown, above), row == 0) << "column " << column + 1;
        }
    }
    // A closed port shows port_close.png, a fed one port_normal.png.
    const QImage normal(m_folder.File(QStringLiteral("pictures/port_normal.png")));
    const QImage closed(m_folder.File(QStringLiteral("pictures/port_close.png")));
    const auto centreOf = [&](int port) {
        const CPoint c = SdiPortCentre(Outputs(), port);
        return shown.pixelColor(c.x, c.y);
    };
    EXPECT_EQ(centreOf(1), normal.pixelColor(w / 2, w / 2));
    EXPECT_EQ(centreOf(4), closed.pixelColor(w / 2, w / 2));

    // The channel map: each fed output shows its input's number in the colour of its look.
    const tagPortCell& fed = *Outputs().FindPort(10);
    const QRect face(fed.rcCell.left + 8, fed.rcCell.top + 8, w - 16, w - 16);
    const QColor normalNumber(255, 0, 100);
    EXPECT_FALSE(HasColour(shown, face, normalNumber));
    view->ShowChannelMap(true);
    EXPECT_TRUE(HasColour(Outputs().viewport()->grab().toImage(), face, normalNumber));
    SdiClick(Inputs(), SdiPortCentre(Inputs(), 9));
    EXPECT_TRUE(HasColour(Outputs().viewport()->grab().toImage(), face, QColor(255, 255, 0)));
    const tagPortCell& input = *Inputs().FindPort(9);
    EXPECT_TRUE(HasColour(Inputs().viewport()->grab().toImage(),
                          QRect(input.rcCell.left + 8, input.rcCell.top + 8, w - 16, w - 16), QColor(255, 255, 0)));
    view->ShowChannelMap(false);
    EXPECT_FALSE(HasColour(Outputs().viewport()->grab().toImage(), face, QColor(255, 255, 0)));
}

TEST_F(sdiPortPanels, AMissingPictureLeavesItsLookEmptyAndIsLoggedOnce)
{
    QFile::remove(m_folder.File(QStringLiteral("pictures/port_normal.png")));
    QFile::remove(m_folder.File(QStringLiteral("pictures/check.png")));
    {
        COutputPanel first;
        COutputPanel second;
        EXPECT_EQ(first.GetPictureSize(), QSize(48, 48));
        first.resize(500, 300);
        first.SetPortCount(8, false);
        first.MarkAll(kPortTicked);
        first.viewport()->grab();
    }
    const QString logs = DailyLogs(m_folder.Path() + "Log");
    EXPECT_EQ(logs.count(QStringLiteral("port_normal.png")), 1) << logs.toStdString();
    EXPECT_EQ(logs.count(QStringLiteral("check.png")), 1);
}

class sdiFormView : public SdiViewTest {};

TEST_F(sdiFormView, ThePanelsAreLaidOutByTheFormulaAndStayWhereTheyAre)
{
    const int bar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view.get());
    const int pw = 2 * bar + 488;
    const int ph = 8 * 80 + 30;
    const int f = 1200 - 2 * pw;
    const int g = f / 5;
    const int l = 2 * f / 5;
    const int t = (700 - ph) / 2;
    EXPECT_EQ(Inputs().geometry(), QRect(l, t, pw, ph));
    EXPECT_EQ(Outputs().geometry(), QRect(l + pw + g, t, pw, ph));
    EXPECT_EQ(view->GetScrollSize(), QSize(2 * (g / 2 + l + pw), t + ph));
    EXPECT_EQ(GetDlgCtrlID(&Inputs()), 59648);
    EXPECT_EQ(GetDlgCtrlID(&Outputs()), 59649);

    // A smaller view scrolls; the panels do not move.
    view->resize(700, 400);
    QApplication::processEvents();
    EXPECT_EQ(Inputs().geometry(), QRect(l, t, pw, ph));
    EXPECT_TRUE(view->verticalScrollBar()->isVisible());
}

TEST_F(sdiFormView, TheFirstLayoutMarksNoOutputAndASmallViewStartsAtItsCorner)
{
    CSDIMatrixFormView small;
    small.resize(600, 330);
    small.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return small.IsLaidOut(); }));
    EXPECT_EQ(small.GetInputPanel()->pos(), QPoint(0, 0)) << "no free width, the panels taller than the view";
    EXPECT_EQ(small.GetOutputPanel()->pos().x(), small.GetInputPanel()->width());
    EXPECT_EQ(small.GetOutputPanel()->GetPorts().size(), 24u);
    EXPECT_EQ(SdiPortsIn(*small.GetOutputPanel(), kPortNormal).size(), 24u);
}

TEST_F(sdiFormView, ACursorOffThePanelsLeavesNoHover)
{
    SdiClick(Inputs(), SdiPortCentre(Inputs(), 1));
    SdiHover(Inputs(), SdiPortCentre(Inputs(), 2));
    SdiHover(Outputs(), SdiPortCentre(Outputs(), 2));
    SdiHover(Outputs(), SdiPortCentre(Outputs(), 3));
    ASSERT_EQ(Inputs().GetPortState(2), kPortHover);
    ASSERT_EQ(Outputs().GetPortState(3), kPortHover);
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(view->widget()->mapToGlobal(QPoint(5, 5))), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view->widget(), &move);
    EXPECT_EQ(Inputs().GetPortState(2), kPortNormal);
    EXPECT_EQ(Inputs().GetPortState(1), kPortSelected);
    EXPECT_EQ(Outputs().GetPortState(3), kPortNormal) << "input 1 does not feed output 3";
}

}  // namespace
}  // namespace sditest
