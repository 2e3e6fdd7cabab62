#pragma once
// What the fuzz targets of tree readers check: a tree that was read lies within the reader's
// limits, and a refused answer leaves the output as it was.

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace fuzzcheck {

inline void Check(bool condition, const char* target, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "%s: %s\n", target, what);
        std::abort();
    }
}

// Groups and leaves below and including group, and its deepest level in *deepest; leaves(group)
// and children(group) give the group's leaf count and its child groups.
template <class Group, class Leaves, class Children>
int CountTree(const Group& group, int depth, int* deepest, Leaves leaves, Children children)
{
    *deepest = std::max(*deepest, depth);
    int nodes = leaves(group);
    for (const Group& child : children(group))
        nodes += 1 + CountTree(child, depth + 1, deepest, leaves, children);
    return nodes;
}

}  // namespace fuzzcheck
