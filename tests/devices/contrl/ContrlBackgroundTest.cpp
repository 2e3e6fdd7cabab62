// Background pictures: bitmaps uploaded into the processor's picture memory by a library thread,
// the lists of what it holds, and the background each screen group shows.
#include "ContrlFixture.h"

#include "devices/contrl/ContrlUpload.h"
#include "support/ContrlFake.h"
#include "support/TestBitmap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace {

// Uploads bitmaps through the library and checks both what the transfer callback reports and what
// the processor ends up holding. HT_SetBackgroundContext announces the files and returns; a
// library thread then sends the data in pieces and calls TransferLog::Callback, whose record the
// test thread waits on. One group of tests talks to the simulator and reads its state back,
// another to a fake whose reply bytes the test chooses. A failed transfer ends with a report whose
// position and total are both this value, -1 turned into the largest unsigned long.
constexpr auto kFailed = static_cast<unsigned long>(-1);

using testsupport::Bitmap;

// What the transfer callback was told, and on which thread.
class TransferLog {
public:
    // The thread is stored with the numbers so that a test can show the report did not come on its
    // own thread.
    struct Event {
        int finished = 0;
        unsigned long current = 0, total = 0;
        float seconds = 0;
        std::thread::id thread;
    };

    // The library passes back the plain pointer registered with it, here the log itself, so a log
    // has to outlive the transfers that report to it.
    static void Callback(int finished, unsigned long current, unsigned long total, float seconds, void* user)
    {
        auto* log = static_cast<TransferLog*>(user);
        const Event event{finished, current, total, seconds, std::this_thread::get_id()};
        std::function<void(const Event&)> hook;
        {
            // The hook is copied under the lock and run without it. It may take long, and one that
            // called Events() under the lock would wait on itself, as std::mutex is not recursive.
            std::lock_guard<std::mutex> guard(log->m_lock);
            hook = log->m_hook;
        }
        if (hook)
            hook(event);
        // The event shows, and the waiters wake, only under the lock and as the last thing done
        // here: a waiter that sees the end may let the log go as soon as it has the lock.
        std::lock_guard<std::mutex> guard(log->m_lock);
        // The hook has already returned here, so a test that wakes from WaitForEvents(1) knows
        // that the first event's hook is done.
        log->m_events.push_back(event);
        log->m_changed.notify_all();
    }

    // Runs inside the callback, on the library's thread, after each event.
    void OnEvent(std::function<void(const Event&)> hook)
    {
        // Set the hook before the upload starts, or the first events pass without it.
        std::lock_guard<std::mutex> guard(m_lock);
        m_hook = std::move(hook);
    }

    // Waits for the end report (finished, or the failure); false when none came at all.
    bool WaitForEnd()
    {
        std::unique_lock<std::mutex> guard(m_lock);
        // The condition is tested before sleeping, so an end that came before this call is seen at
        // once. The 30 seconds only bound a test that would otherwise hang.
        return m_changed.wait_for(guard, std::chrono::seconds(30), [this] { return EndedLocked(); });
    }

    // Counts reports of whatever kind, so a failure counts as well. The tests use it with 1 to act
    // once the upload is under way.
    bool WaitForEvents(size_t count)
    {
        std::unique_lock<std::mutex> guard(m_lock);
        return m_changed.wait_for(guard, std::chrono::seconds(30), [&] { return m_events.size() >= count; });
    }

    bool Ended()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return EndedLocked();
    }

    // Returns a copy, which the caller can walk through while the library's thread goes on adding
    // events.
    std::vector<Event> Events()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_events;
    }

private:
    // The caller must hold m_lock. Only the last event is looked at, so a log that has seen one
    // transfer end counts as ended until another event comes; a second transfer needs a log of its
    // own.
    bool EndedLocked() const
    {
        return !m_events.empty() && (m_events.back().finished || m_events.back().current == kFailed);
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Event> m_events;
    std::function<void(const Event&)> m_hook;
};

tagTRANS_BACK_GROUND_PIC Paths(const QStringList& paths)
{
    tagTRANS_BACK_GROUND_PIC record;
    // An empty list gives a count of 0. Tests that need a count the paths do not bear out
    // overwrite this field afterwards.
    record.nCount = static_cast<int>(paths.size());
    for (int i = 0; i < paths.size(); ++i)
        std::strncpy(record.szPath[i], QFile::encodeName(paths[i]).constData(), sizeof(record.szPath[i]) - 1);
    return record;
}

QString Fixture(const char* name)
{
    return testsupport::Fixture(QStringLiteral("devices/contrl/fixtures/") + QLatin1String(name));
}

