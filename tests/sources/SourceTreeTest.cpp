// The navigation bar's tree of signal sources: what a fill lists (groups, pictures, cut modes and
// the packed ids of its nodes), the mixed matrix's tree, and what the operator's clicks and
// expansions change; the selection the wall reads back and the pick surviving a refill.
#include "app/DottedField.h"
#include "frame/sources/FrameSourceTreeContext.h"
#include "matrix/MatrixManager.h"
#include "sources/ContrlMatrixMapSetDlg.h"
#include "sources/SigalSourceBar2.h"
#include "sources/SignalSourceTree.h"
#include "sources/SourceTreeImages.h"
#include "support/TestSupport.h"

#include "SourceTreeFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <vector>

namespace {

using namespace sourcetest;

class sourceTreeFill : public SourceTreeTest {};
class sourceTreeMix : public SourceTreeTest {
protected:
    void SetUp() override
    {
        ctx.nProcessorType = 5;
        SourceTreeTest::SetUp();
    }
};
class sourceTreeState : public SourceTreeTest {};

}  // namespace

// ---- The input tree ------------------------------------------------------------------------

// One input at a time: whether it is listed, its picture, and the first of its cut modes (0:
// none) by processor type, source type, picture, audio bound and the input table's signal type.
TEST_F(sourceTreeFill, PicturesAndCutModesByKindOfInput)
{
    const int channel = 5;
    NameAll({channel});
    for (int id = 1; id <= 6; ++id)
        ctx.cutModes[0][channel].vecModes.push_back(Mode(id, u"M"));

    struct Case {
        int processorType;
        int sourceType;
        int valid;
        bool audio;
        std::optional<int> signalType;  // none: the input table does not hold the input
        bool listed;
        int image;
        int firstMode;
    };
    const Case cases[] = {
        {4, 2, 1, false, {}, true, 12, 5},   {4, 2, 0, false, {}, true, 13, 5},  {4, 2, 1, true, {}, true, 14, 5},
        {4, 2, 0, true, {}, true, 15, 5},    {4, 4, 1, false, 1, true, 32, 5},   {4, 4, 1, false, 2, true, 12, 5},
        {4, 4, 1, false, 3, true, 131, 5},   {4, 4, 0, true, 3, true, 134, 5},   {4, 4, 1, false, 5, true, 127, 5},
        {4, 4, 0, false, 5, true, 128, 5},   {4, 4, 1, false, {}, true, 32, 5},  {4, 17, 1, false, 2, true, 52, 5},
        {4, 9, 1, false, {}, true, 4, 1},    {4, 13, 1, false, {}, true, 60, 0}, {4, 13, 0, true, {}, true, 63, 0},
        {4, 1, 1, false, {}, true, 16, 5},   {4, 3, 1, false, {}, true, 24, 5},  {4, 5, 1, false, {}, true, 28, 5},
        {4, 6, 1, false, {}, true, 28, 5},   {4, 7, 1, false, {}, true, 0, 5},   {4, 8, 1, false, {}, true, 8, 5},
        {4, 10, 1, false, {}, true, 0, 5},   {4, 11, 1, false, {}, true, 36, 5}, {4, 12, 1, false, {}, true, 48, 5},
        {4, 14, 1, false, {}, true, 40, 5},  {4, 15, 1, false, {}, true, 44, 5}, {4, 16, 1, false, {}, true, 48, 5},
        {4, 0, 1, false, {}, false, 0, 0},   {4, 18, 1, false, {}, false, 0, 0}, {2, 9, 1, false, {}, true, 4, 1},
        {2, 2, 1, false, {}, true, 12, 5},   {0, 2, 1, false, {}, true, 12, 0},  {1, 9, 1, false, {}, true, 4, 0},
    };
    for (const Case& c : cases) {
        ctx.nProcessorType = c.processorType;
        ctx.sources[0] = {Record(channel, c.sourceType, c.valid)};
        ctx.audioBound.clear();
        if (c.audio)
            ctx.audioBound.insert(channel);
        ctx.signalTypes.clear();
        if (c.signalType)
            ctx.signalTypes[channel] = *c.signalType;
        ASSERT_EQ(tree.FillTreeInputs(), 1);
        const QTreeWidgetItem* root = Root();
        ASSERT_NE(root, nullptr);
        const std::string label = "processor " + std::to_string(c.processorType) + " type " + std::to_string(c.sourceType);
        ASSERT_EQ(root->childCount(), c.listed ? 1 : 0) << label;
        if (!c.listed)
            continue;
        const QTreeWidgetItem* input = root->child(0);
        EXPECT_EQ(CSignalSourceTree::GetItemImage(input), c.image) << label;
        const int first = input->childCount() ? static_cast<int>(CSignalSourceTree::ItemData(input->child(0)) & 0xFF) : 0;
        EXPECT_EQ(first, c.firstMode) << label;
    }
}

