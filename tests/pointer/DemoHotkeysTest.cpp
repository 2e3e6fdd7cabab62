// The demo's own hot keys on a fresh demo folder, pressed on the keyboard of the program's X
// display: the keys of the folder's xcode_config.ini call the scenes the folder and the demo's
// processor hold, and the processor and the program's wall show them.
#include "ProgramFixture.h"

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
    // The windows of the demo processor's scene of that index on group 0.
    QJsonArray SceneWindows(int index) const
    {
        for (const QJsonValue& scene : m_demoProcessor[QStringLiteral("scenes")].toArray())
            if (scene[QStringLiteral("index")].toInt() == index && scene[QStringLiteral("group")].toInt() == 0)
                return scene[QStringLiteral("windows")].toArray();
        return {};
    }
    // The inputs of the program's wall on group 0, and of windows in the simulator's form.
    std::vector<int> WallCards() const
    {
        std::vector<int> cards;
        for (const tagWallWindow& w : Wall().m_wall.windows[0])
            cards.push_back(w.nSource);
        std::sort(cards.begin(), cards.end());
        return cards;
    }
    static std::vector<int> CardsOf(const QJsonArray& windows)
    {
        std::vector<int> cards;
        for (const QJsonValue& w : windows)
            cards.push_back(w[QStringLiteral("card")].toInt());
        std::sort(cards.begin(), cards.end());
        return cards;
    }

    QJsonObject m_demoProcessor;
};

TEST_F(demoHotkeys, TheDemosKeysCallItsScenesOnAFreshDemo)
{
    struct Case {
        const char* key;
        int sceneIndex;  // the processor's, from 0
    };
    // The 4K key first: the wall starts as scene 1 has it.
    for (const Case& c : {Case{"F11", 1}, Case{"F5", 0}}) {
        SCOPED_TRACE(c.key);
        const QJsonArray scene = SceneWindows(c.sceneIndex);
        ASSERT_FALSE(scene.isEmpty()) << "the demo processor holds no scene " << c.sceneIndex;
        m_pointer.Chord({"Control_L", c.key});
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_sim.Windows(0) == scene; }, kWaitMs))
            << "the processor shows " << QJsonDocument(m_sim.Windows(0)).toJson().toStdString()
            << "; the program said \"" << m_frame->GetOperatorNotice().toStdString() << "\"";
        EXPECT_TRUE(QTest::qWaitFor([&] { return WallCards() == CardsOf(scene); }, kWaitMs))
            << "the program's wall was not read again";
    }
}

}  // namespace demohotkeystest
}  // namespace pointertest
