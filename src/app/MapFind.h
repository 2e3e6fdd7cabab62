#pragma once
// A std::map look-up that copies the value out: true when the key is present, `out` left alone
// when it is not. The plain contexts that tests fill answer most of their calls this way.

#include <map>

template <typename Key, typename Value>
bool FindInMap(const std::map<Key, Value>& map, const Key& key, Value& out)
{
    const auto it = map.find(key);
    if (it == map.end())
        return false;
    out = it->second;
    return true;
}
