// The audio crossbar of one card: its grid laid out by the client area and the card's counts,
// hover, clicks, double clicks and the two buttons switching the simulated processor's audio card,
// channels renamed into the audio device file, the hover colours and the information box, and the
// source tree opening it for an audio card input.
#include "app/AudioDeviceStore.h"
#include "app/Helpers.h"
#include "app/Log.h"
#include "app/ModifyMatrixName.h"
#include "devices/contrl/Contrl.h"
#include "matrix/audio/AudioCardLayout.h"
#include "matrix/audio/AudioMatrixGrid.h"
#include "matrix/audio/AudioMatrixSwitchDlgEx.h"
#include "sources/SignalSourceTree.h"
#include "sources/SourceTreeContext.h"
#include "support/ModalScript.h"
#include "support/ProcessorLink.h"
#include "support/PromptRecorder.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"
#include "ui/PopupMenu.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>

namespace {

using Crossbar = CAudioMatrixSwitchDlgEx;
using CrossbarFeeds = std::map<int, int>;  // physical output -> physical input

// These colours are compared for exact equality with grabbed pixels, so a change to a colour the
// dialog paints has to be repeated here.
const QColor kCrossbarGrey(128, 128, 128);
const QColor kCrossbarGreen(0, 255, 0);
const QColor kCrossbarRed(255, 0, 0);
const QColor kCrossbarBoxFill(200, 200, 100);

// Integer division rounds down: the square {562, 130, 607, 150} gives the point (584, 140).
CPoint CrossbarMiddle(const CRect& rc)
{
    return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

// Owns everything one test needs: a temporary folder, the simulated processor, the link to it, the
// routing layer, the name store and the dialog over them. Tests that only check layout, hover or
// painting skip Connect and run without a processor.
class audioMatrixDlg : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without its
    // log folder.
    void SetUp() override { ASSERT_TRUE(SetLogDir(m_folder.Path() + "Log")); }
    void TearDown() override
    {
        // The dialog goes first because it was built with pointers to the layer and the names. The
        // link follows while the simulator still runs, since m_sim lives until the fixture itself
        // is destroyed.
        m_dialog.reset();
        m_link.reset();
    }

    // The simulated processor of the scenario, card 3 holding physical routes 1 -> 1, 2 -> 2,
    // 6 -> 8 and 9 -> 9: logical input 1 on both channels of output 1, input 3 on output 4's even
    // channel and input 5 on output 5's odd one.
    void Connect(const QString& scenario = testsupport::SimScenario("audio-cards.json"))
    {
        // The simulator has to be started before its port is asked for. A failing ASSERT leaves
        // only this helper, not the test that called it, so the test body carries on after the
        // failure.
        ASSERT_TRUE(m_sim.Start(scenario));
        m_link.emplace(m_sim.Port());
        ASSERT_TRUE(m_link->Connected());
    }

    // The dialog of a card, shown, over the test's layer and names; the card read first unless
    // told otherwise.
    Crossbar& Open(int card = 3, bool read = true)
    {
        // EXPECT is used since an ASSERT can only stand in a function returning void, and this one
        // returns the dialog. Passing read as false leaves the layer as it was, which lets a test
        // show a card whose routes the layer does not hold.
        if (read) {
            EXPECT_EQ(m_layout.ReadChannelMap(card), 1);
        }
        // The dialog gets the addresses of the fixture's own layer and store, so a test can look
        // into m_layout and m_names to see what an action on the dialog changed.
        m_dialog = std::make_unique<Crossbar>(nullptr, &m_layout, &m_names);
        m_dialog->SetChannel(card);
        m_dialog->show();
        return *m_dialog;
    }

    // Builds one mouse event in dialog coordinates and hands it straight to the dialog. It does
    // not look for a child widget under the point, so the push buttons are worked through click()
    // instead.
    void Mouse(QEvent::Type type, const CPoint& pt, Qt::MouseButton button = Qt::NoButton)
    {
        // Qt expects the buttons still held after the event: a left press carries LeftButton,
        // while a release and a plain move carry none.
        const Qt::MouseButtons buttons =
            type == QEvent::MouseButtonRelease || button == Qt::NoButton ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(pt.x, pt.y), m_dialog->mapToGlobal(QPointF(pt.x, pt.y)), button, buttons,
                          Qt::NoModifier);
        // sendEvent returns only after the event is handled, so the event may live on the stack
        // and the caller can check the dialog's state on its next line.
        QApplication::sendEvent(m_dialog.get(), &event);
    }
    void Move(const CPoint& pt) { Mouse(QEvent::MouseMove, pt); }
    void Press(const CPoint& pt) { Mouse(QEvent::MouseButtonPress, pt, Qt::LeftButton); }
    void Release(const CPoint& pt) { Mouse(QEvent::MouseButtonRelease, pt, Qt::LeftButton); }
    // The operator's click: over the point, pressed and released.
    void Click(const CPoint& pt)
    {
        // The move puts the hover on the point before the press, as a real cursor would.
        Move(pt);
        Press(pt);
        Release(pt);
    }
    // A double click sends press, release, double click and release, as the platform does.
    void DoubleClick(const CPoint& pt)
    {
        // The leading click has its full effect before the double click arrives, so over a switch
        // square a route is toggled first. Expected results have to allow for that.
        Click(pt);
        Mouse(QEvent::MouseButtonDblClick, pt, Qt::LeftButton);
        Release(pt);
    }

