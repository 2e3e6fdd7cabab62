// Servers that fail, stall or answer nonsense: a negative result within the time-out, never a
// hang, and out-values as they were.
#include "ClientSdkFixture.h"
#include "FakeServer.h"

#include "devices/clientsdk/ClientSdkWire.h"

#include <thread>

using namespace ClientSDK;

// Runs the SDK's calls against a server that is made to misbehave and checks three things: the
// result code, the out-value after a failure, and whether the same handle still works afterwards.
// The simulator behind the fixture supplies faults, delays and lost connections, while a scripted
// fake server supplies logins the simulator would not answer that way. A test takes its handle
// before it sets the fault, so the login itself goes through. The last test shares one healthy
// handle among threads.
class robust : public ClientSdkTest {
protected:
    // A read whose out-value must stay as it was when it fails.
    int ReadCards(int h, size_t* count)
    {
        // Two blank entries are a mark: a failed call has to leave count at 2, while the
        // simulator's real answer for P-001 has 3 cards, so an emptied, filled or untouched list
        // can be told apart.
        std::list<_card_info_> cards{_card_info_{}, _card_info_{}};
        const int result = client_get_cardlist(h, "P-001", cards);
        *count = cards.size();
        return result;
    }
};

TEST_F(robust, DamagedAnswers)
{
    // Each row gives the first call's result and that of a second call on the same handle. With
    // "short" the frame is still whole, so the next answer can be found; with "garble" the reader
    // no longer knows where a frame starts, and the handle stays failed.
    struct Case {
        const char* fault;
        int result;
        int next;  // the call after it: the link is kept, or failed for good
    } const cases[] = {
        {"refuse", CLIENT_FAILED, CLIENT_SUCCESS},
        {"short", CLIENT_BAD_MESSAGE, CLIENT_SUCCESS},        // framed, but no JSON
        {"garble", CLIENT_BAD_MESSAGE, CLIENT_NETWORK_ERROR},  // framing broken: out of step
        {"truncate", CLIENT_NETWORK_ERROR, CLIENT_NETWORK_ERROR},
    };
    for (const Case& c : cases) {
        // A fresh handle for each case, because two of the faults leave theirs unusable.
        const int h = Handle();
        // The fault is spent on one answer: after "refuse" the second read succeeds although
        // Clear() has not run yet.
        ASSERT_TRUE(m_sim.Command(QStringLiteral("fault %1 client_get_cardlist").arg(QLatin1String(c.fault))));
        size_t count = 0;
        EXPECT_EQ(ReadCards(h, &count), c.result) << c.fault;
        EXPECT_EQ(count, 2u) << c.fault;
        EXPECT_EQ(ReadCards(h, &count), c.next) << c.fault;
        m_sim.Clear();
    }
}

TEST_F(robust, AnswerWithinTheTimeoutIsWaitedFor)
{
    const int h = Handle();
    ASSERT_TRUE(m_sim.Delay(QStringLiteral("client_get_cardlist"), 200));
    size_t count = 0;
    EXPECT_EQ(ReadCards(h, &count), CLIENT_SUCCESS);
    // 3 instead of the 2 put in shows that the late answer was really read into the list.
    EXPECT_EQ(count, 3u);
}

TEST_F(robust, SilentServerFailsTheCallAndLaterCallsFailAtOnce)
{
    const int h = Handle();
    ASSERT_TRUE(m_sim.Silence());
    size_t count = 0;
    EXPECT_EQ(ReadCards(h, &count), CLIENT_NETWORK_ERROR);
    EXPECT_EQ(count, 2u);
    // The first time-out has failed the link for good, so this call is refused on the client's
    // side, which the call count of 1 below confirms.
    EXPECT_EQ(ReadCards(h, &count), CLIENT_NETWORK_ERROR);
    // The second call never reached the server.
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("client_get_cardlist")), 1);
    // A login to a silent server fails as well.
    EXPECT_EQ(Login(), CLIENT_NETWORK_ERROR);
    ASSERT_TRUE(m_sim.Resume());
    // A login gives a handle of 0 or more on success and a negative code on failure.
    EXPECT_GE(Login(), 0);
}

