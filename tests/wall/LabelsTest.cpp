// The texts written on windows and screens, composed with fixed font metrics (every character
// 8 pixels wide) so places and clips are exact.
#include "wall/view/WallLabels.h"

#include <gtest/gtest.h>

#include <ostream>

// Fills an in-memory label store, has the label composer turn a window into text lines, and
// compares text, position and clip with literal values. The fixture owns the store, the metrics
// and the settings; a test changes these first and then asks for a composer. Expected places are
// measured from one window shape: unshifted text starts 3 pixels in from its left edge, at x 103,
// and the first row is 16 below its top, at y 216. The printer stands outside the unnamed
// namespace because GoogleTest finds it by argument-dependent lookup in the namespace of
// tagLabelLine.
inline void PrintTo(const tagLabelLine& line, std::ostream* os)
{
    *os << '"' << line.text.toStdString() << "\" at (" << line.pt.x << ", " << line.pt.y << ") clip (" << line.clip.left
        << ", " << line.clip.top << ", " << line.clip.right << ", " << line.clip.bottom << ")";
}

namespace {

class FixedMetrics : public ILabelMetrics {
public:
    // Counts UTF-16 units, so a Chinese character is as wide as a Latin one: "PC [VGA]" is 8 units
    // and 64 pixels.
    int TextWidth(const QString& text) const override { return 8 * static_cast<int>(text.size()); }
};

// A window of 400 x 300 at (100, 200) on the view, at wall pixels (1920, 1080)-(3839, 2159).
tagWallWindow Window(int kind, int source = 3, int cutMode = 0)
{
    tagWallWindow w;
    w.nPos = 7;
    w.rcWindow = {100, 200, 500, 500};
    // The far edges are inclusive: the size line expects 3839 - 1920 + 1 = 1920 by 2159 - 1080 + 1
    // = 1080. These are the same numbers as the top-left corner, so the position and size lines
    // differ by their prefix alone. rcWindow above has exclusive edges, 500 - 100 = 400.
    w.rcWall = {1920, 1080, 3839, 2159};
    w.nKind = kind;
    w.nSource = source;
    w.nCutMode = cutMode;
    return w;
}

class labels : public ::testing::Test {
protected:
    labels()
    {
        // Strings 1080 and 1081 bring their own colon. The others have none here, and the expected
        // texts show it added during composition.
        ctx.strings = {{1064, QStringLiteral("序号")},     {1079, QStringLiteral("关联矩阵")},
                       {1080, QStringLiteral("矩阵输入:")}, {1081, QStringLiteral("矩阵输出:")},
                       {1082, QStringLiteral("窗口位置")},  {1083, QStringLiteral("窗口大小")}};
    }

    // Built anew on each call, so a test may change ctx or settings between two calls and the next
    // composition sees the change.
    CWallLabels Labels() const { return CWallLabels(ctx, metrics, settings); }

    // Returns the first match as a pointer into the given vector, so the result is valid only
    // while that vector lives. A caller that passes a temporary must use the result within the
    // same full expression.
    static const tagLabelLine* Find(const tagLabelLines& lines, const QString& prefix)
    {
        for (const tagLabelLine& line : lines)
            if (line.text.startsWith(prefix))
                return &line;
        return nullptr;
    }

