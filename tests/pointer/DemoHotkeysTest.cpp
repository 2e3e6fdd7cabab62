// The demo's own hot keys on a fresh demo folder, pressed on the keyboard of the program's X
// display: the keys of the folder's xcode_config.ini call the folder's scenes, and the demo's
// processor, which holds them too, and the program's wall show them.
#include "ProgramFixture.h"

#include "scenes/SceneStore.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace pointertest {
namespace demohotkeystest {

const QString kDemoScenario = QStringLiteral(TESSALY_SOURCE_DIR "/sim/scenarios/demo.json");

class demoHotkeys : public ProgramFixture {
protected:
    // The demo's processors as sim/scenarios/demo.json has them, without the preview encoder, which
    // binds a fixed port: tests and demos run side by side.
    QString Scenario() override
    {
        QFile file(kDemoScenario);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QJsonObject demo = QJsonDocument::fromJson(file.readAll()).object();
        QJsonObject processor = demo[QStringLiteral("processor")].toObject();
        processor.remove(QStringLiteral("jpegEncoders"));
        m_demoProcessor = processor;
        const QJsonObject world{{QStringLiteral("processor"), processor},
                                {QStringLiteral("processor:sdi"), demo[QStringLiteral("processor:sdi")]}};
        const QString path = m_scenarios.File(QStringLiteral("demo.json"));
        return m_scenarios.Write(QStringLiteral("demo.json"), QJsonDocument(world).toJson()) ? path : QString();
    }
    qsizetype WindowsAtStart() const override { return GroupZero()[QStringLiteral("windows")].toArray().size(); }

    QJsonObject GroupZero() const
    {
        for (const QJsonValue& group : m_demoProcessor[QStringLiteral("groups")].toArray())
            if (group[QStringLiteral("group")].toInt() == 0)
                return group.toObject();
        return {};
    }
    // Windows as number, input and wall rectangle (left, top, right, bottom), in number order.
    using Shown = std::vector<std::array<int, 6>>;
    // Group 0 of the program's stored scene, as the folder holds it.
    static Shown StoredScene(int sceneId)
    {
        Shown shown;
        const std::map<int, tagSceneRecord> scenes = CSceneStore::GetInstance()->GetScenes();
        const auto it = scenes.find(sceneId);
        if (it == scenes.end())
            return shown;
        for (const tagSceneWindow& w : it->second.windows[0])
            shown.push_back({w.nPos, w.signalsource, w.RealDataLeft, w.RealDataTop, w.RealDataRight, w.RealDataBottom});
        std::sort(shown.begin(), shown.end());
        return shown;
    }
    Shown OnProcessor()
    {
        Shown shown;
        for (const QJsonValue& w : m_sim.Windows(0)) {
            const QJsonArray r = w[QStringLiteral("rect")].toArray();
            shown.push_back({w[QStringLiteral("id")].toInt(), w[QStringLiteral("card")].toInt(), r[0].toInt(),
                             r[1].toInt(), r[2].toInt(), r[3].toInt()});
        }
        std::sort(shown.begin(), shown.end());
        return shown;
    }
    Shown OnProgramsWall() const
    {
        Shown shown;
        for (const tagWallWindow& w : Wall().m_wall.windows[0])
            shown.push_back({w.nPos, w.nSource, static_cast<int>(w.rcWall.left), static_cast<int>(w.rcWall.top),
                             static_cast<int>(w.rcWall.right), static_cast<int>(w.rcWall.bottom)});
        std::sort(shown.begin(), shown.end());
        return shown;
    }

    QJsonObject m_demoProcessor;
};

TEST_F(demoHotkeys, TheDemosKeysCallItsScenesOnAFreshDemo)
{
    struct Case {
        const char* key;
        int sceneId;
    };
    // The 4K key first (scene 2 in the default 4K mode): the wall starts as scene 1 has it.
    for (const Case& c : {Case{"F11", 2}, Case{"F5", 1}}) {
        SCOPED_TRACE(c.key);
        const Shown scene = StoredScene(c.sceneId);
        ASSERT_FALSE(scene.empty()) << "the demo folder holds no scene " << c.sceneId;
        m_pointer.Chord({"Control_L", c.key});
        EXPECT_TRUE(QTest::qWaitFor([&] { return OnProcessor() == scene; }, kWaitMs))
            << "the processor shows " << QJsonDocument(m_sim.Windows(0)).toJson().toStdString()
            << "; the program said \"" << m_frame->GetOperatorNotice().toStdString() << "\"";
        EXPECT_TRUE(QTest::qWaitFor([&] { return OnProgramsWall() == scene; }, kWaitMs))
            << "the program's wall does not show scene " << c.sceneId;
    }
}

}  // namespace demohotkeystest
}  // namespace pointertest
