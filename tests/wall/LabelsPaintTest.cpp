// The window and screen texts drawn by the paint pass: captions rewritten, label lines kept
// inside their clips, screen names from the store; and a picture of a labelled wall,
// <build>/wall-labels.png, for a look by eye at the Chinese texts.
#include "PaintFixture.h"

#include "wall/view/WallLabelContext.h"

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