// Named inputs of the listed types hang under the root in the list's order; splicing processors
// give them their cut modes from mode 5 on (a quad card's from its quarters on); an input of
// type 13 is listed bare. A mode beyond the quarters looks by the input's picture, a quarter by
// its bit of the mask.
TEST_F(sourceTreeFill, InputsAndTheirCutModesUnderTheRoot)
{
    ctx.controllerNames[1] = QStringLiteral("Hall A");
    NameAll({2, 1, 9, 13, 40, 3});
    for (int channel : {1, 2, 3, 9, 13, 40})
        ctx.cutModes[0][channel].vecModes = {Mode(1, u"Q1"), Mode(2, u"Q2"), Mode(3, u"Q3"), Mode(4, u"Q4")};
    ctx.cutModes[0][2].vecModes.push_back(Mode(5, u"Left half"));
    ctx.cutModes[0][2].vecModes.push_back(Mode(7, u"Right half"));
    ctx.cutModes[0][9].vecModes.push_back(Mode(6, u"Centre"));
    ctx.sources[0] = {Record(2, 2, 0), Record(1, 4), Record(5, 2), Record(9, 9, 1, 0b0101), Record(13, 13),
                      Record(40, 0), Record(3, 18)};

    struct Case {
        int processorType;
        std::vector<Node> modesOf2;
        std::vector<Node> modesOf9;
    };
    const std::vector<Node> modesOf9 = {{"Q1", 0x0901}, {"Q2", 0x0902}, {"Q3", 0x0903}, {"Q4", 0x0904}, {"Centre", 0x0906}};
    const Case cases[] = {
        {4, {{"Left half", 0x0205}, {"Right half", 0x0207}}, modesOf9},
        {2, {{"Left half", 0x0205}, {"Right half", 0x0207}}, modesOf9},
        {0, {}, {}},
    };
    for (const Case& c : cases) {
        ctx.nProcessorType = c.processorType;
        tree.FillTreeInputs();
        ASSERT_EQ(tree.topLevelItemCount(), 1);
        const QTreeWidgetItem* root = Root();
        EXPECT_EQ(root->text(0), QStringLiteral("Hall A"));
        EXPECT_EQ(CSignalSourceTree::ItemData(root), 0x01000001u);
        EXPECT_EQ(CSignalSourceTree::GetItemImage(root), kImageRootAndGroups);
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
        if (c.processorType == 0)
            continue;
        // Input 2 has no picture: its modes take the second look. Input 9's quarters 1 and 3
        // have none.
        EXPECT_EQ(CSignalSourceTree::GetItemImage(root->child(0)->child(0)), CTreeOptionsCtrl::kImageRadioSecondLook);
        std::vector<int> looks;
        for (int i = 0; i < root->child(2)->childCount(); ++i)
            looks.push_back(CSignalSourceTree::GetItemImage(root->child(2)->child(i)));
        EXPECT_EQ(looks, (std::vector<int>{95, 93, 95, 93, 93}));
    }
}

// Groups come first, in ascending number, each with its inputs in the list's order and its
// modes carrying the group; an input in two groups is under both and not under the root; a group
// of unknown channels is an empty node. Each group node opens as the operator left it.
TEST_F(sourceTreeFill, GroupsFirstThenTheRest)
{
    NameAll({1, 2, 3, 4});
    ctx.cutModes[0][2].vecModes = {Mode(5, u"Left")};
    ctx.cutModes[0][4].vecModes = {Mode(5, u"Right")};
    ctx.sources[0] = {Record(1, 2), Record(3, 2), Record(2, 2), Record(4, 2)};
    ctx.groups[2] = Group("Lobby", {3}, 0);
    ctx.groups[1] = Group("Desk", {2, 3});
    ctx.groups[7] = Group("Gone", {77});

    tree.FillTreeInputs();
    const QTreeWidgetItem* root = Root();
    EXPECT_EQ(Children(root), (std::vector<Node>{{"Desk", 0xA0000001}, {"Lobby", 0xA0000002}, {"Gone", 0xA0000007},
                                                 {"In 1", 0x0100}, {"In 4", 0x0400}}));
    const QTreeWidgetItem* desk = root->child(0);
    EXPECT_EQ(Children(desk), (std::vector<Node>{{"In 3", 0x0300}, {"In 2", 0x0200}}));
    EXPECT_EQ(Children(desk->child(1)), (std::vector<Node>{{"Left", 0x010205}}));
    EXPECT_EQ(Children(root->child(1)), (std::vector<Node>{{"In 3", 0x0300}}));
    EXPECT_EQ(root->child(2)->childCount(), 0);
    EXPECT_EQ(Children(root->child(4)), (std::vector<Node>{{"Right", 0x0405}})) << "group 0 under the root";
    EXPECT_EQ(CSignalSourceTree::GetItemImage(desk), kImageRootAndGroups);
    EXPECT_TRUE(desk->isExpanded());
    EXPECT_FALSE(root->child(1)->isExpanded());
    EXPECT_EQ(ctx.groups[2].Status, 0) << "a fill is not the operator's expanding";

    // Without inputs only the root and the group nodes are left; without groups the root alone.
    ctx.sources[0].clear();
    tree.FillTreeInputs();
    EXPECT_EQ(Root()->childCount(), 3);
    ctx.groups.clear();
    tree.FillTreeInputs();
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_EQ(Root()->childCount(), 0);
    EXPECT_EQ(tree.SelectedItem(), nullptr);
}