    CWallLabelContext ctx;
    FixedMetrics metrics;
    // The first height is the scaled one and the second the configured one. They are equal here,
    // so a test that must tell them apart sets its own values.
    tagLabelSettings settings{16, 16, 0};
};

// Equals rcWindow of Window(), the clip expected for text that is not confined to one picture of
// the window.
const CRect kWindow{100, 200, 500, 500};

// For kind 4 the text depends on the input table entry of the source: no entry gives HDMI, while 0
// and 5 both give HDCP. Kinds outside the known ones, such as -1 and 18, give an empty text, not
// an error.
TEST_F(labels, SignalTypeOfEveryKind)
{
    struct Case {
        int kind;
        int inputValue;  // -1: the channel is not in the input table
        const char* text;
    };
    const Case cases[] = {
        {0, -1, "NULL"},  {1, -1, "VGA"},     {2, -1, "DVI"},      {3, -1, "SDI"},   {4, -1, "HDMI"},
        {4, 0, "HDCP"},   {4, 1, "HDMI"},     {4, 2, "DVI"},       {4, 3, "HDBASE"}, {4, 5, "HDCP"},
        {5, -1, "DUAL"},  {6, -1, "DUAL"},    {7, -1, "VIDEO"},    {10, -1, "VIDEO"}, {11, -1, "IP"},
        {12, -1, "SPF"},  {13, -1, ""},       {14, -1, "IP-E"},    {15, -1, "DP"},   {16, -1, "Fiber-E"},
        {17, -1, "HDMI-E"}, {18, -1, ""},     {-1, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " value " << c.inputValue);
        // Cleared on each pass, or a kind 4 row with -1 would still find the value of an earlier
        // row.
        ctx.inputTable.clear();
        if (c.inputValue >= 0)
            ctx.inputTable[3] = c.inputValue;
        EXPECT_EQ(Labels().GetSignalTypeText(Window(c.kind)), QString::fromUtf8(c.text));
    }
}

TEST_F(labels, CaptionIsRewrittenOnEveryCompositionWithTheWindowName)
{
    // Needs a modifiable window, because CaptionText also stores the caption it builds in the
    // window, replacing the name set here.
    tagWallWindow w = Window(1);
    w.SetName(QStringLiteral("operator text"));
    EXPECT_EQ(Labels().CaptionText(w, 0), QStringLiteral("Win-7"));
    EXPECT_EQ(w.Name(), QStringLiteral("Win-7"));

    // Names are looked up by nPos, which is 7 for windows from Window().
    ctx.windowNames[7] = QStringLiteral("大厅");
    EXPECT_EQ(Labels().CaptionText(w, 0), QStringLiteral("Win-7[大厅]"));
    // The name stays out of the stored caption.
    EXPECT_EQ(w.Name(), QStringLiteral("Win-7"));
}

TEST_F(labels, ProcessorWindowLines)
{
    // The key is the list number and then the source number; 3 is the default source of Window().
    ctx.sourceNames[{1, 3}] = QStringLiteral("PC 3");
    const tagLabelLines lines = Labels().WindowLines(Window(1), {});
    // The rows are not evenly spaced: 200 + 16 = 216, then 17 more to 233, then 16 more to 249.
    const tagLabelLines expected = {
        {QStringLiteral("窗口位置:[1920,1080]"), {103, 216}, kWindow},
        {QStringLiteral("窗口大小:[1920,1080]"), {103, 233}, kWindow},
        {QStringLiteral("PC 3 [VGA]"), {103, 249}, kWindow},
    };
    EXPECT_EQ(lines, expected);
}

// The lock moves the first line from x 103 to 119, a shift of 16, and leaves the rows below at the
// margin.
TEST_F(labels, LockedWindowShiftsOnlyItsPositionLine)
{
    ctx.sourceNames[{1, 3}] = QStringLiteral("PC 3");
    for (int locked : {0, 1}) {
        SCOPED_TRACE(locked);
        tagWallWindow w = Window(1);
        w.bLocked = locked;
        const tagLabelLines lines = Labels().WindowLines(w, {});
        // Must stop the test on a wrong count, since the lines are indexed next.
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0].pt, CPoint(locked ? 119 : 103, 216));
        EXPECT_EQ(lines[1].pt, CPoint(103, 233));
        EXPECT_EQ(lines[2].pt, CPoint(103, 249));
    }
}

TEST_F(labels, SourceLineEndsInEmptyBracketsForKindsWithoutAType)
{
    ctx.sourceNames[{1, 3}] = QStringLiteral("PC 3");
    for (int kind : {13, 18}) {
        const tagLabelLines lines = Labels().WindowLines(Window(kind), {});
        EXPECT_NE(Find(lines, QStringLiteral("PC 3 []")), nullptr) << kind;
    }
}