    // Tests read this middle pixel where the square should be filled white, green or red, and
    // SquareCorner where it should be an empty grey one.
    CPoint Square(int input, int output) const { return CrossbarMiddle(m_dialog->Grid().SwitchSquare(input, output)); }
    // A pixel of the square the grid lines through its middle do not cross.
    CPoint SquareCorner(int input, int output) const
    {
        const CRect rc = m_dialog->Grid().SwitchSquare(input, output);
        return {rc.left + 1, rc.top + 1};
    }
    // grab() paints the widget afresh, so no pending repaint has to be waited for. Widget
    // coordinates are used directly as image coordinates, which holds at a device pixel ratio of
    // 1.
    QColor Pixel(const CPoint& pt) const { return m_dialog->grab().toImage().pixelColor(pt.x, pt.y); }

    // The card's physical routes on the simulated processor.
    CrossbarFeeds SimFeeds(int card = 3)
    {
        // An output without a route in the list is absent from the map rather than 0, and a card
        // the processor does not list gives an empty map. Whole maps can therefore be compared,
        // and an extra route fails the test just as a missing one does.
        CrossbarFeeds feeds;
        for (const QJsonValue& c : m_sim.Processor().value(QStringLiteral("audioCards")).toArray()) {
            if (c.toObject().value(QStringLiteral("card")).toInt() != card)
                continue;
            for (const QJsonValue& r : c.toObject().value(QStringLiteral("routes")).toArray())
                feeds[r.toObject().value(QStringLiteral("output")).toInt()] = r.toObject().value(QStringLiteral("input")).toInt();
        }
        return feeds;
    }

    // Loads the names of card 3 from the audio device file.
    void LoadNames(const QByteArray& channels)
    {
        // The caller passes only the channel elements; the wrapper puts them under device id 3,
        // the card that Open shows by default.
        const QByteArray text = QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<factory><devices><device id=\"3\">") +
                                channels + "</device></devices></factory>\r\n";
        ASSERT_TRUE(m_folder.Write("AudioMatrix.xml", text));
        ASSERT_EQ(m_names.Load(m_folder.File("AudioMatrix.xml")), 1);
    }

    // Members are destroyed in reverse order, so the folder stands first to outlive whatever may
    // still have files in it, and the dialog stands last to go before the layer and the names it
    // points to.
    testsupport::TempFolder m_folder;
    testsupport::PromptRecorder m_prompts;
    testsupport::SimProcess m_sim;
    // Optional because the link needs the simulator's port, which is known only once Connect has
    // started it.
    std::optional<testsupport::ProcessorLink> m_link;
    CAudioCardLayout m_layout;
    CAudioDeviceStore m_names;
    std::unique_ptr<Crossbar> m_dialog;
};

}  // namespace

// ---- Geometry -------------------------------------------------------------------------------