// The root shows the controller's name of at least two letters, else the processor inputs'
// caption. A tree that is not created fills nothing.
TEST_F(sourceTreeFill, RootCaptionAndUncreatedTree)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Hall A"), QStringLiteral("Hall A")},
        {QStringLiteral("H"), QStringLiteral("处理器输入")},
        {QString(), QStringLiteral("处理器输入")},
    };
    for (const auto& [name, caption] : cases) {
        ctx.controllerNames[1] = name;
        tree.FillTreeInputs();
        EXPECT_EQ(Root()->text(0), caption) << name.toStdString();
    }

    CSignalSourceTree loose;
    loose.SetContext(&ctx);
    EXPECT_EQ(loose.FillTreeInputs(), 0);
    EXPECT_EQ(loose.topLevelItemCount(), 0);
    EXPECT_EQ(loose.FillTreeMixMatrix(), 0);
}

// A dragging tree lists default inputs before any connect: twenty records join the frame's list
// 0 (and only those the store names are listed); a tree that only picks adds none and stays
// empty. Both draw their pictures from bitmap 320.
TEST_F(sourceTreeFill, CreatingTheTreeSeedsDefaultInputs)
{
    struct Case {
        int processorType;
        std::vector<int> types;  // of channels 1..20
    };
    std::vector<int> splicing(10, 4);
    splicing.insert(splicing.end(), 10, 2);
    std::vector<int> mixed(10, 4);
    mixed.insert(mixed.end(), 8, 2);
    mixed.insert(mixed.end(), 2, 13);
    const Case cases[] = {{4, splicing}, {2, splicing}, {5, mixed}};
    for (const Case& c : cases) {
        CSourceTreeContext seeded;
        seeded.nProcessorType = c.processorType;
        seeded.sources[0] = {Record(40, 2)};
        seeded.sourceNames = {{1, "One"}, {12, "Twelve"}, {40, "Forty"}};
        seeded.mixNames = {{1, "Mix one"}};
        seeded.mixRecords = {Mix(1, 1)};
        QWidget parent;
        CSignalSourceTree created;
        created.SetContext(&seeded);
        ASSERT_EQ(created.CreateTree(&parent, kTreeId), 1);
        ASSERT_EQ(seeded.sources[0].size(), 21u);
        std::vector<int> types;
        for (size_t i = 1; i < seeded.sources[0].size(); ++i) {
            const tagSourceRecord& r = seeded.sources[0][i];
            EXPECT_EQ(r.nSlotId, static_cast<int>(i));
            EXPECT_EQ(r.nValid, 1);
            EXPECT_EQ(r.bySubChannelMask, 0);
            EXPECT_EQ(r.szName[0], '\0');
            types.push_back(r.nCardType);
        }
        EXPECT_EQ(types, c.types) << c.processorType;
        const std::vector<Node> listed = c.processorType == 5 ? std::vector<Node>{{"Mix one", 1 | 4 << 10 | 1 << 16}}
                                                              : std::vector<Node>{{"Forty", 0x2800}, {"One", 0x0100},
                                                                                  {"Twelve", 0x0C00}};
        EXPECT_EQ(Children(created.RootItem()), listed) << c.processorType;
        EXPECT_GE(created.GetImageList().GetCount(), 135);
        EXPECT_EQ(created.GetImageList().GetImageSize(), QSize(32, 16));
    }

    CSourceTreeContext picking;
    picking.sourceNames = {{1, "One"}};
    QWidget parent;
    CSigalSourceBar2 bar;
    bar.SetContext(&picking);
    ASSERT_EQ(bar.CreateTree(&parent, kTreeId), 1);
    EXPECT_TRUE(picking.sources[0].empty());
    EXPECT_EQ(bar.topLevelItemCount(), 0);
    EXPECT_GE(bar.GetImageList().GetCount(), 135);
}

