// A processor that answers badly, late or not at all: calls fail cleanly and nothing hangs.
#include "ContrlFixture.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace {

class robust : public ContrlBasicTest {
protected:

    // True when the window list of group 0 reads as the scenario has it.
    bool WindowListWorks()
    {
        tagWINCONTEXTLIST* list = nullptr;
        if (!HT_QueryWindowList(m_handle, 0, &list))
            return false;
        const bool right = list->nCount == m_sim.Windows(0).size();
        HT_DestroyWindowList(&list);
        return right;
    }
};

// One read whose out-values are checked to stay untouched when the call fails.
struct Read {
    // Names the library function that run calls; the simulator's fault command uses it, so a
    // mismatch would put the fault on another call and the read would succeed.
    const char* call;
    // Returns the library's own result and reports through untouched whether the out-value still
    // holds the marker set before the call.
    std::function<int(long, bool* untouched)> run;
};

std::vector<Read> Reads()
{
    return {
        {"HT_GetHarewareType",
         [](long h, bool* untouched) {
             char text[64];
             std::memset(text, 'Z', sizeof(text));
             const int r = HT_GetHarewareType(h, text, sizeof(text));
             *untouched = text[0] == 'Z';
             return r;
         }},
        {"HT_GetScreenWallEnableStatus",
         [](long h, bool* untouched) {
             int v = -7;
             const int r = HT_GetScreenWallEnableStatus(h, 0, &v);
             *untouched = v == -7;
             return r;
         }},
        {"HT_GetCombMode",
         [](long h, bool* untouched) {
             tagSCREEN_COMB_MODE m;
             m.nCols = -7;
             const int r = HT_GetCombMode(h, &m);
             *untouched = m.nCols == -7;
             return r;
         }},
        {"HT_GetScreenWallResolution",
         [](long h, bool* untouched) {
             tagSCREEN_RESOLUTIONEX t;
             t.nDeLength = -7;
             long mode = -7;
             const int r = HT_GetScreenWallResolution(h, &t, &mode);
             *untouched = t.nDeLength == -7 && mode == -7;
             return r;
         }},
        {"HT_QueryAllSlotCardList",
         [](long h, bool* untouched) {
             // A list call leaves the pointer null when it fails. The hand-back still runs in that
             // case, and its result is ignored so that r stays the result of the read.
             tagINPUTSOURCE_LIST* list = nullptr;
             const int r = HT_QueryAllSlotCardList(h, &list);
             *untouched = list == nullptr;
             HT_DestroySlotCardList(&list);
             return r;
         }},
        {"HT_QueryWindowList",
         [](long h, bool* untouched) {
             tagWINCONTEXTLIST* list = nullptr;
             const int r = HT_QueryWindowList(h, 0, &list);
             *untouched = list == nullptr;
             HT_DestroyWindowList(&list);
             return r;
         }},
        {"HT_GetIPSlotCardIP",
         [](long h, bool* untouched) {
             // nChannel is set before the call, so it cannot serve as the marker; dwIP does, which
             // relies on a new record starting with dwIP at 0.
             tagIPSLOTCARD_IP card;
             card.nChannel = 5;
             const int r = HT_GetIPSlotCardIP(h, &card);
             *untouched = card.dwIP == 0;
             return r;
         }},
    };
}

}  // namespace

TEST_F(robust, BadAnswersFailTheCallAndKeepTheLink)
{
    // Three faults times seven reads give 21 cases, all on the one handle of the fixture, so a
    // case that broke the link would make the ones after it fail too.
    for (const char* fault : {"refuse", "garble", "short"}) {
        for (const Read& read : Reads()) {
            SCOPED_TRACE(std::string(fault) + " " + read.call);
            // Builds for example fault refuse HT_GetCombMode 1. The fault hits one call only,
            // since the second run below must succeed.
            ASSERT_TRUE(m_sim.Command(QStringLiteral("fault %1 %2 1").arg(QLatin1String(fault), QLatin1String(read.call))));
            bool untouched = false;
            EXPECT_EQ(read.run(m_handle, &untouched), 0);
            EXPECT_TRUE(untouched);
            EXPECT_NE(read.run(m_handle, &untouched), 0) << "the link should have survived";
        }
    }
}

TEST_F(robust, TruncatedAnswerFailsAndLaterCallsFailAtOnce)
{
    ASSERT_TRUE(m_sim.Truncate(QStringLiteral("HT_QueryWindowList")));
    EXPECT_FALSE(WindowListWorks());
    ASSERT_TRUE(m_sim.ResetCalls());
    EXPECT_FALSE(WindowListWorks());
    int enabled = 0;
    EXPECT_EQ(HT_GetScreenWallEnableStatus(m_handle, 0, &enabled), 0);
    EXPECT_TRUE(m_sim.CallOrder().isEmpty()) << "a dead link must not wait for the processor again";
}

