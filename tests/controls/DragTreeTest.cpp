// The output-channel tree: its channels under one root, and a channel given back between its
// numeric neighbours.
#include "app/Language.h"
#include "controls/DragTree.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> Children(const CDragTree& tree)
{
    std::vector<int> channels;
    for (int i = 0; i < tree.FirstRoot()->childCount(); ++i)
        channels.push_back(CDragTree::ItemData(tree.FirstRoot()->child(i)));
    return channels;
}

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
        CDragTree tree;
        tree.addTopLevelItem(new QTreeWidgetItem(QStringList{"root"}));
        for (const int channel : c.before) {
            auto* item = new QTreeWidgetItem(QStringList{QString::number(channel)});
            item->setData(0, CDragTree::kItemDataRole, channel);
            tree.FirstRoot()->addChild(item);
        }
        EXPECT_EQ(1, tree.InsertSorted(c.channel, "given back"));
        EXPECT_EQ(c.after, Children(tree)) << "channel " << c.channel;
    }
}

}  // namespace