// Each test starts with an initialised library, a connected handle and a simulator with two screen
// groups; m_log receives the reports for that handle.
class backgroundCalls : public ContrlBasicTest {
protected:
    void SetUp() override
    {
        ContrlBasicTest::SetUp();
        // The group sizes are limits the tests rely on: group 1 has two columns, so a background
        // three columns wide has to be refused there.
        LoadScenario(R"({"processor": {"machine": "dual_mode", "groups": [
            {"group": 0, "cols": 3, "rows": 2},
            {"group": 1, "cols": 2, "rows": 2}]}})");
        // The callback belongs to the handle, so a test that connects again has to register it
        // again.
        ASSERT_EQ(1, HT_SetProcessCallBack(m_handle, &m_log, TransferLog::Callback));
        // Clears what the set-up itself sent, so that tests can count calls from zero or expect an
        // empty list.
        m_sim.ResetCalls();
    }

    // A bitmap written to the test's folder; its path.
    QString WriteBitmap(const QString& name, int width, int height, int bitCount = 24)
    {
        // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void.
        EXPECT_TRUE(m_folder.Write(name, Bitmap(width, height, bitCount)));
        return m_folder.File(name);
    }

    // Uploads the files and waits for the end report; false when the upload was refused.
    bool Upload(const QStringList& paths)
    {
        const tagTRANS_BACK_GROUND_PIC record = Paths(paths);
        // A refused upload sends no end report, and waiting for one would cost the full 30
        // seconds.
        if (!HT_SetBackgroundContext(m_handle, &record))
            return false;
        // True is returned for a transfer that ended in failure as well; the caller tells the two
        // apart by the last event. With m_log this waits properly for one accepted upload per
        // test.
        EXPECT_TRUE(m_log.WaitForEnd());
        return true;
    }

    // Asks the simulator directly, which checks the library's lists against a second source.
    QJsonObject Memory() { return m_sim.Processor().value("pictureMemory").toObject(); }

    TransferLog m_log;
};

TEST_F(backgroundCalls, UploadedBitmapsAreListedByBothListsWithTheirSizes)
{
    const QStringList files{Fixture("wall-blue-96x54.bmp"), Fixture("logo-33x17.bmp")};
    ASSERT_TRUE(Upload(files));

    // A rising position on the library's own thread, and one end, which says all went.
    const std::vector<TransferLog::Event> events = m_log.Events();
    // Rows are padded to a multiple of 4 bytes and the headers take 54. 96 x 3 = 288 bytes, times
    // 54 rows, plus 54 is 15606; 33 x 3 = 99, padded to 100, times 17, plus 54 is 1754.
    const unsigned long total = 15606 + 1754;
    ASSERT_FALSE(events.empty());
    unsigned long last = 0;
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_NE(std::this_thread::get_id(), events[i].thread);
        // With last starting at 0 even the first report must show progress, and the position keeps
        // rising across the change from one file to the next.
        EXPECT_GT(events[i].current, last);
        EXPECT_EQ(total, events[i].total);
        EXPECT_EQ(i + 1 == events.size() ? 1 : 0, events[i].finished);
        last = events[i].current;
    }
    EXPECT_EQ(total, last);

    tagTRANS_BACK_GROUND_PIC names;
    ASSERT_EQ(1, HT_GetBackgroundFileList(m_handle, &names));
    ASSERT_EQ(2, names.nCount);
    EXPECT_STREQ("wall-blue-96x54.bmp", names.szPath[0]);
    EXPECT_STREQ("logo-33x17.bmp", names.szPath[1]);

    std::vector<_tgaFileInfo> pictures;
    ASSERT_EQ(1, HT_GetBackgroundPictureList(m_handle, pictures));
    ASSERT_EQ(2u, pictures.size());
    // The ints are number, size in bytes, bits per pixel, width and height. Numbers in this list
    // start at 1.
    EXPECT_EQ((std::vector<int>{1, 15606, 24, 96, 54}), IntsAt(&pictures[0], 0, 5));
    EXPECT_EQ((std::vector<int>{2, 1754, 24, 33, 17}), IntsAt(&pictures[1], 0, 5));
    EXPECT_STREQ("logo-33x17.bmp", pictures[1].szName);
    EXPECT_EQ(15606 + 1754, Memory().value("used").toInt());

    // The memory emptied holds nothing, and the lists say so.
    ASSERT_EQ(1, HT_ResetMemorySlot(m_handle));
    // The same records are reused on purpose: they still hold two entries, so the calls have to
    // empty them and not merely succeed.
    ASSERT_EQ(1, HT_GetBackgroundFileList(m_handle, &names));
    EXPECT_EQ(0, names.nCount);
    ASSERT_EQ(1, HT_GetBackgroundPictureList(m_handle, pictures));
    EXPECT_TRUE(pictures.empty());
}