TEST_F(robust, ServerGoneDuringTheSession)
{
    const int h = Handle();
    m_sim.Kill();
    size_t count = 0;
    EXPECT_EQ(ReadCards(h, &count), CLIENT_NETWORK_ERROR);
    EXPECT_EQ(count, 2u);
    ASSERT_TRUE(m_sim.Restart());
    // The login ended with the server; a new one is needed.
    EXPECT_EQ(ReadCards(h, &count), CLIENT_NETWORK_ERROR);
    // Restarting the server does not revive h; only the handle from a new login reads cards again.
    const int again = Handle();
    EXPECT_EQ(ReadCards(again, &count), CLIENT_SUCCESS);
}

TEST_F(robust, DroppedConnectionEndsTheLogin)
{
    const int h = Handle();
    ASSERT_TRUE(m_sim.Drop());
    size_t count = 0;
    EXPECT_EQ(ReadCards(h, &count), CLIENT_NETWORK_ERROR);
    // The session has to be gone on the platform's side too, not just unusable for the client.
    EXPECT_TRUE(m_sim.Platform().value(QStringLiteral("sessions")).toArray().isEmpty());
}

TEST_F(robust, ServersAnsweringNonsenseToTheLogin)
{
    // The replies carry "seq":1 because that is the number the login waits for. An answer with 99
    // is passed over as belonging to another call, so that case ends like the empty reply, with a
    // network error and not a bad message.
    struct Case {
        const char* what;
        std::string reply;
        int result;
    } const cases[] = {
        {"another protocol", "HTTP/1.1 400 Bad Request\r\n\r\n", CLIENT_BAD_MESSAGE},
        {"a frame of no JSON", clientsdk::wire::Frame("not json"), CLIENT_BAD_MESSAGE},
        {"a list, not an object", clientsdk::wire::Frame("[1,2]"), CLIENT_BAD_MESSAGE},
        {"no result", clientsdk::wire::Frame(R"({"seq":1})"), CLIENT_BAD_MESSAGE},
        {"a result no call has", clientsdk::wire::Frame(R"({"seq":1,"result":5})"), CLIENT_BAD_MESSAGE},
        {"success without the exchange", clientsdk::wire::Frame(R"({"seq":1,"result":0})"), CLIENT_BAD_MESSAGE},
        {"a refusal", clientsdk::wire::Frame(R"({"seq":1,"result":-1})"), CLIENT_FAILED},
        {"only an answer to another call", clientsdk::wire::Frame(R"({"seq":99,"result":0})"), CLIENT_NETWORK_ERROR},
        {"nothing", "", CLIENT_NETWORK_ERROR},
    };
    for (const Case& c : cases) {
        // One server per case, gone at the end of the round. The lambda may hold c by reference
        // because c outlives it, and it gives the same reply whatever is asked.
        FakeServer fake([&c](int, const std::string&) { return c.reply; });
        EXPECT_EQ(client_login("127.0.0.1", fake.Port(), "op", "secret"), c.result) << c.what;
    }
}

TEST_F(robust, CallsFromSeveralThreadsOnOneHandleDoNotMix)
{
    const int h = Handle();
    // The threads only count their failures, and the single check follows after the joins.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is copied because the loop goes on changing it; wrong is shared by reference and so
        // must outlive the threads.
        threads.emplace_back([h, t, &wrong] {
            for (int i = 0; i < 20; ++i) {
                // Even threads ask for the cards of P-001 and odd ones for the windows of P-002,
                // so an answer handed to the wrong caller shows as a wrong size or window id. That
                // makes 80 calls, 40 of each kind.
                if (t % 2 == 0) {
                    std::list<_card_info_> cards;
                    if (client_get_cardlist(h, "P-001", cards) != CLIENT_SUCCESS || cards.size() != 3)
                        ++wrong;
                } else {
                    std::list<_window_info_> windows;
                    if (client_query_all_windows(h, "P-002", 0, windows) != CLIENT_SUCCESS || windows.size() != 1 ||
                        windows.front().nWindowId != 4)
                        ++wrong;
                }
            }
        });
    }
    // Destroying a thread that is still joinable ends the program, and wrong is final only once
    // all four are done.
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
}
