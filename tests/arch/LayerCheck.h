#pragma once
// The layering check of src/: reads the rooms and their order from docs/architecture.md, then the
// #include lines of every source below src/, and names each include that reaches a room above the
// includer, each circle between rooms, each header included by a room not allowed it, and each
// source outside every room.

#include <string>
#include <vector>

namespace arch {

// The rooms in their order, bottom first: each entry one level, whose rooms may include each other.
// Headers kept to some rooms: the header (path below src/) and the rooms that may include it.
struct tagLayers {
    std::vector<std::vector<std::string>> levels;
    struct tagKeptHeader {
        std::string header;
        std::vector<std::string> rooms;
    };
    std::vector<tagKeptHeader> keptHeaders;
};

// The lists of the sections "Layers" and "Headers kept to some rooms" of the document; a room is
// written `name/`. Empty levels when the document has no such section.
tagLayers ReadLayers(const std::string& documentPath);

// One finding: the file (relative to the tree's root, "src/..."), the line (1-based) and why.
struct tagFinding {
    std::string file;
    int line = 0;
    std::string text;
    std::string ToString() const;
};

// Checks every .h and .cpp below root/src. No findings: the layers hold.
std::vector<tagFinding> CheckLayers(const std::string& root, const tagLayers& layers);

}  // namespace arch