TEST_F(robust, SilentProcessorFailsTheCallAndLaterCallsFailAtOnce)
{
    ASSERT_TRUE(m_sim.Silence());
    EXPECT_FALSE(WindowListWorks());
    // The processor is answering again before the second try, so a failure there comes from the
    // dead handle, and the count of 0 shows that nothing was sent.
    ASSERT_TRUE(m_sim.Resume());
    ASSERT_TRUE(m_sim.ResetCalls());
    EXPECT_FALSE(WindowListWorks());
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_QueryWindowList")), 0);
    // A new connect works as soon as the processor answers again.
    const long fresh = ConnectTcp(m_sim);
    ASSERT_NE(fresh, -1);
    int enabled = 0;
    EXPECT_NE(HT_GetScreenWallEnableStatus(fresh, 0, &enabled), 0);
}

TEST_F(robust, AnswerWithinTheTimeoutIsWaitedForALaterOneIsNot)
{
    // Both delays derive from the fixture's receive timeout, so they follow when it changes: at
    // 500 ms the answers would come after 50 ms and 1500 ms. The late one goes last because the
    // handle may not be usable after it.
    const int timeout = ShortTimeouts().nReceiveMs;
    ASSERT_TRUE(m_sim.Delay(QStringLiteral("HT_QueryWindowList"), timeout / 10));
    EXPECT_TRUE(WindowListWorks());
    ASSERT_TRUE(m_sim.Delay(QStringLiteral("HT_QueryWindowList"), timeout * 3));
    EXPECT_FALSE(WindowListWorks());
}

TEST_F(robust, SimulatorKilledDuringACall)
{
    // The answer is held back for a minute, so the call cannot finish normally before the kill.
    ASSERT_TRUE(m_sim.Delay(QStringLiteral("HT_QueryWindowList"), 60000));
    std::atomic<int> result{-1};
    std::thread caller([&] { result = WindowListWorks() ? 1 : 0; });
    // Kill it once the call has reached it.
    for (int i = 0; i < 500 && m_sim.CallCount(QStringLiteral("HT_QueryWindowList")) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    m_sim.Kill();
    // The join must come before result is read. It is also the hang check: a call that never
    // returned would block here.
    caller.join();
    EXPECT_EQ(result, 0);
    int enabled = 0;
    EXPECT_EQ(HT_GetScreenWallEnableStatus(m_handle, 0, &enabled), 0);
}

TEST_F(robust, CallsFromSeveralThreadsOnOneHandleDoNotMix)
{
    const QJsonArray windows = m_sim.Windows(0);
    constexpr int kThreads = 4;
    constexpr int kRounds = 25;
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                tagWINCONTEXTLIST* list = nullptr;
                // The order of the tests matters: a failed call leaves no list to look into, and
                // the count is checked before the first item is read.
                if (!HT_QueryWindowList(m_handle, 0, &list) || list->nCount != windows.size() ||
                    list->pItems[0].nWindowId != windows[0].toObject().value(QStringLiteral("id")).toInt())
                    ++wrong;
                HT_DestroyWindowList(&list);
                tagSCREEN_COMB_MODE mode;
                // The group goes in and comes back in the same record. Alternating two calls with
                // different answers means a reply taken by the wrong thread shows up as a wrong
                // count, id or gap.
                mode.nGroup = 1;
                if (!HT_GetCombMode(m_handle, &mode) || mode.nGroup != 1 || mode.nGapH != -16)
                    ++wrong;
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(wrong, 0);
    // 4 threads times 25 rounds make exactly 100 of each call, so a retry or a call that was never
    // sent would show.
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_QueryWindowList")), kThreads * kRounds);
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("HT_GetCombMode")), kThreads * kRounds);
}

TEST_F(robust, ListsAreHandedBackOnlyOnce)
{
    tagWINCONTEXTLIST* list = nullptr;
    ASSERT_NE(HT_QueryWindowList(m_handle, 0, &list), 0);
    tagWINCONTEXTLIST* copy = list;
    EXPECT_NE(HT_DestroyWindowList(list), 0);
    EXPECT_EQ(HT_DestroyWindowList(copy), 0) << "a second hand-back must be refused, not freed again";

    tagWINCONTEXTLIST foreign;
    EXPECT_EQ(HT_DestroyWindowList(&foreign), 0);
    // The casts pick the overload; a bare nullptr would fit both the pointer and the
    // pointer-to-pointer form.
    EXPECT_EQ(HT_DestroyWindowList(static_cast<tagWINCONTEXTLIST*>(nullptr)), 0);
    EXPECT_EQ(HT_DestroySlotCardList(static_cast<tagINPUTSOURCE_LIST**>(nullptr)), 0);

    tagINPUTSOURCE_LIST* cards = nullptr;
    ASSERT_NE(HT_QueryAllSlotCardList(m_handle, &cards), 0);
    HT_Uninitialize();
    EXPECT_NE(HT_DestroySlotCardList(&cards), 0) << "lists stay valid after the library ends";
    EXPECT_EQ(cards, nullptr);
}
