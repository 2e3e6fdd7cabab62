// The four looks, applied to a whole frame: ribbon, caption bars, navigation bar, preview pane,
// status bar and an ordinary tree. Writes <build>/ui-look-<name>.png for a look by eye.
#include "RibbonTestSupport.h"

#include "ui/CaptionBar.h"
#include "ui/DockingPane.h"
#include "ui/NavigationBar.h"
#include "ui/RibbonProgressBar.h"
#include "ui/RibbonStatusPane.h"
#include "ui/TabWnd.h"
#include "ui/UiPalette.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <set>

using namespace uitest;

namespace {

// Colour schemes are checked in two ways: by sampling pixels of a grabbed window and by computing
// contrast ratios from palette values. The repaint test builds one LookFrame, then for each look
// applies it, lets pending events run, grabs the window and compares mapped points with the
// palette's gradients. The contrast test works on palettes alone and needs no window. Applying a
// look changes state shared by the whole process, so the fixture puts the blue look and the saved
// application palette back after each test.
struct LookRow {
    UiLook look;
    const char* name;
};
// The names label failures and form the picture file names, so they must differ or one look's
// picture would overwrite another's.
const LookRow kLooks[] = {
    {UiLook::Aqua, "aqua"}, {UiLook::Blue, "blue"}, {UiLook::Black, "black"}, {UiLook::Silver, "silver"}};

class looks : public ::testing::Test {
protected:
    void SetUp() override { m_saved = QApplication::palette(); }
    void TearDown() override
    {
        // The order matters: ApplyLook() also sets the application's palette, so the saved one has
        // to go in last. A test may end in another look, as the loop over kLooks ends in silver.
        CUiPalette::ApplyLook(UiLook::Blue);
        QApplication::setPalette(m_saved);
    }

private:
    QPalette m_saved;
};

// The program's window with every kind of bar in it.
struct LookFrame {
    // Members are initialised in the order of declaration, so frame must stay ahead of nav and
    // pane, which take frame.get() as they are built. The raw pointers are not deleted here; the
    // widgets pass to Qt parents as the window is put together.
    std::unique_ptr<QMainWindow> frame = std::make_unique<QMainWindow>();
    CCommandRouter router;
    CRibbonBar* ribbon = new CRibbonBar;
    CCaptionBar* caption = new CCaptionBar;
    CCaptionBar* message = new CCaptionBar;
    CRibbonStatusBar* status = new CRibbonStatusBar;
    CNavigationBar* nav = new CNavigationBar("Shortcuts", frame.get());
    QTreeWidget* tree = new QTreeWidget;
    CDockingPane* pane = new CDockingPane("预监工作区", frame.get());
    CTabWnd* tabs = new CTabWnd;

    LookFrame()
    {
        auto* body = new QWidget;
        auto* layout = new QVBoxLayout(body);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(ribbon);
        caption->Create(body, 32973);
        caption->SetFlatBorder();
        message->Create(body, 32769, -1, true);
        message->SetFlatBorder();
        layout->addWidget(caption);
        layout->addWidget(message);
        auto* view = new QWidget;
        // A plain child widget does not paint its own background unless this is set. The fixed
        // grey below then fills the view whatever look is applied.
        view->setAutoFillBackground(true);
        QPalette viewColours = view->palette();
        viewColours.setColor(QPalette::Window, QColor(0x5a, 0x60, 0x6b));
        view->setPalette(viewColours);
        // The stretch of 1 gives the view the spare height, while the bars, added without a
        // stretch, keep to their own.
        layout->addWidget(view, 1);
        layout->addWidget(status);
        frame->setCentralWidget(body);

        BuildRibbon(*ribbon, ThreeCategories());
        ribbon->SetCommandRouter(&router);
        status->SetCommandRouter(&router);
        status->AddElement(new CRibbonStatusPane(59142, "就绪"), "Status");
        auto* progress = new CRibbonProgressBar(32956, 200, 20);
        status->AddExtendedElement(progress, "Process");
        progress->SetPos(40);

        CNavigationTabWnd* pages = nav->GetUnderlinedWindow();
        pages->SetImageList(CImageStrip::DrawStrip(8, 16));
        nav->EnableSetCaptionTextToTabName(false);
        // The tree owns each item through the parent argument, so the result of new needs no
        // keeping. The labels run from INPUT-1 to INPUT-20.
        for (int i = 0; i < 20; ++i)
            new QTreeWidgetItem(tree, QStringList(QString("INPUT-%1").arg(i + 1)));
        tree->setHeaderHidden(true);
        // The tree goes in first because the first page becomes the active one and the later
        // insertions do not take over. It has to be the shown page for its background to be
        // sampled from the picture.
        pages->InsertTab(tree, "信号源管理", -1, 5, false);
        for (const char* label : {"预案管理", "矩阵切换", "监视器输入列表", "摄像机列表"})
            pages->InsertTab(new QLabel(label), label, -1, 5, false);
        frame->addDockWidget(Qt::LeftDockWidgetArea, nav);
        nav->SetDefaultSize(QSize(280, 280));

        tabs->SetImageList(CImageStrip::DrawStrip(2, 16));
        tabs->AddTab(new QLabel("编码卡 1"), "预监编码卡1", 0);
        tabs->AddTab(new QLabel("编码卡 2"), "预监编码卡2", 1);
        pane->setWidget(tabs);
        pane->SetDefaultSize(QSize(600, 150));
        pane->EnableDocking(Qt::BottomDockWidgetArea);
        pane->DockToFrameWindow(Qt::BottomDockWidgetArea);

        frame->resize(1180, 760);
        frame->show();
        // No event loop runs here, so the idle update and the pending show and layout events are
        // carried out by hand before a test reads any sizes.
        router.RunIdleUpdate();
        QCoreApplication::processEvents();
    }

