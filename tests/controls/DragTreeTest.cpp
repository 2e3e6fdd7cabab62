// The output-channel tree: its channels under one root, a channel given back between its numeric
// neighbours, the lookups by text, the drag onto the editor with the channel's picture, and the
// tree drawn over a background picture.
#include "app/Language.h"
#include "controls/DragTree.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Reads the channel numbers under the first root in display order, from the item data and not the
// text. The tree must already have a root.
std::vector<int> Children(const CDragTree& tree)
{
    std::vector<int> channels;
    for (int i = 0; i < tree.FirstRoot()->childCount(); ++i)
        channels.push_back(CDragTree::ItemData(tree.FirstRoot()->child(i)));
    return channels;
}

// Channels count from 1 while children count from 0, so channel n is child n - 1; the drag tests
// below rely on the same order.
TEST(dragTree, ListsEveryOutputChannelUnderOneCollapsedRoot)
{
    CDragTree tree;
    tree.FillOutputChannels();
    ASSERT_EQ(1, tree.topLevelItemCount());
    const QTreeWidgetItem* root = tree.FirstRoot();
    EXPECT_EQ(QStringLiteral("输出卡列表"), root->text(0));
    EXPECT_FALSE(root->isExpanded());
    ASSERT_EQ(144, root->childCount());
    EXPECT_EQ(1, CDragTree::ItemData(root->child(0)));
    EXPECT_EQ(QStringLiteral("输出通道 144"), root->child(143)->text(0));
}

TEST(dragTree, AGivenBackChannelGoesBetweenItsNeighbours)
{
    struct Case {
        std::vector<int> before;
        int channel;
        std::vector<int> after;
    };
    const Case cases[] = {
        {{}, 7, {7}},
        {{5}, 7, {5, 7}},
        {{9}, 7, {7, 9}},
        {{2, 5}, 3, {2, 3, 5}},
        {{4, 5, 6}, 1, {1, 4, 5, 6}},
        {{4, 5, 6}, 9, {4, 5, 6, 9}},
        {{2, 3, 5}, 3, {2, 3, 5}},  // the neighbour before already holds it
    };
    for (const Case& c : cases) {
        // Each case gets its own small tree built by hand, so the neighbours are exactly the ones
        // listed and no channel carries over from the case before.
        CDragTree tree;
        tree.addTopLevelItem(new QTreeWidgetItem(QStringList{"root"}));
        for (const int channel : c.before) {
            auto* item = new QTreeWidgetItem(QStringList{QString::number(channel)});
            item->setData(0, CDragTree::kItemDataRole, channel);
            tree.FirstRoot()->addChild(item);
        }
        // The result is 1 even where the channel is already there and the list stays as it was.
        // The new item's text holds no number, so its place and its entry in Children come from
        // the channel passed in.
        EXPECT_EQ(1, tree.InsertSorted(c.channel, "given back"));
        EXPECT_EQ(c.after, Children(tree)) << "channel " << c.channel;
    }
}

