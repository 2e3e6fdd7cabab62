// Fuzz target: answers of the MingSoft server's resource fetches, read in the 2.9 and the 2.8
// form. A tree that is read must lie within the limits the reader promises.

#include "devices/mingsoft/MingSoftWire.h"

#include "TreeLimits.h"

#include <QJsonDocument>

namespace {

void Check(bool condition, const char* what)
{
    fuzzcheck::Check(condition, "mingsoft resources", what);
}

void CheckTree(const tagMingSoftResGroup& root)
{
    int deepest = 0;
    const int nodes = fuzzcheck::CountTree(
        root, 0, &deepest, [](const tagMingSoftResGroup& g) { return static_cast<int>(g.vecCameras.size()); },
        [](const tagMingSoftResGroup& g) -> const auto& { return g.vecChildren; });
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