    // The colour at a point of a widget, as the whole window shows it.
    QColor At(const QImage& picture, const QWidget* widget, QPoint point) const
    {
        // The widget must sit somewhere below the frame, and the picture must be a grab of the
        // whole frame. Widget coordinates serve directly as pixel positions, which holds at a
        // device pixel ratio of 1.
        return picture.pixelColor(widget->mapTo(frame.get(), point));
    }
};

// A gradient pixel lies between the two end colours in each channel, so the channels are tested
// separately and either end may be the darker. With ends of 200 and 180 and the default tolerance,
// values from 174 to 206 pass.
bool Between(const QColor& colour, const QColor& top, const QColor& bottom, int tolerance = 6)
{
    auto within = [&](int value, int a, int b) {
        return value >= qMin(a, b) - tolerance && value <= qMax(a, b) + tolerance;
    };
    return within(colour.red(), top.red(), bottom.red()) && within(colour.green(), top.green(), bottom.green()) &&
           within(colour.blue(), top.blue(), bottom.blue());
}

// This is the relative luminance of the WCAG contrast definition: each sRGB channel is made
// linear, then weighted. The weights add up to 1, so black gives 0 and white gives 1.
double Luminance(const QColor& colour)
{
    auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double Contrast(const QColor& a, const QColor& b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

TEST_F(looks, EachLookRepaintsTheWholeWindowInItsColours)
{
    // One frame serves all four looks, so widgets that already exist have to take on the new
    // colours, not just freshly built ones.
    LookFrame f;
    // A set drops duplicates, so two looks sharing a colour would leave three entries and fail the
    // count at the end.
    std::set<QRgb> bars;
    std::set<QRgb> windows;
    for (const LookRow& row : kLooks) {
        CUiPalette::ApplyLook(row.look);
        // Repaints and palette changes that the look has queued must run before the palettes and
        // pixels are read.
        QCoreApplication::processEvents();
        const CUiPalette expected = CUiPalette::ForLook(row.look);
        const CUiPalette& current = CUiPalette::Current();
        EXPECT_EQ(row.look, CUiPalette::CurrentLook());
        EXPECT_EQ(expected.clrBarTop, current.clrBarTop) << row.name;
        EXPECT_EQ(expected.clrNavHeaderTop, current.clrNavHeaderTop) << row.name;
        bars.insert(current.clrBarTop.rgb());
        windows.insert(current.clrWindow.rgb());
        // Ordinary widgets take the look's colours too.
        EXPECT_EQ(current.clrWindow, QApplication::palette().color(QPalette::Window)) << row.name;
        EXPECT_EQ(current.clrBase, f.tree->palette().color(QPalette::Base)) << row.name;
        EXPECT_EQ(current.clrBaseText, f.tree->palette().color(QPalette::Text)) << row.name;

        const QImage picture = f.frame->grab().toImage();
        // Every sample point has to fall on plain background, since a pixel of text, picture or
        // border could lie outside the gradient. The points therefore keep to the middle of empty
        // bars or close to an edge.
        const int mid = f.caption->width() / 2;
        EXPECT_TRUE(Between(f.At(picture, f.caption, QPoint(mid, f.caption->height() / 2)), current.clrCaptionTop,
                            current.clrCaptionBottom))
            << row.name;
        EXPECT_TRUE(Between(f.At(picture, f.message, QPoint(mid, f.message->height() / 2)), current.clrMessageTop,
                            current.clrMessageBottom))
            << row.name;
        EXPECT_TRUE(Between(f.At(picture, f.ribbon, QPoint(f.ribbon->width() - 60, 4)), current.clrBarTop,
                            current.clrBarBottom))
            << row.name;
        EXPECT_TRUE(Between(f.At(picture, f.status, QPoint(f.status->width() / 3, f.status->height() / 2)),
                            current.clrStatusTop, current.clrStatusBottom))
            << row.name;
        CNavigationTabWnd* pages = f.nav->GetUnderlinedWindow();
        EXPECT_TRUE(Between(f.At(picture, pages, QPoint(pages->width() - 4, 3)), current.clrNavHeaderTop,
                            current.clrNavHeaderBottom))
            << row.name;
        // Page 0 is active, so button 1 is taken to compare the colours of a page that is not. The
        // point lies 4 pixels in from the right end, away from the label.
        const QRect button = pages->GetButtonRect(1);
        EXPECT_TRUE(Between(f.At(picture, pages, QPoint(button.right() - 4, button.center().y())),
                            current.clrNavButtonTop, current.clrNavButtonBottom))
            << row.name;
        EXPECT_TRUE(Between(f.At(picture, f.tabs, QPoint(f.tabs->width() - 10, f.tabs->height() - 8)),
                            current.clrBarTop, current.clrBarBottom))
            << row.name;
        // A list has one flat background, so the colour must match exactly, without the range and
        // tolerance used for gradients.
        EXPECT_EQ(current.clrBase, f.At(picture, f.tree, QPoint(f.tree->width() - 6, f.tree->height() - 6)))
            << row.name;

        const QString path = QDir(QStringLiteral(TESSALY_BINARY_DIR)).filePath(QString("ui-look-%1.png").arg(row.name));
        EXPECT_TRUE(picture.save(path, "PNG")) << path.toStdString();
    }
    // Four looks, four different sets of colours.
    EXPECT_EQ(4u, bars.size());
    EXPECT_EQ(4u, windows.size());
}

TEST_F(looks, TextStaysReadableInEveryLook)
{
    for (const LookRow& row : kLooks) {
        // ForLook() returns the colours without applying them, so this test leaves the current
        // look alone.
        const CUiPalette p = CUiPalette::ForLook(row.look);
        struct Pair {
            const char* what;
            QColor text;
            std::vector<QColor> backgrounds;
        };
        // Each text colour is paired with the backgrounds it is checked against; a gradient is
        // represented by its top and bottom colours.
        const Pair pairs[] = {
            {"tabs", p.clrTabText, {p.clrBarTop, p.clrBarBottom, p.clrTabActiveFill}},
            {"elements", p.clrText, {p.clrBodyTop, p.clrBodyBottom, p.clrHotFill, p.clrPressedFill, p.clrCheckedFill}},
            {"panel captions", p.clrPanelCaptionText, {p.clrPanelCaption}},
            {"application button", p.clrAppButtonText, {p.clrAppButtonTop, p.clrAppButtonBottom}},
            {"status bar", p.clrStatusText, {p.clrStatusTop, p.clrStatusBottom}},
            {"caption bar", p.clrCaptionText, {p.clrCaptionTop, p.clrCaptionBottom}},
            {"message bar", p.clrMessageText, {p.clrMessageTop, p.clrMessageBottom}},
            {"page title", p.clrNavHeaderText, {p.clrNavHeaderTop, p.clrNavHeaderBottom}},
            {"page buttons", p.clrNavButtonText, {p.clrNavButtonTop, p.clrNavButtonBottom}},
            {"windows", p.clrWindowText, {p.clrWindow}},
            {"lists", p.clrBaseText, {p.clrBase}},
            {"push buttons", p.clrButtonText, {p.clrButton}},
            {"selection", p.clrHighlightText, {p.clrHighlight}},
        };
        for (const Pair& pair : pairs) {
            // A ratio of 3 is the WCAG minimum for large text. Each background is judged by
            // itself, so a good one cannot make up for a poor one.
            for (const QColor& background : pair.backgrounds)
                EXPECT_GE(Contrast(pair.text, background), 3.0)
                    << row.name << ": " << pair.what << " " << pair.text.name().toStdString() << " on "
                    << background.name().toStdString();
        }
    }
}

TEST_F(looks, TheBlueLookIsTheDefaultAndTakesUnknownValues)
{
    const CUiPalette standard;
    // The values 7 and -1 lie above and below the four looks; both must give the same colours as a
    // default-constructed palette.
    for (UiLook look : {UiLook::Blue, static_cast<UiLook>(7), static_cast<UiLook>(-1)}) {
        const CUiPalette palette = CUiPalette::ForLook(look);
        EXPECT_EQ(standard.clrBarTop, palette.clrBarTop);
        EXPECT_EQ(standard.clrCaptionTop, palette.clrCaptionTop);
        // Black goes in first so that the next call has something to change. Without it, the later
        // passes would start in blue and succeed even if an unknown value were simply ignored.
        CUiPalette::ApplyLook(UiLook::Black);
        CUiPalette::ApplyLook(look);
        EXPECT_EQ(UiLook::Blue, CUiPalette::CurrentLook());
        EXPECT_EQ(standard.clrWindow, CUiPalette::Current().clrWindow);
    }
}

}  // namespace