TEST(dragTreeLookups, RootsAndChildrenByText)
{
    CDragTree tree;
    ASSERT_NE(tree.AddRoot("Group A", 0x40000000u, true), nullptr);
    // The text alone decides: other data and another flag do not make it a different root.
    EXPECT_EQ(tree.AddRoot("Group A", 7, false), nullptr) << "a root of that text exists";
    EXPECT_EQ(tree.FindRoot("Group A")->data(0, CDragTree::kImageRole).toInt(), 1);

    // The call makes the root as well as the child when the root is missing; such a root carries
    // data 0 and starts open.
    QTreeWidgetItem* child = tree.AddChild("Group B", "Output 5", 5);
    ASSERT_NE(child, nullptr);
    QTreeWidgetItem* madeRoot = tree.FindRoot("Group B");
    ASSERT_EQ(child->parent(), madeRoot) << "a missing root is made";
    EXPECT_EQ(CDragTree::ItemData(madeRoot), 0);
    EXPECT_TRUE(madeRoot->isExpanded());
    EXPECT_EQ(child->data(0, CDragTree::kImageRole).toInt(), 2);
    // Child texts are unique across the whole tree, so "Output 5" under Group B blocks the same
    // text under Group A.
    EXPECT_EQ(tree.AddChild("Group A", "Output 5", 9), nullptr) << "a child of that text under any root";
    EXPECT_EQ(tree.FindChild("Output 5"), child);
    EXPECT_EQ(tree.FindChild("Group B"), nullptr) << "roots are no children";

    EXPECT_EQ(tree.CountChildren("Group A"), 0);
    EXPECT_EQ(tree.CountChildren("Group B"), 1);
    // A missing root gives -1, which keeps it apart from an existing root without children, which
    // gives 0.
    EXPECT_EQ(tree.CountChildren("Group C"), -1);
    EXPECT_EQ(tree.DeleteRoot(""), 0);
    EXPECT_EQ(tree.DeleteRoot("Group C"), 0);
    EXPECT_EQ(tree.DeleteRoot("Group B"), 1);
    // Deleting the root also frees its children, so child and madeRoot must not be used from here
    // on; the check searches by text instead.
    EXPECT_EQ(tree.FindChild("Output 5"), nullptr) << "its children went with it";

    // Texts are compared as far as the tree reads them.
    const QString longText(1100, QLatin1Char('x'));
    tree.AddRoot(longText, 0, false);
    // An item's text counts only up to its first 1023 characters, while the text searched for is
    // not cut. The full 1100 characters therefore never match, but their first 1023 do.
    EXPECT_EQ(tree.FindRoot(longText), nullptr);
    EXPECT_NE(tree.FindRoot(longText.left(1023)), nullptr);
}

TEST(dragTreeLookups, CopyItemKeepsTextDataImageAndCheckState)
{
    CDragTree tree;
    QTreeWidgetItem* a = tree.AddRoot("A", 0, true);
    QTreeWidgetItem* b = tree.AddRoot("B", 0, true);
    tree.AddChild("B", "first", 1);
    QTreeWidgetItem* moved = tree.AddChild("A", "moved", 42);
    moved->setCheckState(0, Qt::Checked);
    // This is a move in effect: a new item is made under b, after the given sibling, and the old
    // one is deleted. The pointer moved is dangling afterwards; only the returned pointer may be
    // used.
    QTreeWidgetItem* copy = tree.CopyItem(moved, b, b->child(0));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(a->childCount(), 0) << "the item itself is deleted";
    ASSERT_EQ(b->childCount(), 2);
    EXPECT_EQ(b->child(1), copy);
    EXPECT_EQ(copy->text(0), "moved");
    EXPECT_EQ(CDragTree::ItemData(copy), 42);
    EXPECT_EQ(copy->data(0, CDragTree::kImageRole).toInt(), 2);
    EXPECT_EQ(copy->checkState(0), Qt::Checked);
    // Passing the parent as the sibling means the first place. Source and target parent are the
    // same here, so the item goes from index 1 to index 0.
    QTreeWidgetItem* first = tree.CopyItem(b->child(1), b, b);
    EXPECT_EQ(b->child(0), first) << "after the parent itself: first";
}

TEST(dragTreeLookups, ExpandGroupOpensTheRootOfTheGroupsBit)
{
    CDragTree tree;
    // Group n belongs to bit 28 + n of the root's data, so group 2 looks for 0x40000000.
    // 0xC0000000 has bits 31 and 30 set and matches, although bit 31 is also the whole value of
    // g3.
    QTreeWidgetItem* roots[] = {tree.AddRoot("g0", 0x10000000u, true), tree.AddRoot("g1", 0x20000000u, true),
                                tree.AddRoot("g2", 0xC0000000u, false), tree.AddRoot("g3", 0x80000000u, true)};
    for (QTreeWidgetItem* root : roots)
        root->addChild(new QTreeWidgetItem(QStringList{"child"}));
    // The roots made with true start open, so the call has to close g0 and g1 on its way to g2. It
    // stops there, which is why g3 stays open.
    tree.ExpandGroup(2);
    EXPECT_FALSE(roots[0]->isExpanded());
    EXPECT_FALSE(roots[1]->isExpanded());
    EXPECT_TRUE(roots[2]->isExpanded()) << "bit 30 set";
    EXPECT_TRUE(roots[3]->isExpanded()) << "roots after it are left alone";
}