TEST_F(audioMatrixDlg, TheGridFillsTheAreaItsCountsGiveAndHoldsThemToOneToSixteen)
{
    // The grid starts at (180, 40) and leaves 100 pixels at the right and 20 at the bottom. For
    // 1000 x 700 with 16 inputs and 8 outputs a cell is (1000 - 280) / 8 = 90 wide and (700 - 60)
    // / 16 = 40 high. Division drops the rest: 440 / 16 = 27, so the grid ends at 180 + 16 * 27 =
    // 612 and not at 620. A client smaller than the bands gives cells of 0, not negative ones.
    const struct {
        const char* what;
        int width, height, inputs, outputs;
        int rows, columns, cellWidth, cellHeight;
        CRect grid;
    } cases[] = {
        {"16 inputs, 8 outputs", 1000, 700, 16, 8, 16, 8, 90, 40, {180, 40, 900, 680}},
        {"a card reporting none", 720, 480, 0, 0, 1, 1, 440, 420, {180, 40, 620, 460}},
        {"more than a card holds", 720, 480, 17, 40, 16, 16, 27, 26, {180, 40, 612, 456}},
        {"negative counts", 720, 480, -3, 2, 1, 2, 220, 420, {180, 40, 620, 460}},
        {"a client smaller than the bands", 200, 50, 16, 16, 16, 16, 0, 0, {180, 40, 180, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CAudioMatrixGrid grid;
        grid.Layout(c.width, c.height, c.inputs, c.outputs);
        EXPECT_EQ(grid.Inputs(), c.rows);
        EXPECT_EQ(grid.Outputs(), c.columns);
        EXPECT_EQ(grid.CellWidth(), c.cellWidth);
        EXPECT_EQ(grid.CellHeight(), c.cellHeight);
        EXPECT_EQ(grid.GridRect(), c.grid);
        // The repaint area starts at the client's origin, so it takes in both header bands as well
        // as the cells.
        EXPECT_EQ(grid.RepaintRect(), (CRect{0, 0, c.grid.right, c.grid.bottom}));
    }

    // 16 x 8: right of the row headers and below the column headers, up to the button column and
    // the bottom margin.
    CAudioMatrixGrid grid;
    grid.Layout(1000, 700, 16, 8);
    // Rows and columns count from 1: row 3 starts at 40 + 2 * 40 = 120 and column 5 at 180 + 4 *
    // 90 = 540.
    EXPECT_EQ(grid.RowHeader(3), (CRect{0, 120, 179, 159}));
    EXPECT_EQ(grid.ColumnHeader(5), (CRect{540, 0, 629, 40}));
    EXPECT_EQ(CAudioMatrixGrid::Corner(), (CRect{0, 0, 180, 40}));
    EXPECT_EQ(grid.Cell(3, 5), (CRect{540, 120, 630, 160}));
    // The square takes the middle half of the cell each way: 90 / 4 = 22 in from the left and 45
    // wide, 40 / 4 = 10 down from the top and 20 high.
    EXPECT_EQ(grid.SwitchSquare(3, 5), (CRect{562, 130, 607, 150}));
    EXPECT_EQ(grid.Cell(16, 8), (CRect{810, 640, 900, 680}));
    // Buttons stack upwards from the grid's bottom with 10 pixels between them: button 0 ends at
    // 680, and button 3 starts 3 * (25 + 10) = 105 above it, at 550.
    EXPECT_EQ(grid.Button(0, 75, 25), (CRect{920, 655, 995, 680}));
    EXPECT_EQ(grid.Button(3, 75, 25), (CRect{920, 550, 995, 575}));

    int input = 0, output = 0;
    // x = 630 gives (630 - 180) / 90 = 5 whole columns before the point, hence column 6; y = 159
    // gives 119 / 40 = 2 whole rows, hence row 3.
    EXPECT_TRUE(grid.CellAt({630, 159}, &input, &output));
    EXPECT_EQ(std::make_pair(input, output), std::make_pair(3, 6)) << "a cell's right edge is its neighbour's";
    EXPECT_FALSE(grid.CellAt({900, 300}, &input, &output));
    EXPECT_EQ(grid.RowHeaderAt({10, 125}), 3);
    EXPECT_EQ(grid.RowHeaderAt({179, 125}), 0) << "the header stops a pixel short of the cells";
    // A column header reaches down to the cells at 40, so 39 is its last pixel, whereas a row
    // header stops one pixel before them.
    EXPECT_EQ(grid.ColumnHeaderAt({545, 39}), 5);
    EXPECT_EQ(grid.ColumnHeaderAt({545, 40}), 0);
}

TEST_F(audioMatrixDlg, TheWindowTakesItsShareOfTheScreenAndTheButtonsStandRightOfTheGrid)
{
    Crossbar& dialog = Open(3, false);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // On a screen 1920 wide the dialog is 1728 wide and stands at x = 1728 / 20 = 86. The same
    // integer steps in the same order are needed here, or the rounding may differ.
    EXPECT_EQ(dialog.size(), QSize(screen.width() * 9 / 10, screen.height() * 8 / 10));
    EXPECT_EQ(dialog.pos(), QPoint(screen.width() * 9 / 10 / 20, 10));
    EXPECT_EQ(dialog.Grid().CellWidth(), (dialog.width() - 280) / 16) << "the layer's counts before a read";
    // Cells count from 1, so -1 marks a cursor that has not yet been over any of them.
    EXPECT_EQ(dialog.GetHoverInput(), -1);
    EXPECT_EQ(dialog.GetHoverOutput(), -1);
    EXPECT_EQ(dialog.GetCellState(), 0);

    const CRect grid = dialog.Grid().GridRect();
    // The cancel button is hidden but keeps the lowest place in the stack, so the first visible
    // button stands one step above the grid's bottom.
    EXPECT_FALSE(dialog.Button(Crossbar::IDC_CANCEL)->isVisible());
    int bottom = grid.bottom;
    for (int id : {Crossbar::IDC_CANCEL, Crossbar::IDC_EXIT, Crossbar::IDC_RESET, Crossbar::IDC_ONE_TO_ONE}) {
        SCOPED_TRACE(id);
        const QRect button = dialog.Button(id)->geometry();
        EXPECT_EQ(button.left(), grid.right + 20);
        // QRect::bottom() is the last row inside the rectangle while CRect's bottom lies just past
        // it, hence the + 1.
        EXPECT_EQ(button.bottom() + 1, bottom);
        bottom = button.top() - 10;
    }
    EXPECT_EQ(dialog.Button(Crossbar::IDC_RESET)->text(), QStringLiteral("复位"));
    EXPECT_EQ(dialog.Button(Crossbar::IDC_ONE_TO_ONE)->text(), QStringLiteral("1:1映射"));
    dialog.Button(Crossbar::IDC_EXIT)->click();
    EXPECT_FALSE(dialog.isVisible());
}

// ---- Mouse ----------------------------------------------------------------------------------

TEST_F(audioMatrixDlg, HoverTakesTheCellFirstThenAHeaderAndIsNeverReset)
{
    Crossbar& dialog = Open(3, false);
    const CAudioMatrixGrid& grid = dialog.Grid();
    const CRect cell = grid.Cell(4, 6);
    // The rows build on each other and must stay in this order: row 9 keeps column 6 from the cell
    // visited before it, and column 2 then keeps row 9.
    const struct {
        const char* what;
        CPoint pt;
        int input, output, state;
    } moves[] = {
        {"over a switch square", CrossbarMiddle(grid.SwitchSquare(4, 6)), 4, 6, 1},
        {"in the cell beside the square", {cell.left + 1, cell.top + 1}, 4, 6, 0},
        {"over the square again", CrossbarMiddle(grid.SwitchSquare(4, 6)), 4, 6, 1},
        {"a row header keeps the column", CrossbarMiddle(grid.RowHeader(9)), 9, 6, 0},
        {"a column header keeps the row", CrossbarMiddle(grid.ColumnHeader(2)), 9, 2, 0},
        {"the corner changes nothing", {5, 5}, 9, 2, 0},
        {"beside the grid changes nothing", {grid.GridRect().right + 5, 100}, 9, 2, 0},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.what);
        Move(m.pt);
        EXPECT_EQ(dialog.GetHoverInput(), m.input);
        EXPECT_EQ(dialog.GetHoverOutput(), m.output);
        EXPECT_EQ(dialog.GetCellState(), m.state);
    }
}

// Logical number n stands for the physical channels 2n - 1 (odd) and 2n (even), on the input and
// the output side alike. The expected maps hold physical numbers, while the grid is clicked by
// logical ones.
TEST_F(audioMatrixDlg, AClickSwitchesBothChannelsOfTheRouteOnTheCardAndADoubleClickFeedsEveryOutput)
{
    Connect();
    Crossbar& dialog = Open();
    EXPECT_EQ(dialog.GetChannel(), 3);
    const CrossbarFeeds before = SimFeeds();
    ASSERT_EQ(before, (CrossbarFeeds{{1, 1}, {2, 2}, {8, 6}, {9, 9}}));
    EXPECT_EQ(Pixel(Square(1, 1)), QColor(Qt::white)) << "a route read from the card";
    EXPECT_EQ(Pixel(SquareCorner(5, 3)), kCrossbarGrey);

    // Input 5 -> output 3: physical 9 -> 5 and 10 -> 6.
    Click(Square(5, 3));
    CrossbarFeeds routed = before;
    routed[5] = 9;
    routed[6] = 10;
    EXPECT_EQ(SimFeeds(), routed);
    EXPECT_EQ(dialog.GetCellState(), 1) << "the release";
    // The cursor has to leave the square before its colour is read, since a hovered square is
    // painted in the hover colour whether or not it is routed.
    Move(Square(9, 9));
    EXPECT_EQ(Pixel(Square(5, 3)), QColor(Qt::white));

    // A click on a routed square takes the route off again, on both channels, and leaves the other
    // routes alone.
    Click(Square(5, 3));
    EXPECT_EQ(SimFeeds(), before);
    Move(Square(9, 9));
    EXPECT_EQ(Pixel(SquareCorner(5, 3)), kCrossbarGrey);

    // The first click of the double click routes input 7 to output 2, the double click then
    // feeds it to every output of the map on both channels.
    DoubleClick(Square(7, 2));
    // Input 7 is physical 13 and 14. Each output holds one input, so the routes from before are
    // replaced, and the one made by the first click is simply part of the result.
    CrossbarFeeds everywhere;
    for (int o = 1; o <= 16; ++o) {
        everywhere[2 * o - 1] = 13;
        everywhere[2 * o] = 14;
    }
    EXPECT_EQ(SimFeeds(), everywhere);
    for (int o = 1; o <= 16; ++o) {
        // The layer's own map has to agree with the card on both channels, because the dialog
        // paints from the layer.
        EXPECT_EQ(m_layout.IsEvenRouted(7, o), 1) << o;
        EXPECT_EQ(m_layout.IsOddRouted(7, o), 1) << o;
    }
}

TEST_F(audioMatrixDlg, ResetLeavesTheCardWithoutRoutesAndOneToOneThenFeedsEachOutputItsInput)
{
    Connect();
    Crossbar& dialog = Open();
    ASSERT_EQ(SimFeeds(), (CrossbarFeeds{{1, 1}, {2, 2}, {8, 6}, {9, 9}}));

    dialog.Button(Crossbar::IDC_RESET)->click();
    EXPECT_EQ(SimFeeds(), CrossbarFeeds{}) << "input 3 on output 4 and input 5 on output 5 too";
    // Reading the map again checks what the card now reports rather than what the layer noted down
    // during the reset.
    ASSERT_EQ(m_layout.ReadChannelMap(3), 1);
    for (const auto& [output, pair] : m_layout.GetChannelMap())
        EXPECT_EQ(pair, std::make_pair(0, 0)) << output;
    // The first square was routed on both channels and the second on the even one only. No mouse
    // event has been sent, so no hover colour can cover either of them.
    for (const auto& [input, output] : {std::pair{1, 1}, std::pair{3, 4}})
        EXPECT_EQ(Pixel(SquareCorner(input, output)), kCrossbarGrey) << input << " -> " << output;

    dialog.Button(Crossbar::IDC_ONE_TO_ONE)->click();
    CrossbarFeeds oneToOne;
    for (int channel = 1; channel <= 32; ++channel)
        oneToOne[channel] = channel;
    EXPECT_EQ(SimFeeds(), oneToOne);
    for (int o = 1; o <= 16; ++o)
        EXPECT_EQ(Pixel(Square(o, o)), QColor(Qt::white)) << o;
}

TEST_F(audioMatrixDlg, WhatTheLayerHoldsIsShownAfterARefusalAndAnUnreadCardSwitchesNothing)
{
    Connect();
    Open();
    // The card refuses the even channel; the odd one is switched and the square stays empty,
    // as the map shows no route on the even channel.
    ASSERT_TRUE(m_sim.Refuse("HT_AudioSwitch", 1));
    // Input 2 is physical 3 and 4, output 6 is physical 11 and 12: 3 -> 11 arrives and 4 -> 12 is
    // refused.
    Click(Square(2, 6));
    Move(Square(9, 9));
    EXPECT_EQ(SimFeeds()[11], 3);
    // count() tells a missing route from one to input 0, which operator[] would not, as it inserts
    // a 0 for a missing key.
    EXPECT_EQ(SimFeeds().count(12), 0u);
    EXPECT_EQ(m_layout.IsOddRouted(2, 6), 1);
    EXPECT_EQ(Pixel(SquareCorner(2, 6)), kCrossbarGrey);
    m_dialog.reset();

    // The layer holds card 3's routes, not card 4's: the grid of card 4 is empty and nothing of
    // it switches.
    ASSERT_TRUE(m_sim.ResetCalls());
    // Without a read the layer still holds card 3, where 1 -> 1 is routed. A grey square (1, 1)
    // therefore shows that the dialog compares its card with the layer's and does not paint
    // another card's routes.
    Crossbar& other = Open(4, false);
    EXPECT_EQ(Pixel(SquareCorner(1, 1)), kCrossbarGrey);
    Click(Square(1, 1));
    DoubleClick(Square(2, 2));
    other.Button(Crossbar::IDC_RESET)->click();
    other.Button(Crossbar::IDC_ONE_TO_ONE)->click();
    EXPECT_EQ(m_sim.CallCount("HT_AudioSwitch"), 0);
    m_dialog.reset();

    // A layer that never read a card: the same.
    CAudioCardLayout fresh;
    // Built by hand because Open passes the fixture's layer, which has already read card 3.
    m_dialog = std::make_unique<Crossbar>(nullptr, &fresh, &m_names);
    m_dialog->SetChannel(3);
    m_dialog->show();
    Click(Square(1, 2));
    m_dialog->Button(Crossbar::IDC_ONE_TO_ONE)->click();
    EXPECT_EQ(m_sim.CallCount("HT_AudioSwitch"), 0);
    EXPECT_EQ(Pixel(SquareCorner(1, 1)), kCrossbarGrey);
}

// ---- Names ----------------------------------------------------------------------------------

TEST_F(audioMatrixDlg, ARenameIsCutToSixtyCharactersAndStoredAtOnce)
{
    LoadNames("<channel id=\"2\" InputName=\"Lectern\" OutputName=\"Hall left\" />");
    Crossbar& dialog = Open(3, false);
    EXPECT_EQ(dialog.GetInputName(2), QStringLiteral("Lectern"));
    EXPECT_EQ(dialog.GetOutputName(2), QStringLiteral("Hall left"));

    const QString sixtyOne = QString(60, QLatin1Char('a')) + QLatin1Char('b');
    // A character outside the basic plane across the cut goes as a whole.
    const QString pairAtCut = QString(59, QLatin1Char('c')) + QString::fromUtf8("\xF0\x9F\x8E\xA4") + QStringLiteral("dd");
    // The second typed name has 59 letters, a character of two UTF-16 units and two more letters.
    // A cut after 60 units would keep half of that character, so it is dropped whole and 59
    // letters are stored.
    const struct {
        const char* what;
        CPoint header;
        QString typed;
        QString stored;
        bool input;
    } renames[] = {
        {"row header", CrossbarMiddle(dialog.Grid().RowHeader(2)), sixtyOne, QString(60, QLatin1Char('a')), true},
        {"column header", CrossbarMiddle(dialog.Grid().ColumnHeader(2)), pairAtCut, QString(59, QLatin1Char('c')), false},
    };
    for (const auto& r : renames) {
        SCOPED_TRACE(r.what);
        testsupport::ModalScript script;
        // The step is queued before the double click because the rename dialog is modal:
        // DoubleClick does not return until the step has accepted it. The captured loop variable
        // is therefore still alive when the step runs.
        script.Then<CModifyMatrixName>([&](CModifyMatrixName* d) {
            QLineEdit* edit = d->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->text(), r.input ? QStringLiteral("Lectern") : QStringLiteral("Hall left"));
            edit->setText(r.typed);
            d->accept();
        });
        DoubleClick(r.header);
        EXPECT_EQ(script.Done(), 1);
        EXPECT_EQ(r.input ? dialog.GetInputName(2) : dialog.GetOutputName(2), r.stored);

        // A second store reads the file from disk, which shows that the rename was written without
        // any separate save.
        CAudioDeviceStore reread;
        ASSERT_EQ(reread.Load(m_folder.File("AudioMatrix.xml")), 1);
        QString name;
        if (r.input)
            reread.GetInputName(3, 2, &name, 0);
        else
            reread.GetOutputName(3, 2, &name, 0);
        EXPECT_EQ(name, r.stored);
    }
    // The closing quote in the search text makes sure the stored name ends after the 60th letter.
    EXPECT_NE(m_folder.Read("AudioMatrix.xml").indexOf("InputName=\"" + QByteArray(60, 'a') + "\""), -1);
}

