// The version tree: the software's version and what the processor reports of its cards, against
// a simulated processor and without one.
#include "app/TessalyApp.h"
#include "settings/AllVersion.h"
#include "support/ProcessorLink.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// The tree as indented lines, two blanks a level.
QStringList Lines(const std::vector<tagVersionItem>& items, int depth = 0)
{
    QStringList lines;
    for (const tagVersionItem& item : items) {
        // A root item gets no blanks, its children two, their children four. The expected lists
        // below depend on this indent to tell the levels apart.
        lines << QString(depth * 2, QLatin1Char(' ')) + item.strText;
        // The children follow straight after their parent, so the lines stand in the order in
        // which the tree is read from top to bottom.
        lines << Lines(item.children, depth + 1);
    }
    return lines;
}

class version_tree : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.Write("version.txt", "[Version]\r\nVersion=3.2.1\r\n"));
        m_sources.strVersionFile = m_folder.File("version.txt");
        m_sources.strLanguageFile = m_folder.File("Languages/Chinese.ini");
        // Three slots are asked for, though the simulated processor of the first tree test gives a
        // version for slot 1 only; the tree must skip the others.
        m_sources.inputSlots = {1, 2, 3};
    }

    testsupport::TempFolder m_folder;
    tagVersionSources m_sources;
};

TEST_F(version_tree, HardwareTypeTextsAreShownOnOneLine)
{
    struct Case {
        const char* type;
        const char* shown;
    };
    // The first two rows swap the words and turn a line break of two characters into two blanks:
    // "<quorlin380 is 2>" becomes "<controller 380 is 2>". The last row shows the limits: a
    // capital Q is no match, a lone "\n" stays, and a word is replaced each time it occurs.
    const Case cases[] = {
        {"<this machine is dual_mode>\r\n<quorlin380 is 2>", "<this machine is dual_mode>  <controller 380 is 2>"},
        {"<velmora is 1>\r\n<quorlin980 is:4>\r\n", "<mode: is 1>  <controller 980 is:4>  "},
        {"Quorlin\nvelmoravelmora", "Quorlin\nmode:mode:"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QString::fromLatin1(c.shown), CVersionTree::HardwareTypeText(QString::fromLatin1(c.type))) << c.type;
}

TEST_F(version_tree, TheProcessorsCardsAreListedWithTheirVersions)
{
    testsupport::SimProcess sim;
    ASSERT_TRUE(sim.Start(testsupport::SimScenario("processor-basic.json")));
    testsupport::ProcessorLink link(sim.Port());
    ASSERT_TRUE(link.Connected());
    const QString type = sim.Processor().value("hardwareType").toString();
    // Without a line break in the scenario's text, the joining of its lines would go untested
    // here.
    ASSERT_TRUE(type.contains("\r\n"));

    m_sources.strProcessorName = QStringLiteral("西区处理器");
    const std::vector<tagVersionItem> tree = CVersionTree::Build(m_sources, link.Handle());
    const QStringList expected = {
        "西区处理器",
        "  软件版本: 3.2.1 ",
        "  控制卡",
        "    " + CVersionTree::HardwareTypeText(type),
        "    <The Software Version is 1a2,DATE is 20240115>",
        "    <The Software Version is 31,DATE is 20230601>",
        "  输入卡列表",
        "    输入卡 1",  // slot 2 has no version, slot 3 none either
        "      <Input Card Version is 12>",
        "  输出卡列表",
        "    输出卡 1",  // the other output cards give no version
        "      <Output Card Version is 7>",
    };
    EXPECT_EQ(expected, Lines(tree));
    EXPECT_FALSE(CVersionTree::HardwareTypeText(type).contains("quorlin"));
    ASSERT_EQ(1u, tree.size());
    // Children 2 and 3 of the root are the input and the output list, after the software version
    // and the control card.
    EXPECT_EQ(1, tree[0].children[2].nImage);
    EXPECT_EQ(2, tree[0].children[3].nImage);
    EXPECT_TRUE(tree[0].bExpanded && tree[0].children[1].bExpanded && tree[0].children[2].children[0].bExpanded);

    // The dialog shows the same tree and reads it again on "刷新".
    CAllVersion dialog(m_sources, link.Handle());
    EXPECT_EQ(1, dialog.Tree()->topLevelItemCount());
    EXPECT_EQ(4, dialog.Tree()->topLevelItem(0)->childCount());
    // With the processor gone, a refresh has to drop the control card branch, so the root goes
    // from four children to three. Tree items kept from before would still give four.
    sim.Stop();
    dialog.OnRefresh();
    // Stops the test when the root is missing, since topLevelItem(0) would then be null in the
    // next line.
    ASSERT_EQ(1, dialog.Tree()->topLevelItemCount());
    EXPECT_EQ(3, dialog.Tree()->topLevelItem(0)->childCount()) << "the software and the two empty lists";
}

// Shares the set-up of version_tree but runs under a suite name of its own.
class deviceTextCodePage : public version_tree {};

// The processor's type and version texts come in its own code page (GBK): Chinese texts read whole.
TEST_F(deviceTextCodePage, VersionAndHardwareTextsReadInTheDeviceCodePage)
{
    ASSERT_TRUE(m_folder.Write("world.json", R"({"processor": {
        "hardwareType": "<this machine is dual_mode>\r\n<东区控制器 2>",
        "version": "<软件版本 1a2>", "version2": "<备用版本 31>",
        "inputCards": [{"slot": 1, "name": "DVI-1", "type": 2, "valid": 1, "mask": 1, "version": "<输入卡版本 12>"}],
        "outputCards": [{"slot": 1, "name": "OUT-1", "type": 2, "version": "<输出卡版本 7>"}]}})"));
    testsupport::SimProcess sim;
    ASSERT_TRUE(sim.Start(m_folder.File("world.json")));
    testsupport::ProcessorLink link(sim.Port());
    ASSERT_TRUE(link.Connected());
    // This processor has one input card, so the slots of the set-up are cut down to it.
    m_sources.inputSlots = {1};
    const QStringList lines = Lines(CVersionTree::Build(m_sources, link.Handle()));
    for (const char* text : {"    <this machine is dual_mode>  <东区控制器 2>", "    <软件版本 1a2>", "    <备用版本 31>",
                             "      <输入卡版本 12>", "      <输出卡版本 7>"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(text))) << text << "\n" << lines.join('\n').toStdString();
}