TEST_F(labels, CutModeNameFollowsTheMeasuredSourceTextWrittenOrNot)
{
    ctx.cutModes[{3, 2}] = QStringLiteral("Left");
    struct Case {
        const char* name;    // source name, empty for none
        int x;               // the cut-mode name's x
        bool sourceWritten;
    };
    // " [HDMI]" is 7 characters, "PC 3 [HDMI]" 11; the name goes 10 pixels after them.
    const Case cases[] = {{"", 103 + 56 + 10, false}, {"PC 3", 103 + 88 + 10, true}};
    // The named case runs last and its name stays in the store, so the three lines counted after
    // the loop are position, size and source.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctx.sourceNames.clear();
        if (*c.name)
            ctx.sourceNames[{1, 3}] = QString::fromUtf8(c.name);
        const tagLabelLines lines = Labels().WindowLines(Window(4, 3, 2), {});
        const tagLabelLine* cut = Find(lines, QStringLiteral("Left"));
        ASSERT_NE(cut, nullptr);
        EXPECT_EQ(*cut, (tagLabelLine{QStringLiteral("Left"), {c.x, 249}, kWindow}));
        // With no source name the line itself is left out, yet its width, leading space included,
        // still places the cut-mode name at 103 + 56 + 10 = 169.
        EXPECT_EQ(Find(lines, QStringLiteral("PC 3")) != nullptr, c.sourceWritten);
    }
    // No cut mode, or one without a record: no name.
    for (int mode : {0, 3})
        EXPECT_EQ(Labels().WindowLines(Window(4, 3, mode), {}).size(), 3u) << mode;
}