TEST_F(backgroundCalls, TheProcessorRefusesTheWholeTransferWithItsReason)
{
    // An 8-bit bitmap among 24-bit ones: none of them is sent.
    const QStringList mixed{Fixture("logo-33x17.bmp"), Fixture("grey-8bit-16x16.bmp")};
    // The good file stands first, so a transfer that checked each file only when its turn came
    // would already have sent it.
    EXPECT_FALSE(Upload(mixed));
    EXPECT_EQ(HT_ERROR_NOT_24BIT_BITMAP, HT_GetLastError(m_handle));

    // A memory of 1 MiB takes no bitmap of 2 MiB.
    LoadScenario(R"({"processor": {"machine": "dual_mode", "pictureMemory": {"size": 1048576},
                                   "groups": [{"group": 0, "cols": 1, "rows": 1}]}})");
    // 1024 x 3 x 683 + 54 = 2098230 bytes, just over 2 MiB and about twice what this memory holds.
    EXPECT_FALSE(Upload({WriteBitmap("big.bmp", 1024, 683)}));
    EXPECT_EQ(HT_ERROR_MEMORY_FULL, HT_GetLastError(m_handle));

    // A refusal without a reason leaves none behind.
    m_sim.Refuse("HT_SetBackgroundContext");
    EXPECT_FALSE(Upload({Fixture("logo-33x17.bmp")}));
    // The memory-full code of the refusal before must be gone, or a caller would read an old
    // reason for a new failure.
    EXPECT_EQ(0u, HT_GetLastError(m_handle));

    // Covers the three refusals together: not one piece of data was sent, no report came and no
    // picture was stored.
    EXPECT_EQ(0, m_sim.CallCount("HT_BackgroundData"));
    EXPECT_TRUE(m_log.Events().empty());
    EXPECT_TRUE(Memory().value("pictures").toArray().isEmpty());
}

