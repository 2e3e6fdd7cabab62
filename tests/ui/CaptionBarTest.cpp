#include "ui/CaptionBar.h"
#include "ui/UiPalette.h"

#include <QCoreApplication>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// An owner's bar as the scene quick-call bar is one: it draws a mark after the bar and keeps
// what the mouse hooks told it.
class RecordingBar : public CCaptionBar {
public:
    using CCaptionBar::CCaptionBar;

    QRect mark = QRect(10, 4, 20, 20);
    int paints = 0;
    QRect paintedClient;
    QFont paintedFont;
    std::vector<std::string> calls;
    bool visibleAtDown = false;

protected:
    void OnDrawAfter(QPainter& painter, const QRect& rectClient) override
    {
        ++paints;
        paintedClient = rectClient;
        paintedFont = painter.font();
        painter.fillRect(mark, QColor(255, 0, 0));
    }
    void OnMouseMove(const QPoint& point) override { Record("move", point); }
    void OnLButtonDown(const QPoint& point) override
    {
        visibleAtDown = isVisible();
        Record("down", point);
    }
    void OnLButtonUp(const QPoint& point) override { Record("up", point); }
    void OnMouseLeave() override { calls.push_back("leave"); }

private:
    void Record(const char* what, const QPoint& point)
    {
        calls.push_back(std::string(what) + " " + std::to_string(point.x()) + "," + std::to_string(point.y()));
    }
};

// A window holding the bar the way the frame holds its caption bars: across the top.
struct Holder {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    RecordingBar* bar = new RecordingBar;

    explicit Holder(bool bMessageBar, bool bFlat = true)
    {
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        EXPECT_TRUE(bar->Create(window.get(), bMessageBar ? 32769 : 32973, -1, bMessageBar));
        bar->SetFlatBorder(bFlat);
        layout->addWidget(bar);
        layout->addStretch(1);
        window->resize(600, 120);
        window->show();
        QCoreApplication::processEvents();
    }
};

bool Near(const QColor& a, const QColor& b, int tolerance = 24)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

TEST(captionbar, ThePaintHookDrawsOverTheFinishedBar)
{
    for (bool bMessageBar : {false, true}) {
        Holder holder(bMessageBar);
        RecordingBar* bar = holder.bar;
        const QImage look = bar->grab().toImage();
        EXPECT_GT(bar->paints, 0);
        EXPECT_EQ(bar->GetClientRect(), bar->paintedClient);
        EXPECT_EQ(bar->font(), bar->paintedFont);
        // The owner's mark lies over the bar's background, which is the mode's own.
        EXPECT_EQ(QColor(255, 0, 0), look.pixelColor(bar->mark.center()));
        const CUiPalette& colours = CUiPalette::Current();
        const QColor background = look.pixelColor(bar->width() / 2, bar->height() / 2);
        const QColor expected = bMessageBar ? colours.clrMessageTop : colours.clrCaptionTop;
        const QColor other = bMessageBar ? colours.clrCaptionTop : colours.clrMessageTop;
        EXPECT_TRUE(Near(background, expected)) << bMessageBar;
        EXPECT_FALSE(Near(background, other, 8)) << bMessageBar;

        // update() repaints through the hook again, with what the owner draws now.
        const int before = bar->paints;
        bar->mark = QRect(100, 4, 20, 20);
        bar->update();
        QCoreApplication::processEvents();
        EXPECT_GT(bar->paints, before);
        EXPECT_EQ(QColor(255, 0, 0), bar->grab().toImage().pixelColor(bar->mark.center()));
    }
}

TEST(captionbar, MouseHooksReceiveMovesAndClicks)
{
    Holder holder(false);
    RecordingBar* bar = holder.bar;
    // A move with no button pressed, as the pointer passes over the bar.
    QMouseEvent hover(QEvent::MouseMove, QPointF(40, 12), bar->mapToGlobal(QPointF(40, 12)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &hover);
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(41, 13));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(41, 13));
    // A double click arrives as press, release, double click, release.
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(70, 10));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(70, 10));
    QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(70, 10));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(70, 10));
    QTest::mouseClick(bar, Qt::RightButton, {}, QPoint(90, 10));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(bar, &leave);

    // Every left press reaches the owner, the second of a double click too; the right button
    // is not a left click.
    const std::vector<std::string> expected = {"move 40,12", "down 41,13", "up 41,13", "down 70,10",
                                               "up 70,10",   "down 70,10", "up 70,10", "leave"};
    EXPECT_EQ(expected, bar->calls);
    EXPECT_TRUE(bar->isVisible());
}