// A groups-and-modes tree as the operator sees it, written to <build>/sources-tree.png.
TEST_F(sourceTreeFill, PictureForALookByEye)
{
    ctx.controllerNames[1] = QStringLiteral("Control room");
    const char* names[] = {"Desk PC", "Lobby camera", "Weather map", "Traffic", "Quad viewer", "Studio",
                           "Street IP", "Archive", "Audio desk", "Map HDBT"};
    const int types[] = {2, 4, 4, 1, 9, 3, 11, 15, 13, 4};
    for (int i = 0; i < 10; ++i) {
        const int channel = i + 1;
        ctx.sourceNames[channel] = QString::fromUtf8(names[i]);
        ctx.sources[0].push_back(Record(channel, types[i], channel == 4 ? 0 : 1, channel == 5 ? 0b0010 : 0));
    }
    ctx.signalTypes = {{2, 1}, {3, 2}, {10, 3}};
    ctx.audioBound = {2, 7};
    ctx.cutModes[0][1].vecModes = {Mode(5, u"Left half"), Mode(6, u"Right half")};
    ctx.cutModes[0][5].vecModes = {Mode(1, u"Quarter 1"), Mode(2, u"Quarter 2"), Mode(3, u"Quarter 3"), Mode(4, u"Quarter 4")};
    ctx.groups[1] = Group("Front desk", {1, 2});
    ctx.groups[2] = Group("Outside", {7}, 0);
    tree.FillTreeInputs();
    tree.expandAll();
    tree.RefreshFont();
    tree.setCurrentItem(Root()->child(0)->child(0)->child(1));
    host.resize(320, 520);
    tree.resize(320, 520);
    testsupport::WriteWindowPicture(tree, QStringLiteral("sources-tree.png"));
}

// ---- The mixed-matrix tree -----------------------------------------------------------------

// One mixed-matrix source at a time: listed or not, its picture and its packed id, by the source
// type of its processor input, the input's picture and mask, the source's quarter and the audio.
TEST_F(sourceTreeMix, PicturesAndIdsByKindOfSource)
{
    const int input = 6;
    const int mixId = 3;
    ctx.mixNames[mixId] = QStringLiteral("Mix 3");

    struct Case {
        int sourceType;
        int valid;
        int mask;
        int quarter;
        bool audio;
        std::optional<int> signalType;
        bool listed;
        int image;
        uint32_t data;
    };
    const uint32_t plain = mixId | input << 16;
    const Case cases[] = {
        {2, 1, 0, 0, false, {}, true, 12, plain | 2 << 10},   {2, 0, 0, 0, true, {}, true, 15, plain | 2 << 10},
        {4, 1, 0, 0, false, 3, true, 131, plain | 4 << 10},   {17, 1, 0, 0, false, 1, true, 52, plain | 17 << 10},
        {17, 1, 0, 0, false, 2, true, 12, plain | 17 << 10},  {16, 1, 0, 0, false, {}, true, 56, plain | 16 << 10},
        {8, 1, 0, 0, false, {}, true, 3, mixId << 8},         {8, 0, 0, 0, false, {}, false, 0, 0},
        {9, 0, 15, 0, false, {}, true, 5, plain | 9 << 10},   {9, 1, 15, 0, false, {}, true, 4, plain | 9 << 10},
        {9, 0, 3, 0, false, {}, true, 4, plain | 9 << 10},    {9, 1, 2, 2, false, {}, true, 5, plain | 9 << 10},
        {9, 1, 2, 3, true, {}, true, 6, plain | 9 << 10},     {9, 1, 16, 1, false, {}, false, 0, 0},
        {13, 1, 0, 0, false, {}, false, 0, 0},                {18, 1, 0, 0, false, {}, false, 0, 0},
    };
    for (const Case& c : cases) {
        ctx.sources[0] = {Record(input, c.sourceType, c.valid, c.mask)};
        ctx.mixRecords = {Mix(mixId, input, c.quarter)};
        ctx.audioBound.clear();
        if (c.audio)
            ctx.audioBound.insert(mixId);
        ctx.signalTypes.clear();
        if (c.signalType)
            ctx.signalTypes[input] = *c.signalType;
        ASSERT_EQ(tree.FillTreeMixMatrix(), 1);
        const std::string label = "type " + std::to_string(c.sourceType) + " mask " + std::to_string(c.mask);
        ASSERT_EQ(Root()->childCount(), c.listed ? 1 : 0) << label;
        if (!c.listed)
            continue;
        EXPECT_EQ(CSignalSourceTree::GetItemImage(Root()->child(0)), c.image) << label;
        EXPECT_EQ(CSignalSourceTree::ItemData(Root()->child(0)), c.data) << label;
    }

    // A source the store does not name is left out.
    ctx.sources[0] = {Record(input, 2)};
    ctx.mixNames.clear();
    tree.FillTreeMixMatrix();
    EXPECT_EQ(Root()->childCount(), 0);
}