TEST_F(version_tree, WithoutAProcessorOnlyTheSoftwareRemains)
{
    // Spanish reads its own language file; a short AboutSoft is left out.
    testsupport::ScopedAppDir app(m_folder.Path());
    ASSERT_TRUE(m_folder.Write("Languages/Spanish.ini", "[Setting]\r\nAboutSoft=Tessaly 3\r\n"));
    ASSERT_TRUE(m_folder.Write("Languages/Chinese.ini", "[Setting]\r\nAboutSoft=ab\r\n"));
    // Language 3 gives Spanish.ini and language 0, further down, Chinese.ini.
    m_sources.strLanguageFile = CVersionTree::LanguageFile(theApp.g_strAppDir, 3);
    m_sources.strProcessorName = QStringLiteral("X");
    // The AboutSoft text is a root item of its own ahead of the version tree. The name "X" is not
    // shown; the root carries the general title. The control card branch is missing altogether,
    // while both card lists stay, empty.
    const QStringList expected = {"Tessaly 3", "处理器版本信息", "  软件版本: 3.2.1 ", "  输入卡列表", "  输出卡列表"};
    EXPECT_EQ(expected, Lines(CVersionTree::Build(m_sources, 0)));

    m_sources.strLanguageFile = CVersionTree::LanguageFile(theApp.g_strAppDir, 0);
    // A version file that cannot be read removes the software line instead of leaving one with an
    // empty version.
    m_sources.strVersionFile = m_folder.File("missing.txt");
    const QStringList bare = {"处理器版本信息", "  输入卡列表", "  输出卡列表"};
    EXPECT_EQ(bare, Lines(CVersionTree::Build(m_sources, 0)));
}

}  // namespace