TEST(dragTreeLookups, StripSuffixDropsTheParenthesisedEnd)
{
    // The cut takes the character before the parenthesis too, whatever it is: "Output 3 (A)" loses
    // its space, but "Output3(A)" loses the 3. A text that starts with the parenthesis is returned
    // whole.
    const std::pair<const char*, const char*> cases[] = {
        {"Output 3 (A)", "Output 3"}, {"(A)", "(A)"}, {"Output3(A)", "Output"}, {"Output 3", "Output 3"}, {"", ""}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(CDragTree::StripSuffix(text), expected) << text;
}

// ---- The drag, with an editor that records what reaches it ----

struct FakeEditor : IChannelDropTarget {
    // Records each drop before answering, so refused drops can be counted too.
    int DropChannel(int channel, const QString& name) override
    {
        drops.push_back({channel, name});
        return answer;
    }
    void SetDragSource(CDragTree*, int) override {}
    QWidget* DropWidget() override { return &window; }

    // The tree acts on this: with 1 the dropped channel is removed from it, with 0 it stays. Tests
    // change it before the release.
    int answer = 1;
    std::vector<std::pair<int, QString>> drops;
    QWidget window;
};

class dragTreeGesture : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(&other);
        layout->addWidget(&tree);
        window.resize(240, 400);
        tree.FillOutputChannels();
        tree.ExpandRoot();
        tree.AddRoot("Second", 0, false)->addChild(new QTreeWidgetItem(QStringList{"inner"}));
        tree.SetDropTarget(0, &editor);
        window.show();
        // Item rectangles and screen positions are only reliable once the window is laid out and
        // shown, and the gestures below are computed from them.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Goes by position, so it matches the channel number only while none has left the tree. After
    // channel 2 is placed, Channel(2) is the item of channel 3.
    QTreeWidgetItem* Channel(int n) { return tree.FirstRoot()->child(n - 1); }
    // The point is in viewport coordinates, which is what the mouse helpers need, as the events go
    // to the viewport.
    QPoint At(const QTreeWidgetItem* item) { return tree.visualItemRect(item).center(); }
    QWidget* Viewport() { return tree.viewport(); }
    // Presses the left button on the item and moves 20 pixels down.
    void StartDrag(const QTreeWidgetItem* item)
    {
        QTest::mousePress(Viewport(), Qt::LeftButton, {}, At(item));
        QTest::mouseMove(Viewport(), At(item) + QPoint(0, 20));
    }

    // Must stay declared before other and tree. The layout makes this window their parent, and
    // members are destroyed in reverse order, so both leave it before its destructor would delete
    // its children.
    QWidget window;
    QLineEdit other;
    CDragTree tree;
    FakeEditor editor;
};

TEST_F(dragTreeGesture, ARootDoesNotDrag)
{
    // The same press and move that start a drag on a channel must do nothing on a root.
    StartDrag(tree.FirstRoot());
    EXPECT_FALSE(tree.IsDragging());
    EXPECT_EQ(tree.DragImage(), nullptr);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, At(Channel(3)));
    EXPECT_TRUE(editor.drops.empty());
}

TEST_F(dragTreeGesture, TheChannelsPictureFollowsTheCursorUntilTheRelease)
{
    StartDrag(Channel(2));
    ASSERT_TRUE(tree.IsDragging());
    EXPECT_EQ(QWidget::mouseGrabber(), Viewport());
    const QWidget* picture = tree.DragImage();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->isVisible());
    EXPECT_EQ(picture->size(), tree.visualItemRect(Channel(2)).size());
    EXPECT_EQ(picture->pos(), Viewport()->mapToGlobal(At(Channel(2)) + QPoint(0, 20))) << "hot spot (0, 0)";

    // Over another channel it is marked; over the dragged channel's own root nothing new is.
    QTest::mouseMove(Viewport(), At(Channel(5)));
    EXPECT_EQ(picture->pos(), Viewport()->mapToGlobal(At(Channel(5))));
    EXPECT_EQ(tree.DropHighlightItem(), Channel(5));
    QTest::mouseMove(Viewport(), At(tree.FirstRoot()));
    // The dragged channel's own root is no new target, so the mark stays on the item marked last.
    EXPECT_EQ(tree.DropHighlightItem(), Channel(5));

    // Released past the tree's edge: the editor decides.
    const QPoint outside(Viewport()->width() + 40, 10);
    QTest::mouseMove(Viewport(), outside);
    // The viewport holds the mouse, so it gets the release even outside its own area. The editor
    // answers 1 by default, and the tree then removes the channel.
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, outside);
    EXPECT_FALSE(tree.IsDragging());
    EXPECT_EQ(tree.DragImage(), nullptr);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(tree.DropHighlightItem(), nullptr);
    ASSERT_EQ(editor.drops.size(), 1u);
    EXPECT_EQ(editor.drops[0], (std::pair<int, QString>{2, QStringLiteral("输出通道 2")}));
    EXPECT_EQ(tree.FirstRoot()->childCount(), 143) << "placed: it leaves the tree";
    EXPECT_EQ(CDragTree::ItemData(Channel(2)), 3);
}