// With the default inputs seeded, the two of type 13 take the running numbers after the highest
// mix id and are listed only when the store names those numbers; groups gather mix ids first.
TEST_F(sourceTreeMix, GroupsAndRunningNumbersOfTheDefaults)
{
    CSourceTreeContext seeded;
    seeded.nProcessorType = 5;
    seeded.nController = 2;
    seeded.controllerNames[2] = QStringLiteral("Mixer");
    for (int mix = 1; mix <= 18; ++mix) {
        seeded.mixRecords.push_back(Mix(mix, mix));
        seeded.mixNames[mix] = QStringLiteral("M%1").arg(mix);
    }
    seeded.groups[4] = Group("Cameras", {5, 2});
    QWidget parent;
    CSignalSourceTree mixed;
    mixed.SetContext(&seeded);
    ASSERT_EQ(mixed.CreateTree(&parent, kTreeId), 1);

    const auto ids = [](const QTreeWidgetItem* item) {
        std::vector<uint32_t> out;
        for (int i = 0; i < item->childCount(); ++i)
            out.push_back(CSignalSourceTree::ItemData(item->child(i)));
        return out;
    };
    const QTreeWidgetItem* root = mixed.RootItem();
    EXPECT_EQ(root->text(0), QStringLiteral("Mixer"));
    EXPECT_EQ(CSignalSourceTree::ItemData(root), 0x01000002u);
    ASSERT_EQ(root->childCount(), 1 + 16) << "the group, the 16 ungrouped; 19 and 20 unnamed";
    EXPECT_EQ(CSignalSourceTree::ItemData(root->child(0)), 0xA0000004u);
    EXPECT_EQ(ids(root->child(0)), (std::vector<uint32_t>{2 | 4 << 10 | 2 << 16, 5 | 4 << 10 | 5 << 16}));
    EXPECT_EQ(mixed.SelectedItem(), root->child(0));

    seeded.mixNames[19] = QStringLiteral("Audio 19");
    mixed.FillTreeMixMatrix();
    root = mixed.RootItem();
    ASSERT_EQ(root->childCount(), 18);
    EXPECT_EQ(root->child(17)->text(0), QStringLiteral("Audio 19"));
    EXPECT_EQ(CSignalSourceTree::ItemData(root->child(17)), 19u | 13u << 10 | 19u << 16);
    EXPECT_EQ(CSignalSourceTree::GetItemImage(root->child(17)), 60);

    // The numbers run on past unnamed ones; an empty store starts them at 2.
    seeded.mixNames.erase(19);
    seeded.mixNames[20] = QStringLiteral("Audio 20");
    mixed.FillTreeMixMatrix();
    EXPECT_EQ(CSignalSourceTree::ItemData(mixed.RootItem()->child(17)), 20u | 13u << 10 | 20u << 16);
    seeded.mixRecords.clear();
    seeded.groups.clear();
    seeded.mixNames = {{2, "Audio 2"}, {3, "Audio 3"}};
    mixed.FillTreeMixMatrix();
    EXPECT_EQ(ids(mixed.RootItem()), (std::vector<uint32_t>{2 | 13 << 10 | 19 << 16, 3 | 13 << 10 | 20 << 16}));
}

// The mixed-matrix root shows the controller's name only when it is longer than one letter;
// there is no fallback caption.
TEST_F(sourceTreeMix, RootCaption)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Hall A"), QStringLiteral("Hall A")},
        {QStringLiteral("H"), QString()},
    };
    for (const auto& [name, caption] : cases) {
        ctx.controllerNames[1] = name;
        ASSERT_EQ(tree.FillTreeMixMatrix(), 1);
        EXPECT_EQ(Root()->text(0), caption) << name.toStdString();
    }
    ctx.nProcessorType = 4;
    EXPECT_EQ(tree.FillTreeMixMatrix(), 0);
    EXPECT_EQ(tree.topLevelItemCount(), 0);
}

// ---- What the operator's clicks and expansions change ----------------------------------------

