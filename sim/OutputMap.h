#pragma once
// The output channel driving each screen of a wall, as the processor's groups and the platform's
// walls keep it: screen (from 0) -> channel (1 or more). In a scenario and in `state`:
// [{"screen": 0, "channel": 5}, ...].

#include <QJsonArray>

#include <map>

class ScenarioReader;

// Reads key "outputMap" when present; screens must lie below screens (no limit when negative).
bool ReadOutputMap(ScenarioReader& in, int screens, std::map<int, int>* map);
QJsonArray OutputMapJson(const std::map<int, int>& map);
