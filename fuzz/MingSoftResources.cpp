// Fuzz target: answers of the MingSoft server's resource fetches, read in the 2.9 and the 2.8
// form. A tree that is read must lie within the limits the reader promises.

#include "devices/mingsoft/MingSoftWire.h"

#include <QJsonDocument>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "mingsoft resources: %s\n", what);
        std::abort();
    }
}

// Groups and cameras of the tree below and including group; its deepest level.
int Count(const tagMingSoftResGroup& group, int depth, int* deepest)
{
    *deepest = std::max(*deepest, depth);
    int nodes = static_cast<int>(group.vecCameras.size());
    for (const tagMingSoftResGroup& child : group.vecChildren)
        nodes += 1 + Count(child, depth + 1, deepest);
    return nodes;
}

void CheckTree(const tagMingSoftResGroup& root)
{
    int deepest = 0;
    const int nodes = Count(root, 0, &deepest);
    Check(deepest <= mingsoft::wire::kMaxDepth, "a tree deeper than the limit was read");
    Check(nodes <= mingsoft::wire::kMaxNodes, "a tree larger than the limit was read");
}

// A tree read in one form lies within the limits; a refused one leaves the output as it was.
void ReadAndCheck(const QJsonObject& answer, bool (*read)(const QJsonObject&, tagMingSoftResGroup*))
{
    tagMingSoftResGroup root;
    root.strName = "untouched";
    if (read(answer, &root))
        CheckTree(root);
    else
        Check(root.strName == "untouched" && root.vecCameras.empty() && root.vecChildren.empty(),
              "a refused answer changed the output");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (!document.isObject())
        return 0;
    ReadAndCheck(document.object(), mingsoft::wire::ReadTree29);
    ReadAndCheck(document.object(), mingsoft::wire::ReadTree28);
    return 0;
}