// A click on a cut mode makes it its input's current mode and the operator's pick; a click on the
// input means the whole picture. Only splicing processors keep modes.
TEST_F(sourceTreeState, ClicksSetTheCurrentMode)
{
    NameAll({2, 3});
    ctx.cutModes[0][2].vecModes = {Mode(5, u"Left"), Mode(6, u"Right")};
    ctx.sources[0] = {Record(2, 2), Record(3, 2)};
    ctx.groups[1] = Group("Desk", {3});
    host.show();
    tree.FillTreeInputs();
    QTreeWidgetItem* input = Root()->child(1);
    ASSERT_EQ(CSignalSourceTree::ItemData(input), 0x0200u);
    input->setExpanded(true);

    Click(input->child(1));
    EXPECT_EQ(ctx.currentModes[0][2], 6);
    EXPECT_EQ(g_nLastSourceId, 0x0206u);
    EXPECT_EQ(tree.SelectedItem(), input->child(1));
    EXPECT_TRUE(CTreeOptionsCtrl::IsRadioChosen(input->child(1)));

    Click(input);
    EXPECT_EQ(ctx.currentModes[0][2], 0);
    EXPECT_EQ(g_nLastSourceId, 0x0200u);

    ctx.currentModes[0][2] = 6;
    Click(Root()->child(0));  // the group
    EXPECT_EQ(g_nLastSourceId, 0xA0000001u);
    EXPECT_EQ(ctx.currentModes[0][2], 6) << "a group is no input";

    ctx.nProcessorType = 5;
    ctx.currentModes[0][2] = 9;
    Click(input->child(0));
    EXPECT_EQ(ctx.currentModes[0][2], 9) << "a mixed matrix keeps no modes";
}

// The operator opening and closing nodes: a group keeps its state in the store; an input's
// current mode follows its chosen mode while it is open and is the whole picture once closed.
TEST_F(sourceTreeState, ExpandingKeepsGroupsAndModes)
{
    NameAll({2, 4});
    ctx.cutModes[0][2].vecModes = {Mode(5, u"Left"), Mode(6, u"Right")};
    ctx.cutModes[0][4].vecModes = {};
    ctx.sources[0] = {Record(2, 2), Record(4, 2)};
    ctx.groups[3] = Group("Desk", {2}, 0);
    tree.FillTreeInputs();
    QTreeWidgetItem* group = Root()->child(0);
    QTreeWidgetItem* input = group->child(0);

    group->setExpanded(true);
    EXPECT_EQ(ctx.groups[3].Status, 1);
    input->setExpanded(true);
    EXPECT_EQ(ctx.currentModes[0][2], 0) << "no mode chosen yet";
    input->setExpanded(false);
    tree.ChooseRadioAt(input, 1);
    input->setExpanded(true);
    EXPECT_EQ(ctx.currentModes[0][2], 6);
    input->setExpanded(false);
    EXPECT_EQ(ctx.currentModes[0][2], 0);
    group->setExpanded(false);
    EXPECT_EQ(ctx.groups[3].Status, 0);

    // An input whose list is empty keeps what it had.
    ctx.currentModes[0][4] = 7;
    Root()->child(1)->setExpanded(true);
    Root()->child(1)->setExpanded(false);
    EXPECT_EQ(ctx.currentModes[0][4], 7);
}

// What the wall reads of the selection: the root and group nodes are no source; a cut mode
// gives its channel and mode; with nothing selected only the drawn window of a simulated matrix
// falls back on the first input.
TEST_F(sourceTreeState, TheSelectionTheWallReads)
{
    NameAll({1, 2});
    ctx.cutModes[0][2].vecModes = {Mode(7, u"Right")};
    ctx.cutModes[0][1].vecModes = {Mode(5, u"Left")};
    ctx.sources[0] = {Record(2, 2), Record(1, 2)};
    ctx.groups[3] = Group("Desk", {1});
    tree.FillTreeInputs();
    QTreeWidgetItem* root = Root();
    QTreeWidgetItem* group = root->child(0);
    QTreeWidgetItem* grouped = group->child(0)->child(0);
    ASSERT_EQ(CSignalSourceTree::ItemData(grouped), 0x030105u);  // group 3, input 1, mode 5

    struct Case {
        QTreeWidgetItem* selected;  // null: none
        int selectedResult;
        int orFirstResult;
        int channel;
        int mode;
        int sourceIndex;
    };
    const Case cases[] = {
        {root->child(1), 1, 1, 2, 0, 0},
        {root->child(1)->child(0), 1, 1, 2, 7, 0},
        {grouped, 1, 1, 1, 5, 3},
        {root, 0, 0, -1, -1, 0},
        {group, 0, 0, -1, -1, 0},
    };
    for (const Case& c : cases) {
        tree.setCurrentItem(c.selected);
        int channel = -1, mode = -1;
        EXPECT_EQ(tree.GetSelectedChannelAndMode(&channel, &mode), c.selectedResult);
        EXPECT_EQ(std::make_pair(channel, mode), std::make_pair(c.channel, c.mode));
        channel = mode = -1;
        EXPECT_EQ(tree.GetSelectedOrFirstChannelAndMode(&channel, &mode), c.orFirstResult);
        EXPECT_EQ(std::make_pair(channel, mode), std::make_pair(c.channel, c.mode));
        int index = -1;
        EXPECT_EQ(tree.GetSelectedSourceIndex(&index), 1);
        EXPECT_EQ(index, c.sourceIndex);
    }
    // Nothing selected: the first input under the root (here the group) answers only the
    // simulated matrix's fallback, and the root's own byte the source index.
    tree.clearSelection();
    int channel = -1, mode = -1, index = -1;
    EXPECT_EQ(tree.GetSelectedChannelAndMode(&channel, &mode), 0);
    EXPECT_EQ(tree.GetSelectedOrFirstChannelAndMode(&channel, &mode), 0);
    EXPECT_EQ(tree.GetSelectedSourceIndex(&index), 1);
    EXPECT_EQ(index, 0);
    // Without groups the first node under the root is an input, and the fallback takes it.
    ctx.groups.clear();
    tree.FillTreeInputs();
    tree.clearSelection();
    EXPECT_EQ(tree.GetSelectedChannelAndMode(&channel, &mode), 0);
    EXPECT_EQ(tree.GetSelectedOrFirstChannelAndMode(&channel, &mode), 1);
    EXPECT_EQ(std::make_pair(channel, mode), std::make_pair(2, 0));

    // An empty tree answers nothing at all.
    tree.clear();
    channel = mode = index = -1;
    EXPECT_EQ(tree.GetSelectedChannelAndMode(&channel, &mode), 0);
    EXPECT_EQ(tree.GetSelectedOrFirstChannelAndMode(&channel, &mode), 0);
    EXPECT_EQ(tree.GetSelectedSourceIndex(&index), 0);
    EXPECT_EQ(std::make_tuple(channel, mode, index), std::make_tuple(-1, -1, -1));
}

