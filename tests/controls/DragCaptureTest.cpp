// The drag that always ends: whatever widget a release reaches (a grabbing scroll area hands it to
// no one), and Escape, the program losing activation, a lost release or a hidden holder end it,
// leaving the mouse free; and whether a point shows a widget or a window over it.
#include "controls/DragCapture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

void SendMouse(QWidget* target, QEvent::Type type, const QPoint& local, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(local), QPointF(target->mapToGlobal(local)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

class dragCapture : public ::testing::Test {
protected:
    void SetUp() override
    {
        tree.setGeometry(0, 0, 300, 300);
        tree.show();
        other.setGeometry(400, 0, 200, 200);
        other.show();
    }

    // Starts a drag held by the tree's viewport that records what reaches its handlers.
    void Begin()
    {
        ASSERT_TRUE(capture.Begin(tree.viewport(), {[this](const QPoint& at) { moves.push_back(at); },
                                                    [this](const QPoint& at) { drops.push_back(at); },
                                                    [this] { ++cancels; }}));
        ASSERT_TRUE(capture.IsActive());
        EXPECT_EQ(QWidget::mouseGrabber(), tree.viewport());
    }
    void ExpectEnded()
    {
        EXPECT_FALSE(capture.IsActive());
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
    }

    QTreeWidget tree;
    QWidget other;
    CDragCapture capture;
    std::vector<QPoint> moves;
    std::vector<QPoint> drops;
    int cancels = 0;
};

// Moves with the button held go to the move handler; the left release ends the drag whichever
// widget it reaches, the scroll area itself included, with its screen point.
TEST_F(dragCapture, TheLeftReleaseEndsItWhereverItArrives)
{
    for (QWidget* receiver : {static_cast<QWidget*>(&tree), tree.viewport(), &other}) {
        SCOPED_TRACE(receiver->metaObject()->className());
        moves.clear();
        drops.clear();
        Begin();
        SendMouse(receiver, QEvent::MouseMove, {20, 30}, Qt::NoButton, Qt::LeftButton);
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_EQ(moves[0], receiver->mapToGlobal(QPoint(20, 30)));
        // Another button's release belongs to the drag and ends nothing.
        SendMouse(receiver, QEvent::MouseButtonRelease, {25, 30}, Qt::RightButton, Qt::LeftButton);
        EXPECT_TRUE(capture.IsActive());
        SendMouse(receiver, QEvent::MouseButtonRelease, {40, 50}, Qt::LeftButton, Qt::NoButton);
        ExpectEnded();
        ASSERT_EQ(drops.size(), 1u);
        EXPECT_EQ(drops[0], receiver->mapToGlobal(QPoint(40, 50)));
        EXPECT_EQ(cancels, 0);
    }
}

// Everything that means the release will never come ends the drag through the cancel handler,
// with the mouse and keyboard free; nothing is dropped.
TEST_F(dragCapture, WhatEndsItWithoutADrop)
{
    struct Case {
        const char* name;
        std::function<void()> end;
        bool pressGoesOn;  // the event also reaches the widget
    };
    int pressesSeen = 0;
    struct PressCounter : QObject {
        int* count;
        explicit PressCounter(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::MouseButtonPress)
                ++*count;
            return false;
        }
    } counter(&pressesSeen);
    other.installEventFilter(&counter);
    const Case cases[] = {
        {"Escape at a widget without the focus",
         [&] { QTest::keyClick(&other, Qt::Key_Escape); }, false},
        {"the program losing activation",
         [&] {
             QApplicationStateChangeEvent inactive(Qt::ApplicationInactive);
             QApplication::sendEvent(qApp, &inactive);
         },
         false},
        {"a move without the button: its release went elsewhere",
         [&] { SendMouse(&other, QEvent::MouseMove, {5, 5}, Qt::NoButton, Qt::NoButton); }, false},
        {"a new left press", [&] { SendMouse(&other, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton); },
         true},
        {"another widget taking the mouse", [&] {
             other.grabMouse();
             SendMouse(&other, QEvent::MouseMove, {5, 5}, Qt::NoButton, Qt::LeftButton);
             other.releaseMouse();
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cancels = 0;
        pressesSeen = 0;
        Begin();
        c.end();
        ExpectEnded();
        EXPECT_EQ(cancels, 1);
        EXPECT_EQ(pressesSeen, c.pressGoesOn ? 1 : 0);
    }
    EXPECT_TRUE(drops.empty());
    other.removeEventFilter(&counter);
}

// A holder hidden ends the drag at once and tells the owner once the event loop runs, and only
// while the capture still exists (a holder may be hidden on its owner's way out); a holder
// destroyed ends it.
TEST_F(dragCapture, AHolderThatGoesAwayEndsIt)
{
    Begin();
    tree.hide();
    ExpectEnded();
    EXPECT_EQ(cancels, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(cancels, 1);

    tree.show();
    auto owned = std::make_unique<CDragCapture>();
    ASSERT_TRUE(owned->Begin(tree.viewport(), {{}, {}, [this] { ++cancels; }}));
    tree.hide();
    owned.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);

    auto holder = std::make_unique<QWidget>();
    holder->show();
    ASSERT_TRUE(capture.Begin(holder.get(), {}));
    holder.reset();
    EXPECT_FALSE(capture.IsActive());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
    // The capture is free for the next drag.
    tree.show();
    Begin();
    capture.End();
    ExpectEnded();
}

// One drag at a time; End stops it without a handler.
TEST_F(dragCapture, OneDragAtATime)
{
    Begin();
    EXPECT_FALSE(capture.Begin(&other, {}));
    EXPECT_EQ(QWidget::mouseGrabber(), tree.viewport());
    capture.End();
    ExpectEnded();
    EXPECT_EQ(cancels, 0);
    EXPECT_FALSE(capture.Begin(nullptr, {}));
}

// A point shows the widget only inside it where no other window covers it.
TEST_F(dragCapture, APointShowsTheWidgetOnlyWhereNothingCoversIt)
{
    QWidget cover(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    cover.setGeometry(100, 100, 50, 50);
    cover.show();
    cover.raise();
    QCoreApplication::processEvents();
    const QWidget* viewport = tree.viewport();
    EXPECT_TRUE(CDragCapture::ShowsAt(viewport, viewport->mapToGlobal(QPoint(10, 10))));
    EXPECT_TRUE(CDragCapture::ShowsAt(&tree, viewport->mapToGlobal(QPoint(10, 10))));
    EXPECT_FALSE(CDragCapture::ShowsAt(viewport, QPoint(120, 120)));
    EXPECT_FALSE(CDragCapture::ShowsAt(viewport, QPoint(450, 50)));
    EXPECT_FALSE(CDragCapture::ShowsAt(&other, viewport->mapToGlobal(QPoint(10, 10))));
    EXPECT_FALSE(CDragCapture::ShowsAt(nullptr, QPoint(10, 10)));
}

}  // namespace

// The program's watch sees the moves until it takes hold (over `other` here); what it gave stays
// held through the drop handler, and through the cancel handler, and is let go after either.
TEST_F(dragCapture, WhatTheWatchTookIsHeldUntilTheDragHasBeenHandled)
{
    std::weak_ptr<void> held;
    int watched = 0;
    const CDragCapture::Watch before = CDragCapture::SetWatch([&](const QPoint& global) -> std::shared_ptr<void> {
        ++watched;
        if (!other.geometry().contains(global))
            return nullptr;
        auto token = std::make_shared<int>(1);
        held = token;
        return token;
    });
    struct Ending {
        const char* name;
        std::function<void()> end;
    };
    const Ending endings[] = {
        {"a drop", [&] { SendMouse(&other, QEvent::MouseButtonRelease, {30, 30}, Qt::LeftButton, Qt::NoButton); }},
        {"Escape", [&] { QTest::keyClick(&other, Qt::Key_Escape); }},
    };
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.name);
        watched = 0;
        bool heldInHandler = false;
        ASSERT_TRUE(capture.Begin(tree.viewport(), {nullptr, [&](const QPoint&) { heldInHandler = !held.expired(); },
                                                    [&] { heldInHandler = !held.expired(); }}));
        SendMouse(tree.viewport(), QEvent::MouseMove, {20, 20}, Qt::NoButton, Qt::LeftButton);
        EXPECT_TRUE(held.expired()) << "nothing to hold off the watched widget";
        SendMouse(&other, QEvent::MouseMove, {20, 20}, Qt::NoButton, Qt::LeftButton);
        SendMouse(&other, QEvent::MouseMove, {25, 20}, Qt::NoButton, Qt::LeftButton);
        EXPECT_FALSE(held.expired());
        EXPECT_EQ(watched, 2) << "asked until it took hold, once";
        e.end();
        ExpectEnded();
        EXPECT_TRUE(heldInHandler);
        EXPECT_TRUE(held.expired());
    }
    CDragCapture::SetWatch(before);
}
