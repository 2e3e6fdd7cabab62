// The navigation bar's tree of signal sources: what a fill lists and the packed ids of its
// nodes, the selection the wall reads back, and the operator's pick surviving a refill.
#include "app/Globals.h"
#include "frame/FrameConfigFiles.h"
#include "sources/SignalSourceTree.h"

#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <vector>

namespace {

tagSourceRecord Record(int channel, int type)
{
    tagSourceRecord r;
    r.nSlotId = channel;
    r.nCardType = type;
    r.nValid = 1;
    return r;
}

tagSignalMode Mode(int id, const char16_t* name)
{
    tagSignalMode m;
    m.id = id;
    for (int i = 0; name[i] && i < 63; ++i)
        m.name[i] = name[i];
    return m;
}

// One node as a row: its text and packed id.
struct Node {
    QString text;
    uint32_t data;
    friend bool operator==(const Node&, const Node&) = default;
};

std::vector<Node> Children(const QTreeWidgetItem* item)
{
    std::vector<Node> nodes;
    for (int i = 0; item && i < item->childCount(); ++i)
        nodes.push_back({item->child(i)->text(0), CSignalSourceTree::ItemData(item->child(i))});
    return nodes;
}

void PrintTo(const Node& n, std::ostream* os)
{
    *os << n.text.toStdString() << " 0x" << std::hex << n.data;
}

class source_tree : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_nLastSourceId = 0;
        g_nProcessorType = 4;
        // Every input keeps the four quarters; 2 and 9 have modes of their own beyond them.
        for (int channel : {1, 2, 3, 9, 13, 40})
            modes[channel].vecModes = {Mode(1, u"Q1"), Mode(2, u"Q2"), Mode(3, u"Q3"), Mode(4, u"Q4")};
        modes[2].vecModes.push_back(Mode(5, u"Left half"));
        modes[2].vecModes.push_back(Mode(7, u"Right half"));
        modes[9].vecModes.push_back(Mode(6, u"Centre"));
        content.strRootCaption = QStringLiteral("Hall A");
        content.pModes = &modes;
        content.nameOf = [this](int channel, QString* name) {
            if (unnamed.count(channel))
                return false;
            *name = QStringLiteral("In %1").arg(channel);
            return true;
        };
    }
    void TearDown() override
    {
        g_nLastSourceId = 0;
        g_nProcessorType = m_nProcessorType;
    }

    std::map<int, tagSourceRegions> modes;
    std::map<int, bool> unnamed;
    tagSourceTreeContent content;
    CSignalSourceTree tree;
    int m_nProcessorType = g_nProcessorType;
};

}  // namespace

// Named inputs of the listed types hang under the root in the list's order; splicing processors
// give them their cut modes from mode 5 on (a quad card's from its quarters on); an input of
// type 13 is listed bare.
TEST_F(source_tree, InputsAndTheirCutModesUnderTheRoot)
{
    content.sources = {Record(2, 2), Record(1, 4), Record(5, 2), Record(9, 9), Record(13, 13), Record(40, 0),
                       Record(3, 18)};
    unnamed[5] = true;

    struct Case {
        int processorType;
        std::vector<Node> modesOf2;
        std::vector<Node> modesOf9;
    };
    const Case cases[] = {
        {4, {{"Left half", 0x0205}, {"Right half", 0x0207}},
         {{"Q1", 0x0901}, {"Q2", 0x0902}, {"Q3", 0x0903}, {"Q4", 0x0904}, {"Centre", 0x0906}}},
        {2, {{"Left half", 0x0205}, {"Right half", 0x0207}},
         {{"Q1", 0x0901}, {"Q2", 0x0902}, {"Q3", 0x0903}, {"Q4", 0x0904}, {"Centre", 0x0906}}},
        {0, {}, {}},
    };
    for (const Case& c : cases) {
        content.nProcessorType = c.processorType;
        tree.FillInputs(content);
        ASSERT_EQ(tree.topLevelItemCount(), 1);
        const QTreeWidgetItem* root = tree.RootItem();
        EXPECT_EQ(root->text(0), QStringLiteral("Hall A"));
        EXPECT_EQ(CSignalSourceTree::ItemData(root), 0x01000001u);
        EXPECT_TRUE(root->isExpanded());
        // Unnamed 5, type 0 and type 18 are left out.
        EXPECT_EQ(Children(root), (std::vector<Node>{{"In 2", 0x0200}, {"In 1", 0x0100}, {"In 9", 0x0900},
                                                     {"In 13", 0x0D00}}))
            << c.processorType;
        EXPECT_EQ(Children(root->child(0)), c.modesOf2) << c.processorType;
        EXPECT_TRUE(Children(root->child(1)).empty()) << "only quarters, which a type-4 input has not";
        EXPECT_EQ(Children(root->child(2)), c.modesOf9) << c.processorType;
        EXPECT_TRUE(Children(root->child(3)).empty()) << "type 13";
        // The first input is picked, so a band drawn at once has a source.
        EXPECT_EQ(tree.SelectedItem(), root->child(0));
    }
}