TEST(captionbar, AMessageBarClosesWithItsCloseBoxAfterTheOwnerSawTheClick)
{
    struct Case {
        bool bMessageBar;
        bool bReleaseOnBox;  // let go over the close box, or moved off it first
        bool bCloses;
    };
    const Case cases[] = {
        {true, true, true},
        {true, false, false},  // the operator changed his mind
        {false, true, false},  // a plain bar has no close box
    };
    for (const Case& c : cases) {
        Holder holder(c.bMessageBar);
        RecordingBar* bar = holder.bar;
        QSignalSpy closed(bar, &CCaptionBar::closed);
        const QRect box = bar->GetCloseBoxRect();
        EXPECT_EQ(c.bMessageBar, !box.isNull());
        // Where the close box is (or would be): right of the space an owner keeps free.
        const QPoint at = c.bMessageBar ? box.center() : QPoint(bar->width() - 12, bar->height() / 2);
        if (c.bMessageBar) {
            EXPECT_GE(box.left(), bar->GetClientRect().right() - CCaptionBar::kCloseBoxSpace);
            EXPECT_TRUE(bar->GetClientRect().contains(box));
        }
        QTest::mousePress(bar, Qt::LeftButton, {}, at);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, c.bReleaseOnBox ? at : QPoint(20, 10));
        EXPECT_TRUE(bar->visibleAtDown);
        EXPECT_EQ(c.bCloses, !bar->isVisible()) << c.bMessageBar << c.bReleaseOnBox;
        EXPECT_EQ(c.bCloses ? 1 : 0, closed.count());
        // The owner saw the press and the release whatever the bar did with them.
        std::vector<std::string> clicks;
        for (const std::string& call : bar->calls) {
            if (call.rfind("down", 0) == 0 || call.rfind("up", 0) == 0)
                clicks.push_back(call.substr(0, call.find(' ')));
        }
        EXPECT_EQ((std::vector<std::string>{"down", "up"}), clicks);
    }
}

TEST(captionbar, BordersAndHeights)
{
    const CUiPalette& colours = CUiPalette::Current();
    for (bool bFlat : {true, false}) {
        Holder holder(false, bFlat);
        RecordingBar* bar = holder.bar;
        const QImage look = bar->grab().toImage();
        const int x = bar->width() / 2;
        if (bFlat) {
            // One line under the bar and nothing on top: the owner draws up to the top edge.
            EXPECT_EQ(colours.clrCaptionBorder.rgb(), look.pixel(x, bar->height() - 1));
            EXPECT_EQ(QRect(0, 0, bar->width(), bar->height() - 1), bar->GetClientRect());
        } else {
            EXPECT_EQ(colours.clrCaptionTop.lighter(115).rgb(), look.pixel(x, 0));
            EXPECT_EQ(colours.clrCaptionBorder.darker(115).rgb(), look.pixel(x, bar->height() - 1));
            EXPECT_EQ(bar->rect().adjusted(1, 1, -1, -1), bar->GetClientRect());
        }
        EXPECT_EQ(qRgb(255, 0, 0), look.pixel(bar->mark.center()));
    }

    QWidget parent;
    CCaptionBar standalone;  // destroyed before its parent, as a frame's member bar is
    EXPECT_FALSE(standalone.Create(nullptr, 1));
    // The default height holds a row of 32-pixel images and grows with a large font.
    EXPECT_TRUE(standalone.Create(&parent, 32973));
    EXPECT_EQ(CCaptionBar::kDefaultHeight, standalone.sizeHint().height());
    QFont large = standalone.font();
    large.setPixelSize(40);
    standalone.setFont(large);
    EXPECT_GT(standalone.sizeHint().height(), 40);
    EXPECT_TRUE(standalone.Create(&parent, 32973, 50, true));
    EXPECT_EQ(50, standalone.sizeHint().height());
    EXPECT_EQ(32973u, standalone.GetID());
    EXPECT_TRUE(standalone.IsMessageBarMode());
    EXPECT_EQ(&parent, standalone.parentWidget());
}

}  // namespace
