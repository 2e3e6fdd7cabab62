#pragma once
// A signal-source tree made a window of a host, reading a plain context that starts empty, and
// the records, modes and groups the tests fill it with.

#include "sources/SignalSourceTree.h"

#include <QTest>
#include <QTreeWidgetItem>
#include <QWidget>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace sourcetest {

inline constexpr uint kTreeId = 1142;

inline tagSourceRecord Record(int channel, int type, int valid = 1, int mask = 0)
{
    tagSourceRecord r;
    r.nSlotId = channel;
    r.nCardType = type;
    r.nValid = valid;
    r.bySubChannelMask = static_cast<uint8_t>(mask);
    return r;
}

inline tagSignalMode Mode(int id, const char16_t* name)
{
    tagSignalMode m;
    m.id = id;
    for (int i = 0; name[i] && i < 63; ++i)
        m.name[i] = name[i];
    return m;
}

inline tagMixOutput Mix(int mixId, int input, int quarter = 0)
{
    tagMixOutput m;
    m.nLogical = mixId;
    m.nPhysical = input;
    m.nValue = quarter;
    return m;
}

inline tagSourceGroup Group(const char* name, std::vector<int> channels, int status = 1)
{
    tagSourceGroup g;
    g.Name = QString::fromUtf8(name);
    g.Channels = std::move(channels);
    g.Status = status;
    return g;
}

// One node as a row: its text and packed id.
struct Node {
    QString text;
    uint32_t data;
    friend bool operator==(const Node&, const Node&) = default;
};

inline std::vector<Node> Children(const QTreeWidgetItem* item)
{
    std::vector<Node> nodes;
    for (int i = 0; item && i < item->childCount(); ++i)
        nodes.push_back({item->child(i)->text(0), CSignalSourceTree::ItemData(item->child(i))});
    return nodes;
}

inline void PrintTo(const Node& n, std::ostream* os)
{
    *os << n.text.toStdString() << " 0x" << std::hex << n.data;
}

// The click an operator makes on a node's label.
inline void Click(CSignalSourceTree& tree, QTreeWidgetItem* item)
{
    tree.scrollToItem(item);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, tree.GetLabelRect(item).center());
}

class SourceTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_nLastSourceId = 0;
        ctx.strings[CSignalSourceTree::kRootCaptionString] = QStringLiteral("处理器输入");
        ctx.controllerNames[1] = QStringLiteral("Hall A");
        tree.SetContext(&ctx);
        host.resize(320, 900);
        ASSERT_EQ(tree.CreateTree(&host, kTreeId), 1);
        tree.resize(320, 900);
        ctx.sources[0].clear();
    }
    void TearDown() override { g_nLastSourceId = 0; }

    void NameAll(std::initializer_list<int> channels)
    {
        for (int c : channels)
            ctx.sourceNames[c] = QStringLiteral("In %1").arg(c);
    }
    QTreeWidgetItem* Root() { return tree.RootItem(); }
    void Click(QTreeWidgetItem* item) { sourcetest::Click(tree, item); }

    CSourceTreeContext ctx;
    QWidget host;  // before the tree: the tree goes first
    CSignalSourceTree tree;
};

}  // namespace sourcetest
