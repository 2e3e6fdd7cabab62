// Scheme tours kept and run by the platform: saved, updated, switched on and off and deleted
// through the network SDK, checked in the simulator's world and in what client_query_poll_status
// answers.
#include "ClientSdkFixture.h"
#include "devices/clientsdk/ClientSdkSchemes.h"

using namespace ClientSDK;

namespace {

class schemePolls : public ClientSdkTest {
protected:
    QJsonArray Tours() { return SimDevice(QStringLiteral("P-001")).value(QStringLiteral("tours")).toArray(); }
    std::vector<int> Running() { return Ints(SimDevice(QStringLiteral("P-001")).value(QStringLiteral("polling"))); }
    std::list<int> PollStatus(int handle)
    {
        std::list<int> tours = {-99};
        EXPECT_EQ(client_query_poll_status(handle, "P-001", tours), CLIENT_SUCCESS);
        return tours;
    }
};

}  // namespace

TEST_F(schemePolls, EachCallChangesTheToursThePlatformKeepsAndRuns)
{
    const int h = Handle();
    ASSERT_EQ(PollStatus(h), (std::list<int>{11, 12})) << "the scenario's running tours";

    // A save gives an id no tour of the processor has, in the scene named, for the wall named.
    int first = -1, second = -1;
    ASSERT_EQ(client_save_scheme_poll(h, "P-001", 1, 7, Ansi(QStringLiteral("夜间")), 45, {3, 1, 2}, first), CLIENT_SUCCESS);
    ASSERT_EQ(client_save_scheme_poll(h, "P-001", 0, 8, "b", 31, {}, second), CLIENT_SUCCESS);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    ASSERT_EQ(Tours().size(), 4) << "beside the scenario's tours 11 and 12";
    const QJsonObject saved = Tours()[0].toObject();
    EXPECT_EQ(saved.value(QStringLiteral("scene")).toInt(), 7);
    EXPECT_EQ(saved.value(QStringLiteral("tour")).toInt(), first);
    EXPECT_EQ(saved.value(QStringLiteral("wall")).toInt(), 1);
    EXPECT_EQ(saved.value(QStringLiteral("name")).toString(), QStringLiteral("夜间"));
    EXPECT_EQ(saved.value(QStringLiteral("loop")).toInt(), 45);
    EXPECT_EQ(Ints(saved.value(QStringLiteral("schemes"))), (std::vector<int>{3, 1, 2}));

    // An update takes name, time and schemes anew; the wall stays.
    ASSERT_EQ(client_update_scheme_poll(h, "P-001", 7, first, "c", 60, {2}), CLIENT_SUCCESS);
    const QJsonObject updated = Tours()[0].toObject();
    EXPECT_EQ(updated.value(QStringLiteral("name")).toString(), QStringLiteral("c"));
    EXPECT_EQ(updated.value(QStringLiteral("loop")).toInt(), 60);
    EXPECT_EQ(Ints(updated.value(QStringLiteral("schemes"))), std::vector<int>{2});
    EXPECT_EQ(updated.value(QStringLiteral("wall")).toInt(), 1);

    // Switched on, a tour is running once however often; off, it runs no more.
    ASSERT_EQ(client_enable_scheme_poll(h, "P-001", 7, first, true), CLIENT_SUCCESS);
    ASSERT_EQ(client_enable_scheme_poll(h, "P-001", 7, first, true), CLIENT_SUCCESS);
    EXPECT_EQ(PollStatus(h), (std::list<int>{11, 12, first}));
    ASSERT_EQ(client_enable_scheme_poll(h, "P-001", 8, second, true), CLIENT_SUCCESS);
    ASSERT_EQ(client_enable_scheme_poll(h, "P-001", 7, first, false), CLIENT_SUCCESS);
    EXPECT_EQ(PollStatus(h), (std::list<int>{11, 12, second}));

    // A deleted tour is gone and runs no more; its id is free again.
    ASSERT_EQ(client_delete_scheme_poll(h, "P-001", 8, second), CLIENT_SUCCESS);
    EXPECT_EQ(Running(), (std::vector<int>{11, 12}));
    ASSERT_EQ(Tours().size(), 3);
    int third = -1;
    ASSERT_EQ(client_save_scheme_poll(h, "P-001", 0, 8, "d", 40, {1}, third), CLIENT_SUCCESS);
    EXPECT_EQ(third, 2);
}

TEST_F(schemePolls, AnUnknownTourOrARefusalChangesNothing)
{
    const int h = Handle();
    int tour = -1;
    ASSERT_EQ(client_save_scheme_poll(h, "P-001", 0, 7, "a", 45, {1}, tour), CLIENT_SUCCESS);
    const QJsonArray before = Tours();
    const struct {
        const char* what;
        std::function<int()> call;
        int expected;
    } cases[] = {
        {"update of an unknown tour", [&] { return client_update_scheme_poll(h, "P-001", 7, 99, "x", 45, {}); },
         CLIENT_BAD_ARGUMENT},
        {"the tour named under another scene", [&] { return client_update_scheme_poll(h, "P-001", 8, tour, "x", 45, {}); },
         CLIENT_BAD_ARGUMENT},
        {"delete of an unknown tour", [&] { return client_delete_scheme_poll(h, "P-001", 7, 99); }, CLIENT_BAD_ARGUMENT},
        {"start of an unknown tour", [&] { return client_enable_scheme_poll(h, "P-001", 7, 99, true); },
         CLIENT_BAD_ARGUMENT},
        {"a running tour stopped under another scene", [&] { return client_enable_scheme_poll(h, "P-001", 8, 11, false); },
         CLIENT_BAD_ARGUMENT},
        {"save on a wall the processor lacks", [&] { int t = 5; return client_save_scheme_poll(h, "P-001", 3, 7, "x", 45, {}, t); },
         CLIENT_BAD_ARGUMENT},
        {"unknown processor", [&] { return client_delete_scheme_poll(h, "P-404", 7, tour); }, CLIENT_UNKNOWN_DEVICE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.call(), c.expected) << c.what;
    EXPECT_EQ(Tours(), before);
    EXPECT_EQ(Running(), (std::vector<int>{11, 12}));

    // Every one of the four can be refused by the platform; the out value stays.
    for (const char* call : {"client_save_scheme_poll", "client_update_scheme_poll", "client_delete_scheme_poll",
                             "client_enable_scheme_poll"})
        ASSERT_TRUE(m_sim.Command(QStringLiteral("platform answer %1 403").arg(QLatin1String(call)))) << call;
    int out = 77;
    EXPECT_EQ(client_save_scheme_poll(h, "P-001", 0, 7, "x", 45, {1}, out), CLIENT_NO_RIGHT);
    EXPECT_EQ(out, 77);
    EXPECT_EQ(client_update_scheme_poll(h, "P-001", 7, tour, "x", 45, {}), CLIENT_NO_RIGHT);
    EXPECT_EQ(client_delete_scheme_poll(h, "P-001", 7, tour), CLIENT_NO_RIGHT);
    EXPECT_EQ(client_enable_scheme_poll(h, "P-001", 7, tour, true), CLIENT_NO_RIGHT);
    EXPECT_EQ(Tours(), before);
    EXPECT_EQ(Running(), (std::vector<int>{11, 12}));
}