TEST_F(backgroundCalls, ABadRecordOrAnUnreadableFileIsRefusedUnsent)
{
    tagTRANS_BACK_GROUND_PIC tooMany = Paths({Fixture("logo-33x17.bmp")});
    // One more than the 128 paths a record holds. The count is changed after the record is built,
    // so only the first path is real.
    tooMany.nCount = 129;
    tagTRANS_BACK_GROUND_PIC unterminated = Paths({Fixture("logo-33x17.bmp")});
    // Fills the field to its last byte, which leaves no terminator for a reader to stop at.
    std::memset(unterminated.szPath[0], 'a', sizeof(unterminated.szPath[0]));
    tagTRANS_BACK_GROUND_PIC none = Paths({});
    // The first file exists, so the refusal has to come from looking at every path before anything
    // is sent.
    tagTRANS_BACK_GROUND_PIC missing = Paths({Fixture("logo-33x17.bmp"), m_folder.File("gone.bmp")});
    struct Case {
        const char* what;
        const tagTRANS_BACK_GROUND_PIC* record;
    };
    const Case cases[] = {
        {"129 paths", &tooMany},        {"a path without its end", &unterminated},
        {"no path", &none},             {"a file that is not there", &missing},
        {"no record", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(0, HT_SetBackgroundContext(m_handle, c.record)) << c.what;
    EXPECT_TRUE(m_sim.CallOrder().isEmpty());
    EXPECT_TRUE(m_log.Events().empty());
}

TEST_F(backgroundCalls, AGroupsBackgroundIsReadBackWithItsPicturesSize)
{
    ASSERT_TRUE(Upload({Fixture("wall-blue-96x54.bmp"), Fixture("logo-33x17.bmp")}));
    // The first int is the group, the second the picture counted from 0, the third the enable flag
    // and the sixth the columns. Picture 1 is therefore the logo, which the picture list numbers
    // 2, and its 33 x 17 is expected below.
    const auto set = RecordOfInts<tagENABLE_BACKGROUND_PIC_OPT>({1, 1, 1, 0, 1, 2, 1, 0, 0});
    ASSERT_EQ(1, HT_SetBackgroundPicture(m_handle, &set));
    // Only the group is filled in; it tells the call which background to read.
    auto read = RecordOfInts<tagENABLE_BACKGROUND_PIC_OPT>({1});
    ASSERT_EQ(1, HT_GetBackgroundPicture(m_handle, &read));
    EXPECT_EQ(IntsAt(&set, 0, 9), IntsAt(&read, 0, 9));
    auto flash = RecordOfInts<tagBACK_GROUND_FLASH>({1});
    ASSERT_EQ(1, HT_GetBackgroundPictureEx(m_handle, &flash));
    EXPECT_EQ(33, flash.nWidth);
    EXPECT_EQ(17, flash.nHeight);

    // What names no stored picture or lies beyond the group's screens changes nothing.
    struct Case {
        const char* what;
        std::initializer_list<int> record;
    };
    // Each row breaks a single rule. Index 2 is one past the end, since the two stored pictures
    // are 0 and 1.
    const Case refused[] = {
        {"picture 2 of two", {1, 2, 1, 0, 0, 1, 1}},
        {"three columns of two", {1, 0, 1, 0, 0, 3, 1}},
        {"group 3 is not listed", {3, 0, 1, 0, 0, 1, 1}},
        {"enable 2", {1, 0, 2, 0, 0, 1, 1}},
    };
    for (const Case& c : refused) {
        const auto record = RecordOfInts<tagENABLE_BACKGROUND_PIC_OPT>(c.record);
        EXPECT_EQ(0, HT_SetBackgroundPicture(m_handle, &record)) << c.what;
    }
    // Reading again after the refusals shows that none of them changed part of the setting.
    ASSERT_EQ(1, HT_GetBackgroundPicture(m_handle, &read));
    EXPECT_EQ(IntsAt(&set, 0, 9), IntsAt(&read, 0, 9));

    // A group that shows no picture has no picture size.
    flash = RecordOfInts<tagBACK_GROUND_FLASH>({0});
    EXPECT_EQ(0, HT_GetBackgroundPictureEx(m_handle, &flash));
    ASSERT_EQ(1, HT_ResetMemorySlot(m_handle));
    flash = RecordOfInts<tagBACK_GROUND_FLASH>({1});
    EXPECT_EQ(0, HT_GetBackgroundPictureEx(m_handle, &flash)) << "the memory emptied, the group shows none";
}

TEST_F(backgroundCalls, ATransferCutOffMidwayReportsItsFailure)
{
    // Byte 1500000 lies in the second piece, so the first is answered and reported and the second
    // gets no reply.
    ASSERT_TRUE(m_sim.Command("picturecut 1500000"));
    const QString file = WriteBitmap("four.bmp", 1024, 1366);  // 4 MiB: four pieces
    ASSERT_TRUE(Upload({file}));
    const std::vector<TransferLog::Event> events = m_log.Events();
    ASSERT_EQ(2u, events.size()) << "one piece went, the second was never answered";
    EXPECT_EQ(0, events.back().finished);
    EXPECT_EQ(kFailed, events.back().current);
    EXPECT_EQ(kFailed, events.back().total);
    // The link went with the silent processor.
    tagSCREEN_COMB_MODE mode = RecordOfInts<tagSCREEN_COMB_MODE>({1});
    // An ordinary call serves as a probe: it fails because the lost reply took the connection with
    // it.
    EXPECT_EQ(0, HT_GetCombMode(m_handle, &mode));
    EXPECT_TRUE(Memory().value("pictures").toArray().isEmpty());
}

TEST_F(backgroundCalls, OtherCallsOnTheHandleAreAnsweredBetweenPieces)
{
    // Slow replies keep the upload running while the other call is made.
    m_sim.Delay("HT_BackgroundData", 50, 0);
    // Thirteen pieces: more than travel at once, so the call goes before the last of them.
    const QString file = WriteBitmap("twelve.bmp", 2048, 2048);
    const tagTRANS_BACK_GROUND_PIC record = Paths({file});
    ASSERT_EQ(1, HT_SetBackgroundContext(m_handle, &record));
    ASSERT_TRUE(m_log.WaitForEvents(1));
    tagSCREEN_COMB_MODE mode = RecordOfInts<tagSCREEN_COMB_MODE>({1});
    ASSERT_EQ(1, HT_GetCombMode(m_handle, &mode));
    EXPECT_FALSE(m_log.Ended()) << "answered before the upload's end";
    // The handle takes one upload at a time. The count of 1 below shows that this second request
    // did not even reach the processor.
    EXPECT_EQ(0, HT_SetBackgroundContext(m_handle, &record)) << "a second upload while the first runs";
    ASSERT_TRUE(m_log.WaitForEnd());
    EXPECT_EQ(1, m_log.Events().back().finished);
    const QStringList order = m_sim.CallOrder();
    // The first screen call lies before the last piece, so it was served in the middle of the
    // upload and not queued behind it.
    EXPECT_LT(order.indexOf("HT_GetCombMode"), order.lastIndexOf("HT_BackgroundData"));
    EXPECT_EQ(1, order.count("HT_SetBackgroundContext"));
}

TEST_F(backgroundCalls, AnUploadEndsInFailureWhenItsFileOrItsLinkGoes)
{
    m_sim.Delay("HT_BackgroundData", 50, 0);
    const QString file = WriteBitmap("four.bmp", 1024, 1366);
    const tagTRANS_BACK_GROUND_PIC record = Paths({file});
    struct Case {
        const char* what;
        std::function<void()> act;  // after the first piece
    };
    // The actions refer to m_handle and not to a copy, so they act on the connection made in the
    // current round.
    const Case cases[] = {
        {"the file shrinks", [&] { QFile::resize(file, 2000000); }},
        {"the file is removed", [&] { QFile::remove(file); }},
        {"the handle is closed", [&] { HT_CloseConnection(m_handle); }},
        {"the library ends", [&] { HT_Uninitialize(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HT_Initialize();
        m_handle = ConnectTcp(m_sim);
        ASSERT_NE(-1, m_handle);
        // A log from an earlier round would already count as ended, and WaitForEnd would return
        // before this transfer had failed.
        TransferLog log;
        ASSERT_EQ(1, HT_SetProcessCallBack(m_handle, &log, TransferLog::Callback));
        // The first two cases shrink or delete the file, so it is written anew for each round.
        ASSERT_TRUE(m_folder.Write("four.bmp", Bitmap(1024, 1366)));
        ASSERT_EQ(1, HT_SetBackgroundContext(m_handle, &record));
        // At least one piece must have gone, or the action would hit the announcement and not a
        // running transfer.
        ASSERT_TRUE(log.WaitForEvents(1));
        c.act();
        ASSERT_TRUE(log.WaitForEnd());
        EXPECT_EQ(kFailed, log.Events().back().current);
        EXPECT_EQ(0, log.Events().back().finished);
        HT_CloseConnection(m_handle);
    }
}

TEST_F(backgroundCalls, ACallbackTakenBackIsNeverCalledAgain)
{
    // Each piece's reply gets time enough for a loaded machine: the upload must end well.
    contrl::Timeouts t = ShortTimeouts();
    t.nReceiveMs = 10000;
    contrl::SetTimeouts(t);
    m_sim.Delay("HT_BackgroundData", 50, 0);
    const tagTRANS_BACK_GROUND_PIC record = Paths({WriteBitmap("four.bmp", 1024, 1366)});
    ASSERT_EQ(1, HT_SetBackgroundContext(m_handle, &record));
    ASSERT_TRUE(m_log.WaitForEvents(1));
    ASSERT_EQ(1, HT_SetProcessCallBack(m_handle, nullptr, nullptr));
    // Counted after the callback was taken back, so a report that arrives later would make the two
    // counts differ.
    const size_t seen = m_log.Events().size();
    // The upload goes on without a word to anyone.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return Memory().value("pictures").toArray().size() == 1; }, 20000));
    EXPECT_EQ(seen, m_log.Events().size());
    EXPECT_EQ(0, HT_SetProcessCallBack(424242, &m_log, TransferLog::Callback)) << "an unknown handle";
}

// Several pieces travel ahead of their replies; the transfer ends as it did piece by piece. What
// happens mid-upload is done from the transfer callback, which holds the library's thread, so no
// case depends on how fast either end runs; the replies get time enough for a loaded machine.
class uploadWindow : public backgroundCalls {
protected:
    // 2048 x 3 x 2048 is 12582912 bytes, exactly 12 MiB; the 54 bytes of headers spill over into a
    // thirteenth piece.
    static constexpr int kPieces = 13;  // of the 2048 x 2048 bitmap: 12 MiB and its headers
    // Taken from the uploader itself, so the expected counts follow when its window changes.
    static constexpr int kWindow = static_cast<int>(CContrlUpload::kWindow);

    void SetUp() override
    {
        backgroundCalls::SetUp();
        contrl::Timeouts t = ShortTimeouts();
        t.nSendMs = 4000;
        t.nReceiveMs = 4000;
        contrl::SetTimeouts(t);
    }

    // Counts what the library has sent, answered or not. Call ForgetSentCalls before an upload, or
    // pieces of an earlier one are counted too.
    static int PiecesSent()
    {
        const std::vector<std::string> sent = contrl::SentCalls();
        return static_cast<int>(std::count(sent.begin(), sent.end(), "HT_BackgroundData"));
    }
    QJsonArray Pictures() { return Memory().value("pictures").toArray(); }
    // The first byte past the given number of whole pieces, so PieceBoundary(4) falls in the fifth
    // piece.
    static std::string PieceBoundary(int piece) { return std::to_string(piece * CContrlUpload::kPieceBytes + 1); }
};

TEST_F(uploadWindow, PiecesGoAheadOfTheirRepliesAndEachOnce)
{
    const QString file = WriteBitmap("twelve.bmp", 2048, 2048);
    contrl::ForgetSentCalls();
    std::atomic<int> sentAtFirstReply{-1};
    m_log.OnEvent([&](const TransferLog::Event&) {
        // A failed exchange writes the stored value into this variable, so it has to be -1 afresh
        // on each call. Only the first report then finds -1 and stores its count.
        int none = -1;
        sentAtFirstReply.compare_exchange_strong(none, PiecesSent());
    });
    ASSERT_TRUE(Upload({file}));
    // The hook runs while the library's thread is held at the first reply, so the count cannot
    // grow before it is read.
    EXPECT_EQ(kWindow, sentAtFirstReply.load()) << "the window was full before the first reply came";
    const std::vector<TransferLog::Event> events = m_log.Events();
    ASSERT_EQ(static_cast<size_t>(kPieces), events.size()) << "one report per piece taken";
    const unsigned long total = static_cast<unsigned long>(QFileInfo(file).size());
    for (size_t i = 0; i < events.size(); ++i) {
        // Each report stands at the end of its piece. The thirteenth would pass the end of the
        // file and is held to the total.
        EXPECT_EQ(std::min<unsigned long>(total, (i + 1) * CContrlUpload::kPieceBytes), events[i].current);
        EXPECT_EQ(total, events[i].total);
        EXPECT_EQ(i + 1 == events.size() ? 1 : 0, events[i].finished);
    }
    // The processor takes pieces only in order, so a piece sent twice would have been refused.
    EXPECT_EQ(kPieces, PiecesSent());
    // The count on the simulator's side matches the one on the library's side, so no piece was
    // lost on the way.
    EXPECT_EQ(kPieces, m_sim.CallCount("HT_BackgroundData"));
    ASSERT_EQ(1, Pictures().size());
    EXPECT_EQ(static_cast<qint64>(total), Memory().value("used").toInteger());
}

TEST_F(uploadWindow, AFailureMidwayEndsTheTransferAsBeforeAndKeepsNothingHalfSent)
{
    const QString file = WriteBitmap("twelve.bmp", 2048, 2048);
    struct Case {
        const char* what;
        std::string command;                 // to the simulator before the upload, or empty
        std::function<void()> atFirstReply;  // on the library's thread, before the next piece goes
        // When piece 5 is the oldest one unanswered, a window of w pieces reaches up to piece 5 +
        // w - 1, and that many may have gone before the refusal is read.
        int mostSent;                        // pieces: the failing one and those in flight behind it
        // A refusal or a bad file ends just the transfer; silence or a dropped link costs the
        // connection as well.
        bool linkKept;
    };
    const Case cases[] = {
        {"the processor refuses the fifth piece", "picturerefuse " + PieceBoundary(4), nullptr, 5 + kWindow - 1, true},
        {"the processor goes silent at the seventh piece", "picturecut " + PieceBoundary(6), nullptr, 7 + kWindow - 1,
         false},
        // Replies the processor sent before the link went may still be read, each letting one
        // more piece go before the loss shows.
        {"the link is closed after the first reply", "", [&] { ASSERT_TRUE(m_sim.Drop()); }, 2 * kWindow, false},
        {"the file shrinks after the first reply", "", [&] { ASSERT_TRUE(QFile::resize(file, 2000000)); }, kWindow,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(m_folder.Write("twelve.bmp", Bitmap(2048, 2048)));
        // The simulator must know where to fail before the first piece arrives.
        if (!c.command.empty())
            ASSERT_TRUE(m_sim.Command(QString::fromStdString(c.command)));
        TransferLog log;
        std::atomic<bool> acted{false};
        log.OnEvent([&](const TransferLog::Event&) {
            // The hook runs for every report, and the exchange lets the action through once. It
            // refers to this round's variables, so the transfer must be over before the round
            // ends.
            if (c.atFirstReply && !acted.exchange(true))
                c.atFirstReply();
        });
        ASSERT_EQ(1, HT_SetProcessCallBack(m_handle, &log, TransferLog::Callback));
        contrl::ForgetSentCalls();
        const tagTRANS_BACK_GROUND_PIC record = Paths({file});
        ASSERT_EQ(1, HT_SetBackgroundContext(m_handle, &record));
        ASSERT_TRUE(log.WaitForEnd());
        const std::vector<TransferLog::Event> events = log.Events();
        EXPECT_EQ(0, events.back().finished);
        EXPECT_EQ(kFailed, events.back().current);
        EXPECT_EQ(kFailed, events.back().total);
        // Pieces still in flight when the transfer fails must not each report the failure again.
        EXPECT_EQ(1, std::count_if(events.begin(), events.end(), [](const auto& e) { return e.current == kFailed; }));
        EXPECT_LE(PiecesSent(), c.mostSent) << "nothing sent past the failure but the window";
        tagSCREEN_COMB_MODE mode = RecordOfInts<tagSCREEN_COMB_MODE>({1});
        // The probe must succeed where the link is kept: replies to pieces sent behind the failing
        // one must not be taken for the answer to this call.
        EXPECT_EQ(c.linkKept ? 1 : 0, HT_GetCombMode(m_handle, &mode));
        EXPECT_TRUE(Pictures().isEmpty()) << "the picture is whole or absent";

        // A later upload on a fresh link goes through whole.
        HT_CloseConnection(m_handle);
        m_handle = ConnectTcp(m_sim);
        ASSERT_NE(-1, m_handle);
        ASSERT_TRUE(m_folder.Write("twelve.bmp", Bitmap(2048, 2048)));
        // The first log ends with a failure and would count as ended at once, so the second upload
        // gets its own.
        TransferLog again;
        ASSERT_EQ(1, HT_SetProcessCallBack(m_handle, &again, TransferLog::Callback));
        ASSERT_EQ(1, HT_SetBackgroundContext(m_handle, &record));
        ASSERT_TRUE(again.WaitForEnd());
        EXPECT_EQ(1, again.Events().back().finished);
        EXPECT_EQ(1, Pictures().size());
        // Empties the memory for the next round, which expects no picture after its own failure.
        ASSERT_EQ(1, HT_ResetMemorySlot(m_handle));
        // The handle lives on into the next round but this log does not, so the library must let
        // go of its address here.
        ASSERT_EQ(1, HT_SetProcessCallBack(m_handle, nullptr, nullptr));
    }
}

// The processor's lists as the library gives them on, whatever the processor sends.
class backgroundWire : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The library has to be initialised before the fake can open a handle on it.
        HT_Initialize();
        m_handle = m_fake.OpenHandle();
    }
    void TearDown() override { HT_Uninitialize(); }

    // Builds a name list as the processor sends it: the count, then each name with its length
    // before it. Name i repeats one letter, a for 0, b for 1, and starts again after z, so a test
    // can see which name landed where.
    static std::string Names(int count, size_t length)
    {
        contrl::wire::Writer w;
        w.Int(count);
        for (int i = 0; i < count; ++i)
            w.Text(std::string(length, static_cast<char>('a' + i % 26)));
        return w.Bytes();
    }

    testsupport::ContrlFake m_fake;
    long m_handle = 0;
};

// The worked example of docs/processor-protocol.md, "Background pictures".
TEST_F(backgroundWire, TheWorkedTwoFileTransfer)
{
    const QByteArray headersA = QByteArray::fromHex("424d46000000000000003600000028000000020000000200000001001800"
                                                    "000000001000000000000000000000000000000000000000");
    const QByteArray headersB = QByteArray::fromHex("424d3a000000000000003600000028000000010000000100000001001800"
                                                    "000000000400000000000000000000000000000000000000");
    testsupport::TempFolder folder;
    // 54 bytes of headers and 16 of pixels make 70; the second file is 54 + 4 = 58. Together they
    // give the total of 128 in the reports below.
    ASSERT_TRUE(folder.Write("a.bmp", headersA + QByteArray(16, '\0')));
    ASSERT_TRUE(folder.Write("b.bmp", headersB + QByteArray(4, '\0')));
    TransferLog log;
    ASSERT_EQ(1, HT_SetProcessCallBack(m_handle, &log, TransferLog::Callback));
    const tagTRANS_BACK_GROUND_PIC record = Paths({folder.File("a.bmp"), folder.File("b.bmp")});
    ASSERT_EQ(1, HT_SetBackgroundContext(m_handle, &record));
    ASSERT_TRUE(log.WaitForEnd());

    const QByteArray announce = QByteArray::fromHex("02000000" "05000000612e626d7046000000" "36000000") + headersA +
                                QByteArray::fromHex("05000000622e626d703a000000" "36000000") + headersB;
    std::vector<std::string> requests;
    // Name and bytes are joined as hex text, so a mismatch prints something that can be read
    // against the worked example.
    for (const auto& call : m_fake.Calls())
        requests.push_back(call.name + " " + QByteArray::fromStdString(call.request).toHex().toStdString());
    // The announcement already carries each file's headers, yet the data requests send the files
    // whole, headers included. Files do not share a piece, so two small files make two requests.
    const std::vector<std::string> expected{
        "HT_SetBackgroundContext " + announce.toHex().toStdString(),
        "HT_BackgroundData " + QByteArray::fromHex("000000000000000046000000").toHex().toStdString() +
            (headersA + QByteArray(16, '\0')).toHex().toStdString(),
        "HT_BackgroundData " + QByteArray::fromHex("01000000000000003a000000").toHex().toStdString() +
            (headersB + QByteArray(4, '\0')).toHex().toStdString(),
    };
    EXPECT_EQ(expected, requests);
    const std::vector<TransferLog::Event> events = log.Events();
    ASSERT_EQ(2u, events.size());
    // Written as finished, position and total. The position runs on over both files: 70 after the
    // first, 70 + 58 = 128 after the second.
    EXPECT_EQ((std::vector<unsigned long>{0, 70, 128}), (std::vector<unsigned long>{
                  static_cast<unsigned long>(events[0].finished), events[0].current, events[0].total}));
    EXPECT_EQ((std::vector<unsigned long>{1, 128, 128}), (std::vector<unsigned long>{
                  static_cast<unsigned long>(events[1].finished), events[1].current, events[1].total}));
}

TEST_F(backgroundWire, NamesAreCutToTheirFieldsAndTheCountTo128)
{
    // Both limits are passed at once: 130 names for 128 places, and 300 characters where 259 and a
    // terminator fit.
    m_fake.Answer("HT_GetBackgroundFileList", Names(130, 300));
    auto list = std::make_unique<tagTRANS_BACK_GROUND_PIC>();
    ASSERT_EQ(1, HT_GetBackgroundFileList(m_handle, list.get()));
    EXPECT_EQ(128, list->nCount);
    EXPECT_EQ(std::string(259, 'a'), list->szPath[0]);
    // The last name kept is number 127; 127 mod 26 is 23, which is the letter x.
    EXPECT_EQ(std::string(259, 'x'), list->szPath[127]);

    _tgaFileInfo item;
    item.nNumber = 1;
    // The name field arrives without a terminator, and the library has to end it at the last byte,
    // leaving 259 characters.
    std::memset(item.szName, 'n', sizeof(item.szName));
    m_fake.AnswerList("HT_GetBackgroundPictureList", std::vector<_tgaFileInfo>{item});
    std::vector<_tgaFileInfo> pictures;
    ASSERT_EQ(1, HT_GetBackgroundPictureList(m_handle, pictures));
    ASSERT_EQ(1u, pictures.size());
    EXPECT_EQ(std::string(259, 'n'), pictures[0].szName);
}

TEST_F(backgroundWire, AListWhoseItemsDoNotFillTheReplyFailsAndWritesNothing)
{
    auto list = std::make_unique<tagTRANS_BACK_GROUND_PIC>();
    // The 7 here and the three pictures below are marks that no reply in the table would produce;
    // finding them afterwards shows that nothing was written.
    list->nCount = 7;
    std::vector<_tgaFileInfo> pictures(3);
    // A list starts with a 4-byte count. The last case cuts that off with substr(4) and puts a
    // count of 2 before the single item.
    const std::string oneItem = contrl::wire::Writer().List(&pictures[0], 1).Bytes();
    struct Case {
        const char* what;
        const char* call;
        std::string reply;
    };
    // A name of 10 characters takes 4 + 10 = 14 bytes, so 4 + 2 x 14 keeps the count and two names
    // of three. Cutting a one-name list to 10 bytes leaves 2 of its 10 characters.
    const Case cases[] = {
        {"three names announced, two sent", "HT_GetBackgroundFileList", Names(3, 10).substr(0, 4 + 2 * 14)},
        {"a name longer than the reply", "HT_GetBackgroundFileList", Names(1, 10).substr(0, 10)},
        {"bytes after the names", "HT_GetBackgroundFileList", Names(1, 10) + "x"},
        {"a negative count", "HT_GetBackgroundFileList", contrl::wire::Writer().Int(-1).Bytes()},
        {"an item cut short", "HT_GetBackgroundPictureList", oneItem.substr(0, oneItem.size() - 1)},
        {"two items announced, one sent", "HT_GetBackgroundPictureList",
         contrl::wire::Writer().Int(2).Bytes() + oneItem.substr(4)},
    };
    for (const Case& c : cases) {
        m_fake.Answer(c.call, c.reply);
        const bool names = std::strcmp(c.call, "HT_GetBackgroundFileList") == 0;
        EXPECT_EQ(0, names ? HT_GetBackgroundFileList(m_handle, list.get())
                           : HT_GetBackgroundPictureList(m_handle, pictures))
            << c.what;
        // Takes the prepared reply away again, so each case meets only its own.
        m_fake.Clear(c.call);
    }
    // Checked once after the loop, as a write by any of the cases would still show here.
    EXPECT_EQ(7, list->nCount);
    EXPECT_EQ(3u, pictures.size());
}

TEST_F(backgroundWire, TheLastRefusalsCodeIsKeptUntilTheNextFailure)
{
    EXPECT_EQ(0u, HT_GetLastError(m_handle));
    // The 1 makes a single call fail, so the next one succeeds without further set-up.
    m_fake.Fail("HT_ResetMemorySlot", 1, HT_ERROR_MEMORY_FULL);
    EXPECT_EQ(0, HT_ResetMemorySlot(m_handle));
    EXPECT_EQ(HT_ERROR_MEMORY_FULL, HT_GetLastError(m_handle));
    EXPECT_EQ(1, HT_ResetMemorySlot(m_handle));
    EXPECT_EQ(HT_ERROR_MEMORY_FULL, HT_GetLastError(m_handle)) << "a success leaves it";
    // A failure that carries no code still replaces the stored one, which then reads 0.
    m_fake.Fail("HT_ResetMemorySlot", 1);
    EXPECT_EQ(0, HT_ResetMemorySlot(m_handle));
    EXPECT_EQ(0u, HT_GetLastError(m_handle));
}

}  // namespace