TEST_F(audioMatrixDlg, ARenameTheStoreCannotTakeChangesNothing)
{
    // Without an audio device file the store holds no channel.
    Crossbar& dialog = Open(3, false);
    EXPECT_EQ(dialog.GetInputName(4), QString());
    testsupport::ModalScript script;
    script.Then<CModifyMatrixName>([](CModifyMatrixName* d) {
        d->findChild<QLineEdit*>()->setText(QStringLiteral("Lectern"));
        d->accept();
    });
    DoubleClick(CrossbarMiddle(dialog.Grid().RowHeader(4)));
    // The step did run, so the name stayed empty because the store turned it down and not because
    // the dialog never opened.
    EXPECT_EQ(script.Done(), 1);
    EXPECT_EQ(dialog.GetInputName(4), QString());
    EXPECT_FALSE(QFile::exists(m_folder.File("AudioMatrix.xml")));
}

// ---- Painting -------------------------------------------------------------------------------

TEST_F(audioMatrixDlg, TheHoveredSquareAndHeadersAreGreenOverTheSquareAndRedWhenClicked)
{
    Crossbar& dialog = Open(3, false);
    const CAudioMatrixGrid& grid = dialog.Grid();
    const CRect row = grid.RowHeader(2);
    const CRect column = grid.ColumnHeader(3);
    // Two pixels in from the corner clears the header's frame, which keeps its own colour while
    // the inside changes.
    const CPoint rowInside{row.left + 2, row.top + 2};
    const CPoint columnInside{column.left + 2, column.top + 2};

    EXPECT_EQ(Pixel(SquareCorner(2, 3)), kCrossbarGrey);
    EXPECT_EQ(Pixel({row.left, row.top}), QColor(100, 100, 100));
    // The grid lines have the same red as a clicked square. This pixel lies in the cell but left
    // of its square, so it can only be the line.
    EXPECT_EQ(Pixel({grid.Cell(2, 3).left + 1, grid.Cell(2, 3).top + grid.CellHeight() / 2}), kCrossbarRed) << "a grid line";

    Move(Square(2, 3));
    EXPECT_EQ(Pixel(Square(2, 3)), kCrossbarGreen);
    EXPECT_EQ(Pixel(rowInside), kCrossbarGreen);
    EXPECT_EQ(Pixel(columnInside), kCrossbarGreen);
    EXPECT_EQ(Pixel({row.left, row.top}), QColor(100, 100, 100)) << "the frame stays";
    // The square is a pixel short at its right and bottom.
    const CRect square = grid.SwitchSquare(2, 3);
    EXPECT_EQ(Pixel({square.right - 1, square.top + 1}), kCrossbarGrey);
    EXPECT_EQ(Pixel({square.right - 2, square.bottom - 2}), kCrossbarGreen);

    // The button is left down on purpose: state 3 and the red last only until the release, which
    // takes the state back to 1 over the square.
    Press(Square(2, 3));
    EXPECT_EQ(dialog.GetCellState(), 3);
    EXPECT_EQ(Pixel(Square(2, 3)), kCrossbarRed);
    EXPECT_EQ(Pixel(rowInside), kCrossbarRed);

    // In the cell beside its square the hovered square is drawn as any other.
    Move({grid.Cell(2, 3).left + 1, grid.Cell(2, 3).top + 1});
    // The hover still names row 2 and column 3, so the header stays green, but with the cursor
    // beside the square the state is 0 and the square loses its colour.
    EXPECT_EQ(Pixel(SquareCorner(2, 3)), kCrossbarGrey);
    EXPECT_EQ(Pixel(rowInside), kCrossbarGreen);
}