TEST_F(dragTreeGesture, ARefusedDropOrACancelledDragKeepsTheTree)
{
    editor.answer = 0;
    StartDrag(Channel(4));
    // The release falls inside the tree and is still offered to the editor, so its answer decides
    // whether the channel stays, not the place.
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, At(Channel(4)) + QPoint(0, 20));
    ASSERT_EQ(editor.drops.size(), 1u);
    EXPECT_EQ(tree.FirstRoot()->childCount(), 144);

    // Escape and the program losing the focus end the drag with nothing dropped.
    const std::function<void()> cancels[] = {
        [this] { QTest::keyClick(&tree, Qt::Key_Escape); },
        [] {
            QApplicationStateChangeEvent inactive(Qt::ApplicationInactive);
            QCoreApplication::sendEvent(qApp, &inactive);
        },
    };
    // The editor would accept again, so a cancelled drag that still dropped would show twice: in
    // the list of drops and as 143 children.
    editor.answer = 1;
    for (const auto& cancel : cancels) {
        StartDrag(Channel(6));
        ASSERT_TRUE(tree.IsDragging());
        cancel();
        EXPECT_FALSE(tree.IsDragging());
        EXPECT_EQ(tree.DragImage(), nullptr);
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        // The button comes up after the drag has ended. This late release must not count as a
        // drop, so the list still holds only the refused one from above.
        QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, At(Channel(6)));
        EXPECT_EQ(editor.drops.size(), 1u);
        EXPECT_EQ(tree.FirstRoot()->childCount(), 144);
    }
}

TEST_F(dragTreeGesture, ReleasedOnAnotherRootItOpensAndNothingMoves)
{
    QTreeWidgetItem* second = tree.FindRoot("Second");
    tree.FirstRoot()->setExpanded(false);
    tree.FirstRoot()->setExpanded(true);
    // The second root lies below 144 channels. Scrolling to it also brings channel 144, the row
    // just above it, into view, so both can be reached with the mouse.
    tree.scrollToItem(second);
    const QTreeWidgetItem* dragged = Channel(144);
    StartDrag(dragged);
    ASSERT_TRUE(tree.IsDragging());
    QTest::mouseMove(Viewport(), At(second));
    EXPECT_EQ(tree.DropHighlightItem(), second);
    // With 1 the editor could take the channel out of the tree; with 0 the opened root is the only
    // change to expect.
    editor.answer = 0;
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, At(second));
    EXPECT_TRUE(second->isExpanded());
    EXPECT_EQ(second->childCount(), 1);
    EXPECT_EQ(tree.FirstRoot()->childCount(), 144);
}

TEST_F(dragTreeGesture, ARightPressKeepsSelectionAndFocus)
{
    tree.setCurrentItem(Channel(1));
    other.setFocus();
    ASSERT_TRUE(other.hasFocus());
    QTest::mousePress(Viewport(), Qt::RightButton, {}, At(Channel(3)));
    QTest::mouseRelease(Viewport(), Qt::RightButton, {}, At(Channel(3)));
    EXPECT_EQ(tree.currentItem(), Channel(1));
    EXPECT_EQ(tree.selectedItems(), QList<QTreeWidgetItem*>{Channel(1)});
    EXPECT_TRUE(other.hasFocus());
    // The left click is the counter-check: it shows that clicks at this point do reach the tree
    // and can move selection and focus.
    QTest::mouseClick(Viewport(), Qt::LeftButton, {}, At(Channel(3)));
    EXPECT_EQ(tree.currentItem(), Channel(3));
    EXPECT_TRUE(tree.hasFocus()) << "the left button still takes it";
}

// ---- The background ----

