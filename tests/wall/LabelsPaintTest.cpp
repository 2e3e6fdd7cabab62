// The window and screen texts drawn by the paint pass: captions rewritten, label lines kept
// inside their clips, screen names from the store; and a picture of a labelled wall,
// <build>/wall-labels.png, for a look by eye at the Chinese texts.
#include "PaintFixture.h"

#include "wall/view/GdiPaint.h"
#include "wall/view/WallLabelContext.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

#include <algorithm>

using namespace walltest;

namespace {

const QColor kBlack(0, 0, 0);

class labels_paint : public PaintFixture {
protected:
    void SetUp() override
    {
        PaintFixture::SetUp();
        labelContext.strings = {{1080, QStringLiteral("矩阵输入:")}, {1081, QStringLiteral("矩阵输出:")},
                                {1082, QStringLiteral("窗口位置")},  {1083, QStringLiteral("窗口大小")}};
        labelContext.sourceNames[{1, 3}] = QStringLiteral("会议室电脑");
        labelContext.windowNames[1] = QStringLiteral("大厅");
        view.SetLabelContext(&labelContext);
    }

    // Ink of the label lines: black pixels in the rows under the caption.
    int InkBelowCaption(const CRect& columns, const CRect& window) const
    {
        return CountColour({columns.left, window.top + 16, columns.right, window.top + 16 + 3 * 16}, kBlack);
    }

    CWallLabelContext labelContext;
};

TEST_F(labels_paint, LabelLinesStayInsideTheirWindowAndOnlyProcessorTypesTwoAndFourHaveThem)
{
    // Narrow, so the lines are longer than the window is wide. The grid under the window has
    // black dots of its own, so ink is compared with the same wall painted by type 0.
    struct Result {
        int inside = 0;
        int right = 0;
        QString caption;
    };
    auto paintAs = [&](int type) {
        context.nProcessorType = type;
        view.m_wall.windows[0].clear();
        Start();
        const CRect cell = Cell(1);
        const CRect rc{cell.left + 20, cell.top + 20, cell.left + 90, cell.top + 120};
        AddWindow(rc, 0xFFFFFF, 1).SetName(QStringLiteral("stale"));
        Paint();
        return Result{InkBelowCaption({rc.left + 2, 0, rc.right - 1, 0}, rc),
                      InkBelowCaption({rc.right + 2, 0, rc.right + 200, 0}, rc), view.m_wall.windows[0][0].Name()};
    };
    const Result none = paintAs(0);
    EXPECT_EQ(none.caption, QStringLiteral("Win-1"));
    EXPECT_EQ(none.inside, 0);
    for (int type : {2, 4}) {
        SCOPED_TRACE(type);
        const Result labelled = paintAs(type);
        EXPECT_EQ(labelled.caption, QStringLiteral("Win-1"));
        EXPECT_GT(labelled.inside, 0);
        EXPECT_EQ(labelled.right, none.right);
    }
}

TEST_F(labels_paint, ScreenNameIsTheFirstNameOfTheScreensChannel)
{
    labelContext.wallChannels[{0, 2}] = QStringLiteral("东门");
    EXPECT_EQ(view.CExampleView::ScreenNameText(0, 2), QStringLiteral("东门"));
    EXPECT_EQ(view.CExampleView::ScreenNameText(0, 3), QString());
    EXPECT_EQ(view.CExampleView::ScreenNameText(1, 2), QString());
}

TEST_F(labels_paint, PictureOfALabelledWall)
{
    context.nProcessorType = 4;
    paintContext.bShowScreenNames[0] = 1;
    view.names[1] = QStringLiteral("东门");
    labelContext.cutModes[{3, 1}] = QStringLiteral("左半");
    Start();
    const CRect cell = Cell(1);
    tagWallWindow& w = AddWindow({cell.left + 10, cell.top + 10, cell.right + 60, cell.bottom - 10}, 0xE0FFE0, 1);
    w.nSource = 3;
    w.nKind = 1;
    w.nCutMode = 1;
    w.rcWall = {0, 0, 1919, 1079};
    Paint();
    const QString path = QStringLiteral(TESSALY_BINARY_DIR "/wall-labels.png");
    ASSERT_TRUE(view.BackBuffer().save(path, "PNG"));
}

}  // namespace

namespace {

// A caption longer than its bar (an operator's window name of any length) ends in an ellipsis
// before the caption buttons, and the tool tip over the bar shows it whole; a caption that fits
// shows whole and has no tip.
TEST_F(labels_paint, ALongCaptionIsShortenedAndItsToolTipShowsItWhole)
{
    const QString longName = QStringLiteral("North entrance weather and traffic overview for the morning shift");
    struct Case {
        const char* what;
        QString name;
        int width;
        bool shortened;
    };
    const Case cases[] = {
        {"short name", QStringLiteral("大厅"), 200, false},
        {"operator's long name", longName, 200, true},
        {"operator's long Chinese name", QStringLiteral("北门入口天气与交通概览早班大屏左上角窗口"), 200, true},
        {"long name, window wide enough", longName, 900, false},
        // Narrower than the caption buttons: still a letter and an ellipsis.
        {"window narrower than its buttons", longName, 40, true},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view.m_wall.windows[0].clear();
        labelContext.windowNames[1] = c.name;
        const CRect cell = Cell(1);
        const CRect rc{cell.left + 5, cell.top + 5, cell.left + 5 + c.width, cell.top + 150};
        AddWindow(rc, 0xFFFFFF, 1);
        Paint();
        const QString whole = QStringLiteral("Win-1[%1]").arg(c.name);
        const CPoint onCaption{rc.left + 8, rc.top + 5};
        EXPECT_EQ(view.ShortenedCaptionAt(onCaption), c.shortened ? whole : QString());
        // The body under the caption has no tip.
        EXPECT_EQ(view.ShortenedCaptionAt({rc.left + 8, rc.top + 40}), QString());
        if (!c.shortened)
            continue;
        const QPoint client(onCaption.x - view.GetScrollPosition().x, onCaption.y - view.GetScrollPosition().y);
        QHelpEvent help(QEvent::ToolTip, client, view.viewport()->mapToGlobal(client));
        QApplication::sendEvent(view.viewport(), &help);
        EXPECT_EQ(QToolTip::text(), whole);
        QToolTip::hideText();
    }
}

// However narrow the room, a caption shows at least its first character; a caption fitted
// before follows its room when the room changes.
TEST_F(labels_paint, AFittedCaptionIsNeverEmpty)
{
    const QFont font(QStringLiteral("WenQuanYi Micro Hei"), 9);
    const QFontMetrics metrics(font);
    const QString caption = QStringLiteral("Win-12[Lobby]");
    EXPECT_EQ(FittedCaption(caption, font, 1000), caption);
    for (const int room : {-10, 0, 5, 20, 60, 60}) {
        SCOPED_TRACE(room);
        const QString shown = FittedCaption(caption, font, room);
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        EXPECT_GE(shown.size(), 2);
        EXPECT_TRUE(caption.startsWith(shown.chopped(1)));
        EXPECT_LE(metrics.horizontalAdvance(shown), std::max(room, metrics.horizontalAdvance(shown.left(1) + QChar(0x2026))));
    }
    EXPECT_EQ(FittedCaption(caption, font, metrics.horizontalAdvance(caption)), caption);
}

}  // namespace
