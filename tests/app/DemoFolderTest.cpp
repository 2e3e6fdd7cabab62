// The demo's program folder gives the operator a whole first view: every input card the demo's
// processor has is named, the alarm polling interval is one the alarm form lists, the alarm box
// it polls calls scenes the demo processor holds, and its scenes are the processor's.
#include "app/SignalSourceStore.h"
#include "platform/Profile.h"
#include "scenes/AlarmConfig.h"
#include "scenes/AlarmDeviceManager.h"
#include "scenes/SceneStore.h"
#include "support/InterfaceLanguage.h"

#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <array>
#include <map>

namespace demofolder {

const QString kDemoHome = QStringLiteral(TESSALY_SOURCE_DIR "/res/demo-home/");

TEST(demoFolder, NamesEveryInputCardOfTheDemoProcessor)
{
    QFile scenario(QStringLiteral(TESSALY_SOURCE_DIR "/sim/scenarios/demo.json"));
    ASSERT_TRUE(scenario.open(QIODevice::ReadOnly));
    const QJsonArray cards =
        QJsonDocument::fromJson(scenario.readAll()).object()["processor"].toObject()["inputCards"].toArray();
    ASSERT_FALSE(cards.isEmpty());
    CSignalSourceStore store;
    ASSERT_EQ(1, store.LoadSourceNames(kDemoHome + QStringLiteral("Controllers/Config/SpM_Name.xml")));
    for (const QJsonValue& card : cards) {
        const int slot = card.toObject()["slot"].toInt();
        for (const int language : {0, 1, 2}) {
            QString name;
            ASSERT_EQ(1, store.GetSourceName(1, language, slot, &name)) << "slot " << slot;
            EXPECT_EQ(name, card.toObject()["name"].toString()) << "slot " << slot << ", language " << language;
        }
    }
}

TEST(demoFolder, PollsTheAlarmBoxAtAListedInterval)
{
    CAlarmDeviceManager& alarms = *CAlarmDeviceManager::GetInstance();
    alarms.LoadConfig(kDemoHome + QStringLiteral("Controllers/1/Config/alarmscenelist.ini"),
                      kDemoHome + QStringLiteral("Controllers/1/Config/alarm_config.ini"));
    {
        CAlarmConfig form(&alarms, {}, QString());
        EXPECT_GE(form.IntervalList()->currentIndex(), 0);
        EXPECT_FALSE(form.IntervalList()->currentText().isEmpty());
    }
    alarms.LoadConfig(kDemoHome + QStringLiteral("none.ini"), kDemoHome + QStringLiteral("none.ini"));
    platform::DropProfileCache();
}

// The box the folder polls is one the demo's simulator plays, and every armed input of it calls
// a scene the demo processor holds for the wall: an alarm raised in the demo shows on the wall.
TEST(demoFolder, LinksThePolledAlarmBoxToScenesOfTheDemoProcessor)
{
    QFile scenario(QStringLiteral(TESSALY_SOURCE_DIR "/sim/scenarios/demo.json"));
    ASSERT_TRUE(scenario.open(QIODevice::ReadOnly));
    const QJsonObject world = QJsonDocument::fromJson(scenario.readAll()).object();
    QList<int> boxes;
    for (const QJsonValue& box : world["alarmbox"].toObject()["boxes"].toArray())
        boxes << box.toObject()["id"].toInt();
    QList<int> sceneIndexes;
    for (const QJsonValue& scene : world["processor"].toObject()["scenes"].toArray())
        if (scene.toObject()["group"].toInt() == 0)
            sceneIndexes << scene.toObject()["index"].toInt();

    CAlarmDeviceManager& alarms = *CAlarmDeviceManager::GetInstance();
    alarms.LoadConfig(kDemoHome + QStringLiteral("Controllers/1/Config/alarmscenelist.ini"),
                      kDemoHome + QStringLiteral("Controllers/1/Config/alarm_config.ini"));
    int polled = 0, armed = 0;
    for (const auto& [key, device] : alarms.GetSettings().devices) {
        if (!device.DevAlarmStatus)
            continue;
        ++polled;
        EXPECT_TRUE(boxes.contains(device.ID)) << "box " << device.ID;
        for (const tagAlarmSceneLink& link : alarms.GetLinks(key)) {
            if (!link.armed)
                continue;
            ++armed;
            EXPECT_TRUE(sceneIndexes.contains(link.sceneIndex))
                << "input " << link.input << ", scene " << link.sceneIndex + 1;
        }
    }
    EXPECT_GT(polled, 0);
    EXPECT_GT(armed, 0);
    alarms.LoadConfig(kDemoHome + QStringLiteral("none.ini"), kDemoHome + QStringLiteral("none.ini"));
    platform::DropProfileCache();
}

// Each scene of the folder holds screen group 1, and the demo processor holds the same windows as
// that scene (the processor numbers its scenes from 0): a scene called from the scene list or its
// key shows on the processor what the program shows.
TEST(demoFolder, HoldsScenesTheDemoProcessorHoldsAlike)
{
    QFile scenario(QStringLiteral(TESSALY_SOURCE_DIR "/sim/scenarios/demo.json"));
    ASSERT_TRUE(scenario.open(QIODevice::ReadOnly));
    std::map<int, QJsonArray> processorScenes;
    for (const QJsonValue& scene : QJsonDocument::fromJson(scenario.readAll()).object()["processor"].toObject()["scenes"].toArray())
        if (scene["group"].toInt() == 0)
            processorScenes[scene["index"].toInt()] = scene["windows"].toArray();

    CSceneStore& store = *CSceneStore::GetInstance();
    store.SetFolder(kDemoHome + QStringLiteral("Controllers/1/Layouts/"));
    store.LoadAll();
    const std::map<int, tagSceneRecord> scenes = store.GetScenes();
    EXPECT_EQ(scenes.size(), 2u);
    for (const auto& [id, scene] : scenes) {
        SCOPED_TRACE(id);
        EXPECT_EQ(scene.groups[0].valid, 1);
        ASSERT_TRUE(processorScenes.count(id - 1)) << "the demo processor holds no scene " << id;
        const QJsonArray& windows = processorScenes[id - 1];
        ASSERT_EQ(scene.windows[0].size(), static_cast<size_t>(windows.size()));
        for (qsizetype w = 0; w < windows.size(); ++w) {
            const tagSceneWindow& kept = scene.windows[0][static_cast<size_t>(w)];
            const QJsonObject held = windows[w].toObject();
            EXPECT_EQ(kept.nPos, held["id"].toInt());
            EXPECT_EQ(kept.signalsource, held["card"].toInt());
            const QJsonArray rect = held["rect"].toArray();
            EXPECT_EQ((std::array{kept.RealDataLeft, kept.RealDataTop, kept.RealDataRight, kept.RealDataBottom}),
                      (std::array{rect[0].toInt(), rect[1].toInt(), rect[2].toInt(), rect[3].toInt()}))
                << "window " << w;
        }
    }
    store.SetFolder(kDemoHome + QStringLiteral("none/"));
    store.LoadAll();
    platform::DropProfileCache();
}

}  // namespace demofolder