// What the wall reads of the selection: the root and group nodes are no source; a cut mode
// gives its channel and mode; with nothing selected only the drawn window of a simulated matrix
// falls back on the first input.
TEST_F(source_tree, TheSelectionTheWallReads)
{
    content.sources = {Record(2, 2), Record(1, 2)};
    content.nProcessorType = 4;
    tree.FillInputs(content);
    QTreeWidgetItem* root = tree.RootItem();
    auto* group = new QTreeWidgetItem(root);
    group->setData(0, Qt::UserRole, QVariant::fromValue<uint>(CSignalSourceTree::kGroupBase + 3));
    auto* grouped = new QTreeWidgetItem(group);
    grouped->setData(0, Qt::UserRole, QVariant::fromValue<uint>(0x030105u));  // group 3, input 1, mode 5

    struct Case {
        QTreeWidgetItem* selected;  // null: none
        int selectedResult;
        int orFirstResult;
        int channel;
        int mode;
        int sourceIndex;
    };
    const Case cases[] = {
        {root->child(0), 1, 1, 2, 0, 0},
        {root->child(0)->child(1), 1, 1, 2, 7, 0},
        {grouped, 1, 1, 1, 5, 3},
        {root, 0, 0, -1, -1, 0},
        {group, 0, 0, -1, -1, 0},
        {nullptr, 0, 1, 2, 0, 0},
    };
    for (const Case& c : cases) {
        tree.clearSelection();
        if (c.selected)
            tree.setCurrentItem(c.selected);
        int channel = -1, mode = -1;
        EXPECT_EQ(tree.GetSelectedChannelAndMode(&channel, &mode), c.selectedResult);
        if (c.selectedResult)
            EXPECT_EQ(std::make_pair(channel, mode), std::make_pair(c.channel, c.mode));
        else
            EXPECT_EQ(std::make_pair(channel, mode), std::make_pair(-1, -1)) << "outputs untouched";
        channel = mode = -1;
        EXPECT_EQ(tree.GetSelectedOrFirstChannelAndMode(&channel, &mode), c.orFirstResult);
        EXPECT_EQ(std::make_pair(channel, mode), std::make_pair(c.channel, c.mode));
        int index = -1;
        EXPECT_EQ(tree.GetSelectedSourceIndex(&index), 1);
        EXPECT_EQ(index, c.sourceIndex);
    }

    // An empty tree (a fill that lists nothing still has its root) answers nothing at all.
    tree.clear();
    int channel = -1, mode = -1, index = -1;
    EXPECT_EQ(tree.GetSelectedChannelAndMode(&channel, &mode), 0);
    EXPECT_EQ(tree.GetSelectedOrFirstChannelAndMode(&channel, &mode), 0);
    EXPECT_EQ(tree.GetSelectedSourceIndex(&index), 0);
    EXPECT_EQ(std::make_tuple(channel, mode, index), std::make_tuple(-1, -1, -1));

    content.sources.clear();
    tree.FillInputs(content);
    tree.clearSelection();
    EXPECT_EQ(tree.GetSelectedOrFirstChannelAndMode(&channel, &mode), 0) << "a root without inputs";
}

// The node the operator picked is picked again after a refill (a connect refills the tree);
// when it is gone the first input is.
TEST_F(source_tree, ThePickSurvivesARefill)
{
    content.sources = {Record(1, 2), Record(2, 2)};
    tree.FillInputs(content);
    tree.setCurrentItem(tree.RootItem()->child(1)->child(1));  // input 2, mode 7
    EXPECT_EQ(g_nLastSourceId, 0x0207u);

    content.sources = {Record(3, 2), Record(2, 2)};
    tree.FillInputs(content);
    int channel = 0, mode = 0;
    ASSERT_EQ(tree.GetSelectedChannelAndMode(&channel, &mode), 1);
    EXPECT_EQ(std::make_pair(channel, mode), std::make_pair(2, 7));
    EXPECT_TRUE(tree.RootItem()->child(1)->isExpanded()) << "the picked mode is shown";

    content.sources = {Record(3, 2)};
    tree.FillInputs(content);
    ASSERT_EQ(tree.GetSelectedChannelAndMode(&channel, &mode), 1);
    EXPECT_EQ(std::make_pair(channel, mode), std::make_pair(3, 0));
    EXPECT_EQ(g_nLastSourceId, 0x0207u) << "a refill is not the operator's pick";
}

// Before CreateTree the tree is no window of the program and a fill does nothing; the mixed
// matrix's fill is refused on other processors.
TEST_F(source_tree, FillsNeedTheTreeCreated)
{
    content.sources = {Record(1, 2)};
    tree.FillInputs(content);
    EXPECT_EQ(tree.FillTreeInputs(0), 0);
    EXPECT_EQ(tree.topLevelItemCount(), 1) << "left as it was";
    EXPECT_EQ(tree.FillTreeMixMatrix(), 0);
    EXPECT_EQ(tree.topLevelItemCount(), 0);
}
