// The MingSoft server role: its scenario section, its state and its control commands.
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using testsupport::SimProcess;
using testsupport::SimScenario;

// Each test gets a simulator of its own from the same scenario, so the faults and cleared records
// that one test leaves behind end with it.
class mingsoft_server : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_sim.Start(SimScenario(QStringLiteral("mingsoft-basic.json")))); }
    SimProcess m_sim;
};

TEST_F(mingsoft_server, BadSectionsAreRefusedNamingThePlaceAndChangeNothing)
{
    testsupport::TempFolder folder;
    QString deep = QStringLiteral(R"({"id": 1})");
    // The loop nests 65 groups around the first one, 66 levels in all, which is past the limit of
    // 64 even if the root is left out of the count.
    for (int i = 0; i < 65; ++i)
        deep = QStringLiteral(R"({"id": 1, "groups": [%1]})").arg(deep);
    // The content is a QString and not a plain literal because the last case is put together at
    // run time from the nested tree.
    struct Case {
        QString content;
        const char* expected;
    } const cases[] = {
        {R"({"mingsoft": {"server": {}}})", "mingsoft.server: unknown key"},
        {R"({"mingsoft": {"accounts": [{"user": "a", "password": "p", "rights": ["client_ptz"]}]}})",
         "mingsoft.accounts[0].rights: expected call names"},
        {R"({"mingsoft": {"tree": {"cameras": [{"name": "no id"}]}}})", "mingsoft.tree.cameras[0].id: missing"},
        {R"({"mingsoft": {"tree": {"cameras": [{"id": 3}, {"id": 3}]}}})", "camera 3 is listed twice"},
        {R"({"mingsoft": {"tree": {"cameras": [{"id": 3, "zoom": 1}]}}})", "cameras[0].zoom: unknown key"},
        {QStringLiteral(R"({"mingsoft": {"tree": %1}})").arg(deep), "more than 64 levels"},
    };
    // Taken before the first load and compared after the last, so a section that was applied in
    // part before its error was found would show up.
    const QJsonObject before = m_sim.State();
    int n = 0;
    for (const Case& c : cases) {
        const QString name = QStringLiteral("case%1.json").arg(n++);
        ASSERT_TRUE(folder.Write(name, c.content.toUtf8()));
        const QJsonObject reply = m_sim.Control(QStringLiteral("load ") + folder.File(name));
        EXPECT_FALSE(reply.value(QStringLiteral("ok")).toBool()) << c.expected;
        EXPECT_TRUE(reply.value(QStringLiteral("error")).toString().contains(QLatin1String(c.expected)))
            << c.expected << " / " << reply.value(QStringLiteral("error")).toString().toStdString();
    }
    EXPECT_EQ(m_sim.State(), before);
}

TEST_F(mingsoft_server, StateShowsTheTreeAndNoPasswordAndTheCommandsCheckTheirWords)
{
    const QJsonObject state = m_sim.State().value(QStringLiteral("mingsoft")).toObject();
    // The state is searched as text, which covers fields at any depth. toJson writes UTF-8 without
    // escaping other scripts, so the Chinese password can be looked for by its bytes.
    const QByteArray text = QJsonDocument(state).toJson();
    for (const char* password : {"ms-secret", "口令"})
        EXPECT_FALSE(text.contains(password)) << password;
    EXPECT_EQ(state.value(QStringLiteral("tree")).toObject().value(QStringLiteral("groups")).toArray().size(), 2);
    // A missing list also has size 0, so this shows that no entries are there and not that the key
    // exists.
    EXPECT_EQ(state.value(QStringLiteral("ptz")).toArray().size(), 0);
    EXPECT_TRUE(m_sim.Command(QStringLiteral("mingsoft ptz")));
    EXPECT_TRUE(m_sim.Command(QStringLiteral("mingsoft ptz clear")));
    EXPECT_TRUE(m_sim.Command(QStringLiteral("mingsoft garbage 2")));
    // After "ptz" the word "clear" or nothing is accepted, so "all" is refused; the count for
    // "garbage" must be a number and not negative.
    for (const char* wrong : {"mingsoft garbage many", "mingsoft garbage -1", "mingsoft zoom", "mingsoft ptz all"})
        EXPECT_FALSE(m_sim.Command(QLatin1String(wrong))) << wrong;
}