TEST_F(audioMatrixDlg, TheInformationBoxFollowsTheCursorAndTurnsAtTheGridsRightAndBottomEdges)
{
    LoadNames("<channel id=\"1\" InputName=\"Lectern\" OutputName=\"" + QByteArray(60, 'W') + "\" />");
    Crossbar& dialog = Open(3, false);
    const CAudioMatrixGrid& grid = dialog.Grid();

    const CPoint middle = CrossbarMiddle(grid.Cell(2, 2));
    Move(middle);
    const CRect box = dialog.InfoBoxAt(middle);
    // The box stands 20 pixels right of and below the cursor and is 260 x 100 unless a name needs
    // more width.
    EXPECT_EQ(box, (CRect{middle.x + 20, middle.y + 20, middle.x + 280, middle.y + 120}));
    EXPECT_EQ(Pixel({box.left + 3, box.top + 3}), kCrossbarBoxFill);
    EXPECT_EQ(Pixel({box.left, box.top}), QColor(100, 100, 100));

    const struct {
        const char* what;
        CPoint cursor;
        bool left, up;
    } turns[] = {
        {"near the right edge", CrossbarMiddle(grid.Cell(2, 16)), true, false},
        {"near the bottom edge", CrossbarMiddle(grid.Cell(16, 2)), false, true},
        {"near the bottom right corner", CrossbarMiddle(grid.Cell(16, 16)), true, true},
    };
    for (const auto& t : turns) {
        SCOPED_TRACE(t.what);
        Move(t.cursor);
        const CRect turned = dialog.InfoBoxAt(t.cursor);
        // A turned box ends 20 pixels left of the cursor whatever its width, so its right edge is
        // checked. An unturned one starts 20 pixels to the right, which puts its right edge at the
        // cursor plus 20 plus its width.
        EXPECT_EQ(turned.right, t.left ? t.cursor.x - 20 : t.cursor.x + 20 + turned.Width());
        // Turned upwards, the box ends 20 above the cursor and is 100 high, so its top is at y -
        // 120.
        EXPECT_EQ(turned.top, t.up ? t.cursor.y - 120 : t.cursor.y + 20);
        EXPECT_EQ(Pixel({turned.left + 3, turned.top + 3}), kCrossbarBoxFill);
    }

    // Over the hovered row's header, and widened for a long name.
    const CPoint header = CrossbarMiddle(grid.RowHeader(1));
    Move(header);
    EXPECT_EQ(dialog.InfoBoxAt(header).Width(), 260);
    const CPoint longName = CrossbarMiddle(grid.ColumnHeader(1));
    Move(longName);
    // Output 1 carries sixty wide letters, which do not fit in the usual 260 pixels; the short
    // input name over the row header did.
    EXPECT_GT(dialog.InfoBoxAt(longName).Width(), 260);
    // Outside the headers and the grid there is none.
    Move({5, 5});
    EXPECT_EQ(dialog.InfoBoxAt({5, 5}), CRect{});
}