class dragTreeBackground : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Red with a blue 8 x 8 corner: where a tile starts shows.
        QImage tile(64, 64, QImage::Format_RGB32);
        tile.fill(Qt::red);
        // The painter is a temporary that ends with this statement, so the tile is complete before
        // it is saved.
        QPainter(&tile).fillRect(0, 0, 8, 8, Qt::blue);
        ASSERT_TRUE(tile.save(folder.File("tile.bmp")));
        // Pictures are looked up by bare name under this root, so "tile" finds tile.bmp. The root
        // is static and shared by the whole program, which is why TearDown sets it back.
        CBackgroundUtil::SetResourceRoot(folder.Path());
        tree.resize(300, 200);
        tree.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    }
    void TearDown() override { CBackgroundUtil::SetResourceRoot(QStringLiteral(":/bitmaps")); }
    // Grabs only the viewport, so pixel positions agree with visualItemRect.
    QImage Picture() { return tree.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    testsupport::TempFolder folder;
    CDragTree tree;
};

TEST_F(dragTreeBackground, TilesFollowTheScrollAndSelectionKeepsItsHighlight)
{
    tree.FillOutputChannels();
    tree.ExpandRoot();
    EXPECT_EQ(tree.SetBackgroundBitmap("missing"), 0);
    EXPECT_FALSE(tree.HasBackground());
    ASSERT_EQ(tree.SetBackgroundBitmap("tile"), 1);
    EXPECT_EQ(tree.SetBackgroundBitmap("missing"), 0);
    EXPECT_TRUE(tree.HasBackground()) << "a missing picture changes nothing";

    tree.scrollToItem(tree.FirstRoot()->child(4), QAbstractItemView::PositionAtTop);
    tree.setCurrentItem(tree.FirstRoot()->child(6));
    const int top = tree.visualItemRect(tree.FirstRoot()).top();
    // The root has to be scrolled out at the top, otherwise tiles fixed to the viewport's edge
    // could pass as well.
    ASSERT_LT(top, 0);
    const QImage picture = Picture();
    // Right of the names the rows are empty: the tiles show, starting at the first root's top.
    const int x = 4 * 64;
    int checked = 0;
    // Steps from tile to tile, starting above the visible part; tiles whose blue corner is cut off
    // are skipped. In each, 3 pixels in is the blue corner and 20 pixels in is red.
    for (int y = top; y + 20 < picture.height(); y += 64) {
        if (y + 3 < 0)
            continue;
        ++checked;
        EXPECT_EQ(picture.pixel(x + 3, y + 3), qRgb(0, 0, 255)) << y;
        EXPECT_EQ(picture.pixel(x + 20, y + 20), qRgb(255, 0, 0)) << y;
    }
    // Guards against a loop that found no tile to check and so passed without testing anything.
    EXPECT_GE(checked, 2);
    const QRect selected = tree.visualItemRect(tree.currentItem());
    // Taken in the empty part of the selected row, where a tile would otherwise show: the
    // selection has to be painted over the background.
    const QRgb highlight = picture.pixel(x + 20, selected.center().y());
    EXPECT_NE(highlight, qRgb(255, 0, 0));
    EXPECT_NE(highlight, qRgb(0, 0, 255));
    EXPECT_NE(highlight, qRgb(255, 255, 255));
    testsupport::WriteWindowPicture(tree, QStringLiteral("controls-dragtree.png"));
}

TEST_F(dragTreeBackground, WithoutTilingOneCopySitsInTheCorner)
{
    tree.AddRoot("Only root", 0, false);
    ASSERT_EQ(tree.SetBackgroundBitmap("tile"), 1);
    // Set directly on the public field after the picture is loaded; the next paint then draws one
    // copy in the bottom right corner instead of tiles.
    tree.tile = 0;
    const QImage picture = Picture();
    const int left = picture.width() - 64;
    const int top = picture.height() - 64;
    EXPECT_EQ(picture.pixel(left + 3, top + 3), qRgb(0, 0, 255));
    EXPECT_EQ(picture.pixel(left + 30, top + 30), qRgb(255, 0, 0));
    // Three pixels outside the copy, to its left and above it, the tree is plain white, so there
    // is no second copy beside it.
    EXPECT_EQ(picture.pixel(left - 3, top + 30), qRgb(255, 255, 255));
    EXPECT_EQ(picture.pixel(left + 30, top - 3), qRgb(255, 255, 255));
}

}  // namespace
