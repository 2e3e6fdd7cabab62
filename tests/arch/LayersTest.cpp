// The rooms of src/ keep the order docs/architecture.md declares; the check itself names what
// breaks it.
#include "arch/LayerCheck.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

std::string Joined(const std::vector<arch::tagFinding>& findings)
{
    std::string text;
    for (const arch::tagFinding& f : findings)
        text += f.ToString() + "\n";
    return text;
}

bool Names(const std::vector<arch::tagFinding>& findings, const std::string& file, int line, const std::string& word)
{
    return std::any_of(findings.begin(), findings.end(), [&](const arch::tagFinding& f) {
        return f.file == file && f.line == line && f.text.find(word) != std::string::npos;
    });
}

// A small tree: a document with three levels (low; mid and side, which may include each other;
// high) and one header kept to high.
class plantedLayers : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tree.Write("docs/architecture.md",
                               "# Rooms\n\n## Layers\n\n"
                               "1. `low/` — the bottom.\n"
                               "2. `mid/`, `side/` — one level.\n"
                               "3. `high/` — the top; it may use all.\n\n"
                               "## Headers kept to some rooms\n\n"
                               "- `high/Private.h`: `high/`\n"));
        ASSERT_TRUE(tree.Write("src/low/Base.h", "#pragma once\n"));
        ASSERT_TRUE(tree.Write("src/mid/Mid.h", "#pragma once\n#include \"low/Base.h\"\n"));
        ASSERT_TRUE(tree.Write("src/side/Side.cpp", "#include \"mid/Mid.h\"\n#include <vector>\n"));
        ASSERT_TRUE(tree.Write("src/high/Private.h", "#pragma once\n"));
        ASSERT_TRUE(tree.Write("src/high/Top.cpp",
                               "#include \"high/Private.h\"\n#include \"side/Side.h\"\n#include \"Top.h\"\n"));
    }
    std::vector<arch::tagFinding> Check() const
    {
        const std::string root = tree.Path().toStdString();
        return arch::CheckLayers(root, arch::ReadLayers(root + "docs/architecture.md"));
    }
    testsupport::TempFolder tree;
};

}  // namespace

TEST(layers, SourceTreeKeepsTheDeclaredOrder)
{
    const std::string root = std::string(TESSALY_SOURCE_DIR) + "/";
    const arch::tagLayers layers = arch::ReadLayers(root + "docs/architecture.md");
    ASSERT_GE(layers.levels.size(), 10u) << "docs/architecture.md declares no layers";
    const std::vector<arch::tagFinding> findings = arch::CheckLayers(root, layers);
    EXPECT_TRUE(findings.empty()) << Joined(findings);
}

TEST_F(plantedLayers, HoldInTheCleanTree)
{
    const std::vector<arch::tagFinding> findings = Check();
    EXPECT_TRUE(findings.empty()) << Joined(findings);
}

TEST_F(plantedLayers, NameAnIncludeOfAHigherRoom)
{
    ASSERT_TRUE(tree.Write("src/low/Base.cpp", "#include \"low/Base.h\"\n\n#include \"mid/Mid.h\"\n"));
    const std::vector<arch::tagFinding> findings = Check();
    EXPECT_TRUE(Names(findings, "src/low/Base.cpp", 3, "above")) << Joined(findings);
}

TEST_F(plantedLayers, NameACircleBetweenRoomsOfOneLevel)
{
    // mid and side may include each other, but not both ways.
    ASSERT_TRUE(tree.Write("src/mid/Mid.cpp", "#include \"mid/Mid.h\"\n#include \"side/Side.h\"\n"));
    const std::vector<arch::tagFinding> findings = Check();
    ASSERT_EQ(findings.size(), 1u) << Joined(findings);
    EXPECT_NE(findings[0].text.find("circle"), std::string::npos);
    // Both steps of the circle are named with their file and line.
    EXPECT_NE(findings[0].text.find("src/mid/Mid.cpp:2"), std::string::npos) << Joined(findings);
    EXPECT_NE(findings[0].text.find("src/side/Side.cpp:1"), std::string::npos) << Joined(findings);
}

TEST_F(plantedLayers, NameAKeptHeaderIncludedElsewhere)
{
    ASSERT_TRUE(tree.Write("src/side/Peek.cpp", "#include \"high/Private.h\"\n"));
    const std::vector<arch::tagFinding> findings = Check();
    EXPECT_TRUE(Names(findings, "src/side/Peek.cpp", 1, "kept")) << Joined(findings);
}

TEST_F(plantedLayers, NameAFileOutsideEveryRoom)
{
    ASSERT_TRUE(tree.Write("src/stray/Lost.cpp", "int x;\n"));
    const std::vector<arch::tagFinding> findings = Check();
    EXPECT_TRUE(Names(findings, "src/stray/Lost.cpp", 1, "no room")) << Joined(findings);
}