// ---- Opening from the source tree ---------------------------------------------------------

TEST_F(audioMatrixDlg, TheSourceTreesAudioCardCommandReadsTheCardAndOpensItsCrossbar)
{
    Connect();
    // The tree of the processor's inputs as the processor reports them.
    CSourceTreeContext context;
    // The list comes from the device call and has to be handed back to HT_DestroySlotCardList. The
    // records and names are copied into the context before that, since the tree works from the
    // context afterwards.
    tagINPUTSOURCE_LIST* list = nullptr;
    ASSERT_TRUE(HT_QueryAllSlotCardList(g_lDeviceHandle, &list));
    for (int i = 0; i < list->nCount; ++i) {
        const tagSourceRecord record = tagSourceRecord::FromSlotCard(list->pItems[i]);
        context.sources[0].push_back(record);
        context.sourceNames[record.nSlotId] = AnsiToWide(record.szName);
    }
    HT_DestroySlotCardList(&list);
    context.strings[CSignalSourceTree::kRootCaptionString] = QStringLiteral("处理器输入");
    QWidget host;
    CSignalSourceTree tree;
    tree.SetContext(&context);
    ASSERT_EQ(tree.CreateTree(&host, 1142), 1);
    tree.Refill();
    const QList<QTreeWidgetItem*> items = tree.findItems(QStringLiteral("Audio card 3"), Qt::MatchRecursive);
    ASSERT_FALSE(items.isEmpty());
    // The card number sits above the low eight bits of the item's data: 3 << 8 is 768, with the
    // low byte 0.
    ASSERT_EQ(CSignalSourceTree::ItemData(items.front()), 3u << 8);

    // The handler answers with a command number in place of a menu shown to the user, so no menu
    // waits for input. It is set for the whole process, which is why the previous one is kept and
    // put back below.
    const PopupMenuHandler previous = SetPopupMenuHandler([](QMenu&, const QPoint&) { return 33126; });
    testsupport::ModalScript script;
    script.Then<Crossbar>([](Crossbar* d) {
        EXPECT_EQ(d->GetChannel(), 3);
        // The command reads the card into the shared layer and not into the fixture's m_layout, so
        // the shared instance is the one to check.
        EXPECT_EQ(CAudioCardLayout::GetInstance().GetMapCard(), 3);
        const QImage picture = d->grab().toImage();
        const CPoint routed = CrossbarMiddle(d->Grid().SwitchSquare(1, 1));
        EXPECT_EQ(picture.pixelColor(routed.x, routed.y), QColor(Qt::white));
        d->Button(Crossbar::IDC_EXIT)->click();
    });
    // The item must be scrolled into view first, as the click goes to the viewport at the place
    // where the item is drawn. The click returns only after the scripted step has closed the
    // crossbar through its exit button.
    tree.scrollToItem(items.front());
    QTest::mouseClick(tree.viewport(), Qt::RightButton, Qt::NoModifier, tree.visualItemRect(items.front()).center());
    SetPopupMenuHandler(previous);
    EXPECT_EQ(script.Done(), 1);
}
