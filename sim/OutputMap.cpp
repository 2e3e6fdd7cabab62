/*
 * Turns the scenario's list of screen and channel pairs into a map and back. Entries go into the
 * caller's map one by one, so those before a faulty one stay in it, and a screen listed twice
 * keeps its last channel.
 */
#include "OutputMap.h"

#include "ScenarioReader.h"

#include <QJsonObject>

bool ReadOutputMap(ScenarioReader& in, int screens, std::map<int, int>* map)
{
    QJsonArray list;
    in.Array("outputMap", &list);
    for (qsizetype i = 0; i < list.size() && in.Ok(); ++i) {
        ScenarioReader item = in.Item(list, "outputMap", i);
        item.OnlyKeys({"screen", "channel"});
        int screen = 0, channel = 0;
        item.Int("screen", &screen, true);
        item.Int("channel", &channel, true);
        // With screens at 4, screens 0 to 3 pass and 4 fails; with screens at -1 only the lower
        // bound holds.
        if (item.Ok() && (screen < 0 || (screens >= 0 && screen >= screens)))
            return item.Fail(item.Path("screen"), QStringLiteral("expected a screen of the wall, from 0"));
        if (item.Ok() && channel < 1)
            return item.Fail(item.Path("channel"), QStringLiteral("expected 1 or more"));
        (*map)[screen] = channel;
    }
    return in.Ok();
}

QJsonArray OutputMapJson(const std::map<int, int>& map)
{
    QJsonArray list;
    for (const auto& [screen, channel] : map)
        list.append(QJsonObject{{QStringLiteral("screen"), screen}, {QStringLiteral("channel"), channel}});
    return list;
}