// The node the operator picked is picked again after a refill (a connect refills the tree);
// when it is gone the first input is. An input listed in two groups is found at the later.
TEST_F(sourceTreeState, ThePickSurvivesARefill)
{
    NameAll({1, 2, 3});
    ctx.cutModes[0][2].vecModes = {Mode(5, u"Left"), Mode(7, u"Right")};
    ctx.sources[0] = {Record(1, 2), Record(2, 2)};
    tree.FillTreeInputs();
    tree.setCurrentItem(Root()->child(1)->child(1));  // input 2, mode 7
    EXPECT_EQ(g_nLastSourceId, 0x0207u);

    ctx.sources[0] = {Record(3, 2), Record(2, 2)};
    tree.FillTreeInputs();
    int channel = 0, mode = 0;
    ASSERT_EQ(tree.GetSelectedChannelAndMode(&channel, &mode), 1);
    EXPECT_EQ(std::make_pair(channel, mode), std::make_pair(2, 7));
    EXPECT_TRUE(Root()->child(1)->isExpanded()) << "the picked mode is shown";

    ctx.sources[0] = {Record(3, 2)};
    tree.FillTreeInputs();
    ASSERT_EQ(tree.GetSelectedChannelAndMode(&channel, &mode), 1);
    EXPECT_EQ(std::make_pair(channel, mode), std::make_pair(3, 0));
    EXPECT_EQ(g_nLastSourceId, 0x0207u) << "a refill is not the operator's pick";

    ctx.sources[0] = {Record(1, 2), Record(2, 2), Record(3, 2)};
    ctx.groups[1] = Group("A", {2}, 0);
    ctx.groups[2] = Group("B", {2}, 0);
    g_nLastSourceId = 0x0200;
    tree.FillTreeInputs();
    EXPECT_EQ(tree.SelectedItem(), Root()->child(1)->child(0)) << "the later of the two";
    EXPECT_TRUE(Root()->child(1)->isExpanded());
    EXPECT_EQ(ctx.groups[2].Status, 0);
}

// The wall marks an input in the tree: by its channel among the root's inputs, or the one after
// the selected node.
TEST_F(sourceTreeState, HighlightAnInput)
{
    NameAll({1, 2, 3});
    ctx.sources[0] = {Record(1, 2), Record(2, 2), Record(3, 2)};
    tree.FillTreeInputs();
    tree.HighlightTreeItemById(2);
    EXPECT_EQ(tree.SelectedItem(), Root()->child(1));
    EXPECT_EQ(tree.DropTargetItem(), Root()->child(1));
    tree.HighlightTreeItemById(-1);
    EXPECT_EQ(tree.SelectedItem(), Root()->child(2));
    EXPECT_EQ(tree.DropTargetItem(), Root()->child(2));
    EXPECT_EQ(Root()->child(1)->background(0).style(), Qt::NoBrush) << "one drop target at a time";
    tree.HighlightTreeItemById(-1);  // the last has no next
    EXPECT_EQ(tree.SelectedItem(), Root()->child(2));
    tree.HighlightTreeItemById(9);
    EXPECT_EQ(tree.SelectedItem(), Root()->child(2));
}

