// Fuzz target: answers of the local platform service's device-list call. A tree that is read must
// lie within the limits the reader promises; a refused one leaves the output as it was.

#include "devices/localplatform/LocalPlatformWire.h"

#include "TreeLimits.h"

#include <QJsonDocument>

using LOCALPLATFORM_SDK::_plant_group;

namespace {

void Check(bool condition, const char* what)
{
    fuzzcheck::Check(condition, "local platform tree", what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (!document.isObject())
        return 0;
    _plant_group root;
    root.name = "untouched";
    if (localplatform::wire::ReadTree(document.object(), &root)) {
        int deepest = 0;
        const int nodes = fuzzcheck::CountTree(
            root, 0, &deepest, [](const _plant_group& g) { return static_cast<int>(g.devices.size()); },
            [](const _plant_group& g) -> const auto& { return g.children; });
        Check(deepest <= localplatform::wire::kMaxDepth, "a tree deeper than the limit was read");
        Check(nodes <= localplatform::wire::kMaxNodes, "a tree larger than the limit was read");
    } else {
        Check(root.name == "untouched" && root.devices.empty() && root.children.empty(), "a refused answer changed the output");
    }
    return 0;
}
