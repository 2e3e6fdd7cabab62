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

// A small tree that keeps its layers: a document with three levels (low; mid and side, which may
// include each other; high) and one header of mid kept to mid and high.
void PlantCleanTree(const testsupport::TempFolder& tree)
{
    ASSERT_TRUE(tree.Write("docs/architecture.md",
                           "# Rooms\n\n## Layers\n\n"
                           "1. `low/` — the bottom.\n"
                           "2. `mid/`, `side/` — one level.\n"
                           "3. `high/` — the top; it may use all.\n\n"
                           "## Headers kept to some rooms\n\n"
                           "- `mid/Private.h`: `mid/`, `high/`\n"));
    ASSERT_TRUE(tree.Write("src/low/Base.h", "#pragma once\n"));
    ASSERT_TRUE(tree.Write("src/mid/Mid.h", "#pragma once\n#include \"low/Base.h\"\n"));
    ASSERT_TRUE(tree.Write("src/side/Side.cpp", "#include \"mid/Mid.h\"\n#include <vector>\n"));
    ASSERT_TRUE(tree.Write("src/mid/Private.h", "#pragma once\n"));
    ASSERT_TRUE(tree.Write("src/high/Top.cpp", "#include \"mid/Private.h\"\n#include \"side/Side.h\"\n#include \"Top.h\"\n"));
}

std::vector<arch::tagFinding> Check(const testsupport::TempFolder& tree)
{
    const std::string root = tree.Path().toStdString();
    return arch::CheckLayers(root, arch::ReadLayers(root + "docs/architecture.md"));
}

}  // namespace

TEST(layers, SourceTreeKeepsTheDeclaredOrder)
{
    const std::string root = std::string(TESSALY_SOURCE_DIR) + "/";
    const arch::tagLayers layers = arch::ReadLayers(root + "docs/architecture.md");
    ASSERT_GE(layers.levels.size(), 10u) << "docs/architecture.md declares no layers";
    const std::vector<arch::tagFinding> findings = arch::CheckLayers(root, layers);
    EXPECT_TRUE(findings.empty()) << Joined(findings);
}

TEST(plantedLayers, HoldInTheCleanTree)
{
    testsupport::TempFolder tree;
    PlantCleanTree(tree);
    const std::vector<arch::tagFinding> findings = Check(tree);
    EXPECT_TRUE(findings.empty()) << Joined(findings);
}

TEST(plantedLayers, NameTheFileAndLineOfEachBrokenRule)
{
    struct Case {
        const char* what;
        const char* file;  // planted into the clean tree, with its text
        const char* text;
        int line;          // where the finding points
        const char* word;  // and what it says
    };
    const Case cases[] = {
        {"a low room includes a higher one", "src/low/Base.cpp", "#include \"low/Base.h\"\n\n#include \"mid/Mid.h\"\n", 3,
         "above"},
        {"a kept header included by another room", "src/side/Peek.cpp", "#include \"mid/Private.h\"\n", 1, "kept"},
        {"a source outside every room", "src/stray/Lost.cpp", "int x;\n", 1, "no room"},
    };
    for (const Case& c : cases) {
        testsupport::TempFolder tree;
        PlantCleanTree(tree);
        ASSERT_TRUE(tree.Write(c.file, c.text));
        const std::vector<arch::tagFinding> findings = Check(tree);
        EXPECT_EQ(findings.size(), 1u) << c.what << "\n" << Joined(findings);
        EXPECT_TRUE(Names(findings, c.file, c.line, c.word)) << c.what << "\n" << Joined(findings);
    }
}

TEST(plantedLayers, NameACircleBetweenRoomsOfOneLevel)
{
    // mid and side may include each other, but not both ways.
    testsupport::TempFolder tree;
    PlantCleanTree(tree);
    ASSERT_TRUE(tree.Write("src/mid/Mid.cpp", "#include \"mid/Mid.h\"\n#include \"side/Side.h\"\n"));
    const std::vector<arch::tagFinding> findings = Check(tree);
    ASSERT_EQ(findings.size(), 1u) << Joined(findings);
    EXPECT_NE(findings[0].text.find("circle"), std::string::npos);
    // Both steps of the circle are named with their file and line.
    EXPECT_NE(findings[0].text.find("src/mid/Mid.cpp:2"), std::string::npos) << Joined(findings);
    EXPECT_NE(findings[0].text.find("src/side/Side.cpp:1"), std::string::npos) << Joined(findings);
}