// A change of language names the root and the inputs directly under it again; grouped inputs
// and a language the program does not know change nothing.
TEST_F(sourceTreeState, RelabelForLanguage)
{
    NameAll({1, 2});
    ctx.sources[0] = {Record(1, 2), Record(2, 2)};
    ctx.groups[1] = Group("Desk", {2});
    tree.FillTreeInputs();
    ctx.controllerNames[1] = QStringLiteral("Salle A");
    ctx.sourceNames = {{1, "Entrée 1"}, {2, "Entrée 2"}};

    EXPECT_EQ(tree.RelabelForLanguage(6), 0);
    EXPECT_EQ(tree.RelabelForLanguage(-1), 0);
    EXPECT_EQ(Root()->text(0), QStringLiteral("Hall A"));
    EXPECT_EQ(tree.RelabelForLanguage(3), 1);
    EXPECT_EQ(Root()->text(0), QStringLiteral("Salle A"));
    EXPECT_EQ(Children(Root()), (std::vector<Node>{{"Desk", 0xA0000001}, {"Entrée 1", 0x0100}}));
    EXPECT_EQ(Children(Root()->child(0)), (std::vector<Node>{{"In 2", 0x0200}}));
}

// The cascade dialog's source bar lists no mode beyond the quarters. A click tells the dialog
// the plain channel of a grouped quarter with its matrix wiring; the root and a group node are
// no input to bind.
TEST_F(sourceTreeState, CascadeBarTellsTheDialogThePlainChannel)
{
    NameAll({2, 3});
    ctx.cutModes[0][2].vecModes = {Mode(1, u"Q1"), Mode(2, u"Q2"), Mode(5, u"Left")};
    ctx.sources[0] = {Record(2, 9), Record(3, 2)};
    ctx.groups[3] = Group("Desk", {2});
    ctx.wiring[2 << 8 | 2] = {4, 11};
    CSigalSourceBar2 bar;
    bar.SetContext(&ctx);
    ASSERT_EQ(bar.CreateTree(&host, kTreeId + 1), 1);
    bar.resize(320, 900);
    bar.raise();
    host.show();
    ASSERT_EQ(bar.FillTreeInputs(), 1);
    QTreeWidgetItem* root = bar.RootItem();
    QTreeWidgetItem* group = root->child(0);
    QTreeWidgetItem* input = group->child(0);
    EXPECT_EQ(Children(input), (std::vector<Node>{{"Q1", 0x030201}, {"Q2", 0x030202}}));

    const std::unique_ptr<ISourceTreeContext> frameContext = MakeFrameSourceTreeContext(nullptr);
    CContrlMatrixMapSetDlg dialog(CMatrixManager::GetInstance(), frameContext.get());
    bar.SetDialog(&dialog);
    sourcetest::Click(bar, input->child(1));
    EXPECT_EQ(dialog.IsBindingEnabled(), 1);
    EXPECT_EQ(std::make_tuple(dialog.GetInput(), dialog.GetSubInput(), dialog.GetMatrixId(), dialog.GetOutput()),
              std::make_tuple(2, 2, 4, 11));
    int channel = 0, mode = 0;
    EXPECT_EQ(bar.GetSelection(&channel, &mode), 1);
    EXPECT_EQ(std::make_pair(channel, mode), std::make_pair(2, 2));

    sourcetest::Click(bar, input->child(0));
    EXPECT_EQ(std::make_tuple(dialog.GetInput(), dialog.GetSubInput(), dialog.GetMatrixId(), dialog.GetOutput()),
              std::make_tuple(2, 1, 0, 0))
        << "not wired";

    for (QTreeWidgetItem* node : {group, root}) {
        dialog.EnableBindingControls(1);
        sourcetest::Click(bar, node);
        EXPECT_EQ(dialog.IsBindingEnabled(), 0);
        channel = mode = -1;
        EXPECT_EQ(bar.GetSelection(&channel, &mode), 0);
        EXPECT_EQ(std::make_pair(channel, mode), std::make_pair(-1, -1));
    }
}

// ---- Dotted paths --------------------------------------------------------------------------

TEST(dottedField, FieldsOfAPath)
{
    struct Case {
        const char* text;
        int n;
        const char* field;
        const char* strict;
    };
    const Case cases[] = {
        {"city.district.site", 0, "city", "city"}, {"city.district.site", 1, "district", "district"},
        {"city.district.site", 2, "site", ""},     {"city.district.site", 3, "", ""},
        {"city", 0, "city", ""},                   {"a..b", 1, "", ""},
        {".lead", 0, "", ""},                      {"", 0, "", ""},
        {"a.b", -1, "", ""},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(GetDottedField(text, c.n), QString::fromUtf8(c.field)) << c.text << " " << c.n;
        EXPECT_EQ(GetDottedFieldStrict(text, c.n), QString::fromUtf8(c.strict)) << c.text << " " << c.n;
    }
    EXPECT_EQ(CountDots(QStringLiteral("a.b..c.")), 4);
}