// An ordinary input uses the label of sub-input 0. A quad input uses the sub-input numbered like
// its cut mode; with cut mode 0 it gathers the routed sub-inputs and lists their matrix input
// numbers instead of a channel name. With a on 1 and b on 3 the result is "Matrix B[5,7]": the
// numbers in sub-input order, the matrix name from the last one. A channel name of one character
// suppresses the line.
TEST_F(labels, MatrixLine)
{
    settings.bMatrixControl = 1;
    ctx.sourceNames[{1, 3}] = QStringLiteral("PC");
    struct Case {
        const char* name;
        int kind;  // 1: after "PC [VGA]" (8 characters), 9: after "PC [VIDEO]" (10)
        int cutMode;
        std::map<int, CWallLabelContext::MatrixLabel> bySub;
        const char* text;  // empty: no line
    };
    const CWallLabelContext::MatrixLabel a{QStringLiteral("Matrix A"), 5, QStringLiteral("Cam 5")};
    const CWallLabelContext::MatrixLabel b{QStringLiteral("Matrix B"), 7, QStringLiteral("Cam 7")};
    const CWallLabelContext::MatrixLabel shortName{QStringLiteral("Matrix A"), 5, QStringLiteral("X")};
    const Case cases[] = {
        {"ordinary input, sub-input 0", 1, 0, {{0, a}}, "Matrix A[Cam 5]"},
        {"quad input, its cut mode's sub-input", 9, 3, {{3, b}, {1, a}}, "Matrix B[Cam 7]"},
        {"quad input, every routed sub-input", 9, 0, {{1, a}, {3, b}}, "Matrix B[5,7]"},
        {"quad input, one routed sub-input", 9, 0, {{2, a}}, "Matrix A[5]"},
        {"quad input, none routed", 9, 0, {}, ""},
        {"channel name of one character", 1, 0, {{0, shortName}}, ""},
        {"not routed", 1, 0, {{1, a}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Labels left from an earlier case would add routed sub-inputs to this one.
        ctx.matrixLabels.clear();
        for (const auto& [sub, label] : c.bySub)
            ctx.matrixLabels[{3, sub}] = label;
        const tagLabelLines lines = Labels().WindowLines(Window(c.kind, 3, c.cutMode), {});
        const tagLabelLine* line = Find(lines, QStringLiteral("Matrix"));
        if (!*c.text) {
            EXPECT_EQ(line, nullptr);
            continue;
        }
        ASSERT_NE(line, nullptr);
        // The line starts 10 pixels after the measured source text, one row below it: 103 + 64 +
        // 10 = 177 for kind 1 and 103 + 80 + 10 = 193 for kind 9.
        const int x = 103 + (c.kind == 9 ? 80 : 64) + 10;
        EXPECT_EQ(*line, (tagLabelLine{QString::fromUtf8(c.text), {x, 249 + 16}, kWindow}));
    }
}

TEST_F(labels, QuarterWindowsStepByTheUnscaledHeight)
{
    // With 24 against 16 the expected places show which height is used: the rows step by 16 (216,
    // 232, 248), and only the matrix line drops by 24, to 272.
    settings = {24, 16, 1};  // zoomed: the scaled height differs from the configured one
    ctx.cutModes[{3, 1}] = QStringLiteral("Top");
    ctx.matrixLabels[{3, 0}] = {QStringLiteral("M"), 2, QStringLiteral("Cam 2")};
    tagWallWindow w = Window(6, 3, 1);
    // The lock shift stays 16 pixels at this zoom: the position line goes to 119, not 127.
    w.bLocked = 1;
    // No source name: the source text is "[DUAL]" all the same (6 characters).
    const tagLabelLines expected = {
        {QStringLiteral("窗口位置:[1920,1080]"), {119, 216}, kWindow},
        {QStringLiteral("窗口大小:[1920,1080]"), {103, 232}, kWindow},
        {QStringLiteral("[DUAL]"), {103, 248}, kWindow},
        {QStringLiteral("Top"), {103 + 48 + 10, 232}, kWindow},
        {QStringLiteral("M[Cam 2]"), {103, 248 + 24}, kWindow},
    };
    EXPECT_EQ(Labels().QuarterWindowLines(w), expected);

    // The source name comes from list 1 whatever the current controller.
    ctx.nController = 2;
    // Both lists hold a name for source 3, so a lookup by the current controller would give
    // "Other[DUAL]". This text has no space before the bracket, unlike the one from WindowLines.
    ctx.sourceNames[{1, 3}] = QStringLiteral("Cam");
    ctx.sourceNames[{2, 3}] = QStringLiteral("Other");
    EXPECT_NE(Find(Labels().QuarterWindowLines(w), QStringLiteral("Cam[DUAL]")), nullptr);
}

TEST_F(labels, DecoderCardLines)
{
    ctx.sourceNames[{1, 3}] = QStringLiteral("Card");
    ctx.cameras[{3, 0}] = QStringLiteral("Gate");
    ctx.cameras[{3, 2}] = QStringLiteral("Yard");
    ctx.cutModes[{3, 1}] = QStringLiteral("Q1");
    settings.bMatrixControl = 1;
    ctx.matrixLabels[{3, 0}] = {QStringLiteral("M"), 2, QStringLiteral("Cam 2")};

    // The whole card of four pictures: texts in picture 0, cameras in their pictures.
    tagWallWindow w = Window(14, 3, 1);
    // The window splits at x 300 and y 350. The clip of picture 0 starts 15 pixels down and ends
    // at 349, one short of the split.
    const CRect part0{100, 215, 300, 349};
    const CRect part2{100, 350, 300, 500};
    const tagLabelLines whole = Labels().WindowLines(w, {4, -1});
    // Order counts in the comparison. The camera of picture 0 follows the source line at 249 + 16
    // = 265, while that of picture 2 starts 3 pixels inside its own corner. Pictures without a
    // camera add no line, but the last one still moves the place from which the matrix line is
    // set.
    const tagLabelLines expectWhole = {
        {QStringLiteral("窗口位置:[1920,1080]"), {103, 216}, part0},
        {QStringLiteral("窗口大小:[1920,1080]"), {103, 233}, part0},
        {QStringLiteral("Card [IP-E]"), {103, 249}, part0},
        {QStringLiteral("Gate"), {103, 265}, part0},
        {QStringLiteral("Q1"), {103, 265}, kWindow},
        {QStringLiteral("Yard"), {103, 353}, part2},
        // Picture 3 has no camera: the card lines end at its corner, the matrix line one below.
        {QStringLiteral("M[Cam 2]"), {303, 353 + 16}, kWindow},
    };
    EXPECT_EQ(whole, expectWhole);

    // A window showing picture 2 alone: its texts over the whole window.
    const tagLabelLines one = Labels().WindowLines(w, {4, 2});
    // The cut mode is still set on the window but its name is not written here. The camera of
    // picture 2 takes the row after the source, 265, and the matrix line the next, 281.
    const tagLabelLines expectOne = {
        {QStringLiteral("窗口位置:[1920,1080]"), {103, 216}, kWindow},
        {QStringLiteral("窗口大小:[1920,1080]"), {103, 233}, kWindow},
        {QStringLiteral("Card [IP-E]"), {103, 249}, kWindow},
        {QStringLiteral("Yard"), {103, 265}, kWindow},
        {QStringLiteral("M[Cam 2]"), {103, 281}, kWindow},
    };
    EXPECT_EQ(one, expectOne);
}

TEST_F(labels, MixedMatrixWindowLines)
{
    ctx.physicalOutputs[4] = {1920, 1080};
    ctx.mixOutputs[2] = QStringLiteral("Screen 2");
    ctx.mixSources[9] = QStringLiteral("Camera feed");
    tagWallWindow w = Window(1);
    // The source name is found by this signal id, not by nSource.
    w.nSignalId = 9;
    struct Case {
        const char* name;
        int language;
        int physical;
        bool outputMode;
        const char* resolution;  // empty: no line
    };
    const Case cases[] = {
        {"Chinese", 0, 4, false, "输出分辨率:[1920X1080]"},
        {"Traditional Chinese, mode 2", 1, 4, true, "輸出分辨率:[1920X1080]"},
        {"English", 2, 4, false, "Resolution :[1920X1080]"},
        {"English, mode 2", 2, 4, true, "Resolution :[1920,1080]"},
        {"no physical-output record", 2, 5, false, ""},
        {"no physical-output record, mode 2", 2, 5, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctx.nLanguage = c.language;
        const tagLabelLines lines = c.outputMode ? Labels().OutputModeLines(w, 5, {}, c.physical)
                                                 : Labels().MixWindowLines(w, c.physical, 2, 0, 1);
        // For a case without a resolution the first line must be some other text, so the remaining
        // lines are still written when the physical output has no record.
        const bool hasResolution = *c.resolution != 0;
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front().text == QString::fromUtf8(c.resolution), hasResolution);
        if (hasResolution)
            EXPECT_EQ(lines.front().pt, CPoint(103, 216));
    }
    // Mode 0/4: output name of the logical id on line 2, the source on line 3.
    ctx.nLanguage = 2;
    // The size comes from physical output 4 and the name on the second row from logical output 2.
    const tagLabelLines expected = {
        {QStringLiteral("Resolution :[1920X1080]"), {103, 216}, kWindow},
        {QStringLiteral("Screen 2"), {103, 232}, kWindow},
        {QStringLiteral("Camera feed"), {103, 248}, kWindow},
    };
    EXPECT_EQ(Labels().MixWindowLines(w, 4, 2, 0, 1), expected);
    // Mode 2: the source on line 2, the physical output's name on line 3.
    ctx.mixOutputs[4] = QStringLiteral("Out 4");
    const tagLabelLines expectedMode2 = {
        {QStringLiteral("Resolution :[1920,1080]"), {103, 216}, kWindow},
        {QStringLiteral("Camera feed"), {103, 232}, kWindow},
        {QStringLiteral("Out 4"), {103, 248}, kWindow},
    };
    EXPECT_EQ(Labels().OutputModeLines(w, 5, {}, 4), expectedMode2);
}

TEST_F(labels, MixedMatrixDecoderWindowNamesItsCameras)
{
    ctx.nLanguage = 2;
    ctx.mixSources[9] = QStringLiteral("Card");
    ctx.cameras[{6, 0}] = QStringLiteral("Gate");
    ctx.cameras[{6, 3}] = QStringLiteral("Dock");
    tagWallWindow w = Window(11);
    w.nSignalId = 9;
    // The last two arguments are the card whose cameras are looked up, 6, and its number of
    // pictures, 4.
    const tagLabelLines lines = Labels().MixWindowLines(w, 4, 2, 6, 4);
    // The camera of picture 0 is joined to the source text in brackets; the others stand in their
    // own quarters. The resolution and output name have no records, yet the source keeps the third
    // row, 248.
    const tagLabelLines expected = {
        {QStringLiteral("Card[Gate]"), {103, 248}, {100, 200, 301, 351}},
        {QStringLiteral("Dock"), {303, 353}, {300, 350, 501, 501}},
    };
    EXPECT_EQ(lines, expected);
    // Without a source name neither the source nor the cameras.
    ctx.mixSources.clear();
    EXPECT_TRUE(Labels().MixWindowLines(w, 4, 2, 6, 4).empty());
}

TEST_F(labels, RouteLinesOfPanelModeTwo)
{
    // The second value is written as the matrix input and the third as the matrix output; the
    // output line comes first.
    ctx.routes[{3, 0}] = {1, 12, 4};
    // No source name: nothing written, no route looked up, the place still moves one line.
    CPoint pos{103, 200};
    tagLabelLines lines;
    // Appends to lines and moves pos on, so a caller can go on writing below.
    Labels().SourceRouteLines(Window(1), pos, lines);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(pos, CPoint(103, 216));

    ctx.sourceNames[{1, 3}] = QStringLiteral("PC");
    const tagLabelLines expected = {
        {QStringLiteral("PC [VGA]"), {103, 216}, kWindow},
        {QStringLiteral("矩阵输出:4"), {103, 232}, kWindow},
        {QStringLiteral("矩阵输入:12"), {103, 248}, kWindow},
    };
    EXPECT_EQ(Labels().OutputModeLines(Window(1), 4, {}, 0), expected);

    // Quad inputs: sub-input 1 under the source, 18 pixels down; the others in their quarters.
    ctx.routes.clear();
    ctx.routes[{3, 1}] = {1, 5, 1};
    // Sub-inputs count from 1 and pictures from 0, so sub-input 4 belongs to picture 3, at 303,
    // 353. Sub-inputs 2 and 3 have no route and write nothing.
    ctx.routes[{3, 4}] = {1, 8, 4};
    const CRect q0{100, 215, 300, 349};
    const CRect q3{300, 350, 500, 500};
    const tagLabelLines quad = {
        {QStringLiteral("PC [VIDEO]"), {103, 216}, q0},
        {QStringLiteral("矩阵输出:1"), {103, 234}, q0},
        {QStringLiteral("矩阵输入:5"), {103, 250}, q0},
        {QStringLiteral("矩阵输出:4"), {303, 353}, q3},
        {QStringLiteral("矩阵输入:8"), {303, 369}, q3},
    };
    EXPECT_EQ(Labels().OutputModeLines(Window(9), 2, {}, 0), quad);
}

TEST_F(labels, WindowPartRects)
{
    const tagWallWindow w = Window(1);  // 400 x 300 at (100, 200)
    struct Case {
        int count;
        int index;
        CRect part;
    };
    // Counts 4 and 9 are square grids whose parts reach one pixel past their cell. For 9, the cell
    // width is 400 / 3 = 133 in whole pixels, so part 4 spans 100 + 133 = 233 to 233 + 133 + 1 =
    // 367. An index past such a grid gives the whole window. Count 2 means upper and lower halves,
    // where index 5 still gives the lower one; other counts give the whole window.
    const Case cases[] = {
        {4, 0, {100, 200, 301, 351}}, {4, 3, {300, 350, 501, 501}}, {9, 4, {233, 300, 367, 401}},
        {9, 8, {366, 400, 500, 501}}, {4, 4, kWindow},              {9, 9, kWindow},
        {2, 0, {100, 200, 500, 350}}, {2, 1, {100, 351, 500, 500}}, {2, 5, {100, 351, 500, 500}},
        {1, 0, kWindow},              {3, 1, kWindow},              {0, 0, kWindow},
    };
    for (const Case& c : cases) {
        // Starts from a rectangle that no case expects, so a call that leaves it unset fails.
        CRect out{-1, -1, -1, -1};
        CWallLabels::GetWindowPartRect(out, w, c.count, c.index);
        EXPECT_EQ(out, c.part) << c.count << " " << c.index;
    }
}

TEST_F(labels, ScreenNamesAndMonitorBox)
{
    ctx.wallChannels[{1, 5}] = QStringLiteral("东门");
    EXPECT_EQ(CWallLabels::ScreenName(ctx, 1, 5), QStringLiteral("东门"));
    EXPECT_EQ(CWallLabels::ScreenName(ctx, 0, 5), QString());
    EXPECT_EQ(CWallLabels::ScreenName(ctx, 1, 6), QString());

    tagMonitorProp monitor;
    monitor.nMatrix = 2;
    monitor.SetLabel(QStringLiteral("M-01"));
    monitor.nInput = 3;
    monitor.nOutput = 9;
    monitor.SetDescription(QStringLiteral("Desk"));
    using Texts = std::array<QString, 5>;
    // The five texts have fixed places. An unknown matrix leaves its label with nothing after the
    // colon instead of shortening the list.
    EXPECT_EQ(CWallLabels::MonitorInfoTexts(ctx, monitor),
              (Texts{QStringLiteral("序号:M-01"), QStringLiteral("关联矩阵:"), QStringLiteral("矩阵输入:3"),
                     QStringLiteral("矩阵输出:9"), QStringLiteral("Desk")}));
    ctx.matrixNames[2] = QStringLiteral("SDI");
    EXPECT_EQ(CWallLabels::MonitorInfoTexts(ctx, monitor)[1], QStringLiteral("关联矩阵:SDI"));
}

}  // namespace
