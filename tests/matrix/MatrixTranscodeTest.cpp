// Command records in the three protocols of the monitoring matrix.
#include "app/Log.h"
#include "matrix/keyboard/MatrixTranscode.h"
#include "platform/CodePage.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>

#include <set>

namespace {

// Encodes camera and monitor command records in three matrix protocols and compares the results
// with exact expected bytes or key codes. Protocol 1 needs just the record, while protocols 2 and
// 3 also take the fixture's settings and a login state that encoding a login changes. Protocol 3
// yields a list of timed frames, which PlayMatrixFrames sends through callbacks. The last test
// goes through EncodeMatrixCommand, which picks the protocol by number. The log goes to a
// temporary folder, so tests can also check what was written there and when.
class matrixTranscode : public ::testing::Test {
protected:
    matrixTranscode() : m_savedLogDir(*GetLogDir())
    {
        SetLogDir(folder.File("Log"));
        settings.nUserId = 0x107;  // u is its low byte, 07
        settings.strPassword = QStringLiteral("123456");
    }
    // The destructor body runs before the members are destroyed, so the log directory is put back
    // while the temporary folder still exists.
    ~matrixTranscode() override { *GetLogDir() = m_savedLogDir; }

    // Joins the text of the *.log files in the folder. With no log file the result is empty, which
    // is how a test proves that nothing was logged.
    QString LogText() const
    {
        QString text;
        for (const QString& file : QDir(folder.File("Log")).entryList({"*.log"}))
            text += QString::fromUtf8(folder.Read("Log/" + file));
        return text;
    }

    testsupport::TempFolder folder;
    QString m_savedLogDir;
    tagTranscodeSettings settings;
    tagTranscodeState state;
};

// Arguments run monitor, camera, command, stop, speed, value; the record's first field is 0
// throughout these tests.
tagPtzCommand Record(int monitor, int camera, int command, int stop, int speed, int value = 0)
{
    return tagPtzCommand{0, monitor, camera, command, stop, speed, value};
}

// The key codes of a protocol-3 sequence, with each frame's value and hold time.
struct Key {
    int key, value, holdMs;
    bool operator==(const Key&) const = default;
};
// Strips the 7-character prefix and the closing carriage return, then splits at the comma:
// "*801K0,73,1\r" has 12 characters, so mid(7, 4) leaves "73,1", giving key 73 and value 1.
std::vector<Key> Keys(const std::vector<tagMatrixFrame>& frames)
{
    std::vector<Key> keys;
    for (const tagMatrixFrame& f : frames) {
        // "*801K0,<key>,<value>\r"
        const QList<QByteArray> parts = f.bytes.mid(7, f.bytes.size() - 8).split(',');
        EXPECT_TRUE(f.bytes.startsWith("*801K0,") && f.bytes.endsWith('\r') && parts.size() == 2) << f.bytes.constData();
        // A malformed frame has already failed the check above; skipping it keeps parts[1] in
        // range.
        if (parts.size() == 2)
            keys.push_back({parts[0].toInt(), parts[1].toInt(), f.nHoldMs});
    }
    return keys;
}

}  // namespace

TEST_F(matrixTranscode, Protocol1AsciiFrames)
{
    struct Case {
        const char* name;
        tagPtzCommand record;
        QByteArray frame;
    };
    // Speed is held to 1..5, so 9 is sent as 5 and 0 as 1. The digit isn't always the speed: the
    // stop of command 0 ends in 1 although its speed is 9, and command 10 ends in 3 although its
    // speed is 2.
    const Case cases[] = {
        {"tilt with speed 3", Record(0, 12, 2, 0, 3), "#0[C12=d3]\r"},
        {"speed 9 clamps to 5", Record(0, 0, 0, 0, 9), "#0[C0=k5]\r"},
        {"stop of command 0", Record(0, 0, 0, 1, 9), "#0[C0=y1]\r"},
        {"speed 0 clamps to 1", Record(0, 7, 1, 0, 0), "#0[C7=j1]\r"},
        {"stop of command 3", Record(0, 7, 3, 1, 2), "#0[C7=t0]\r"},
        {"command 10", Record(0, 7, 10, 0, 2), "#0[C7=g3]\r"},
        {"stop of command 11", Record(0, 7, 11, 1, 2), "#0[C7=o0]\r"},
        {"command 12 ignores the stop", Record(0, 7, 12, 1, 2), "#0[C7=i1]\r"},
        {"command 15 carries the value", Record(0, 2000, 15, 0, 2, 42), "#0[C2000=O42]\r"},
        {"command 17, value 0", Record(0, 2000, 17, 0, 2, 0), "#0[C2000=v0]\r"},
        {"switch a monitor", Record(205, 102, 101, 0, 0, 1), "#0[M205=C102]\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.frame, EncodeProtocol1(c.record));
    }
    // Ten printable characters plus the carriage return; a terminating NUL counted into the frame
    // would make it 12.
    EXPECT_EQ(11, EncodeProtocol1(Record(0, 12, 2, 0, 3)).size());
}

TEST_F(matrixTranscode, Protocol2BinaryFrames)
{
    struct Case {
        const char* name;
        tagPtzCommand record;
        const char* hex;
    };
    // The third byte is the length of the whole frame: 0c for the 12 bytes of the first row.
    // Two-byte numbers go high byte first, so monitor 300 is 012c and camera 1837 is 072d. The 07
    // before the closing fdfd is the low byte of user id 0x107. Commands 110 and 114 carry one
    // byte of their number, so 0x1FF becomes ff and 0x102 becomes 02.
    const Case cases[] = {
        {"monitor 300, camera 5", Record(300, 5, 101, 0, 0, 1), "fafa0c81c0012c000507fdfd"},
        {"stop of command 2", Record(0, 0x1234, 2, 1, 3), "fafa0f83c012340000000000 07fdfd"},
        {"command 2", Record(0, 0x1234, 2, 0, 3), "fafa0f83c01234 02003f0000 07fdfd"},
        {"command 9", Record(0, 1, 9, 0, 3), "fafa0f83c00001 1000000000 07fdfd"},
        {"command 111", Record(0, 1837, 111, 0, 0, 1), "fafa0a84c0072d07fdfd"},
        {"command 112", Record(0, 1837, 112, 0, 0, 1), "fafa0a84c1072d07fdfd"},
        {"command 107", Record(0, 0, 107, 0, 0, 1), "fafa0984c20007fdfd"},
        {"command 110, low byte of the camera", Record(0, 0x1FF, 110, 0, 0, 1), "fafa0984c5ff07fdfd"},
        {"command 114, low byte of the monitor", Record(0x102, 0, 114, 0, 0, 1), "fafa0984c70207fdfd"},
        {"command 115", Record(300, 0, 115, 0, 0, 1), "fafa0a84c6012c07fdfd"},
        {"command 113", Record(0, 0, 113, 0, 0, 1), "fafa0984c80007fdfd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QByteArray::fromHex(QByteArray(c.hex).replace(" ", "")).toHex(), EncodeProtocol2(c.record, settings, state).toHex());
    }
    // These commands are encoded without a login first, and none of them may set the flag.
    EXPECT_EQ(0, state.bLoggedIn);
}

TEST_F(matrixTranscode, Protocol2LoginCarriesThePasswordAndIsNeverLogged)
{
    // The password's six characters follow the user byte as 31 to 36. The login flag changes as
    // soon as the frame is encoded, before anything is sent.
    EXPECT_EQ("fafa0dc007313233343536fdfd", EncodeProtocol2(Record(0, 0, 103, 0, 0), settings, state).toHex());
    EXPECT_EQ(1, state.bLoggedIn);
    EXPECT_EQ("fafa06d2fdfd", EncodeProtocol2(Record(0, 0, 104, 0, 0), settings, state).toHex());
    EXPECT_EQ(0, state.bLoggedIn);

    settings.strPassword = QStringLiteral("12");
    // A short password is filled with zero bytes to six, so the frame keeps its length of 0d.
    EXPECT_EQ("fafa0dc007313200000000fdfd", EncodeProtocol2(Record(0, 0, 103, 0, 0), settings, state).toHex());
    EXPECT_TRUE(LogText().isEmpty()) << "matrix frames stay out of the log";

    // No password, no login: said in the log, not once per frame.
    settings.strPassword.clear();
    // The login with "12" left the flag at 1; it is reset so that the check below shows a refused
    // login does not set it.
    state.bLoggedIn = 0;
    EXPECT_TRUE(EncodeProtocol2(Record(0, 0, 103, 0, 0), settings, state).isEmpty());
    EXPECT_TRUE(EncodeProtocol2(Record(0, 0, 103, 0, 0), settings, state).isEmpty());
    EXPECT_EQ(0, state.bLoggedIn);
    EXPECT_EQ(1, LogText().count("no matrix login sent")) << LogText().toStdString();
}

TEST_F(matrixTranscode, Protocol3KeyPresses)
{
    settings.nFunCodeDelayTime = 10;
    // Camera 105 is typed digit by digit (62, 75, 67) between keys 73 and 76, then function key 96
    // follows. Ordinary keys are pressed with value 1 and no hold; the function key carries the
    // speed, 2, and is held for nFunCodeDelayTime. Each release has value 0.
    EXPECT_EQ((std::vector<Key>{{73, 1, 0}, {73, 0, 0}, {62, 1, 0}, {62, 0, 0}, {75, 1, 0}, {75, 0, 0}, {67, 1, 0}, {67, 0, 0},
                                {76, 1, 0}, {76, 0, 0}, {96, 2, 10}, {96, 0, 0}}),
              Keys(EncodeProtocol3(Record(0, 105, 0, 0, 2), settings, state)));

    struct Case {
        const char* name;
        tagPtzCommand record;
        std::vector<int> pressed;  // each pressed and released
        int functionValue;         // the value the last key carries when it is a function key
    };
    // Digit codes have gaps: 3 is key 64 but 4 is key 66. Command 101 types the monitor's digits
    // and 102 the camera's, while 15 and 17 type the value, so 20 becomes 63, 75.
    const Case cases[] = {
        {"speed 9 clamps to 5, stop ignored", Record(0, 3, 12, 1, 9), {73, 64, 76, 90}, 5},
        {"speed 0 clamps to 1", Record(0, 0, 10, 0, 0), {73, 75, 76, 86}, 1},
        {"camera on a monitor", Record(0, 47, 102, 0, 0, 1), {73, 66, 70, 76}, 0},
        {"monitor", Record(12, 47, 101, 0, 0, 1), {61, 62, 63, 76}, 0},
        {"command 15", Record(0, 1, 15, 0, 0, 3), {74, 15, 64, 76}, 0},
        {"command 17", Record(0, 1, 17, 0, 0, 20), {74, 63, 75, 76}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Key> expected;
        for (const int key : c.pressed) {
            // The function key is recognised by its code, not its position, so a row with a
            // function value must not use its last key earlier in the sequence.
            const bool function = c.functionValue > 0 && key == c.pressed.back();
            expected.push_back({key, function ? c.functionValue : 1, function ? 10 : 0});
            expected.push_back({key, 0, 0});
        }
        EXPECT_EQ(expected, Keys(EncodeProtocol3(c.record, settings, state)));
    }

    // The two disk numbers become the second and third digits of the prefix, turning 801 into 847.
    settings.nDisk1 = 4;
    settings.nDisk2 = 7;
    const std::vector<tagMatrixFrame> frames = EncodeProtocol3(Record(0, 5, 0, 0, 1), settings, state);
    EXPECT_EQ("*847K0,73,1\r", frames.front().bytes);
}

TEST_F(matrixTranscode, Protocol3LoginIsPlayedWithItsPausesAndLogLine)
{
    const std::vector<tagMatrixFrame> frames = EncodeProtocol3(Record(0, 0, 103, 0, 0), settings, state);
    EXPECT_EQ(1, state.bLoggedIn);
    std::vector<QByteArray> sent;
    std::vector<int> sleeps;
    // Keeps the log as it stood at each send, so the test can tell whether the line was written
    // before or after the last frame.
    std::vector<QString> logAtSend;
    PlayMatrixFrames(
        frames,
        [&](const QByteArray& bytes) {
            sent.push_back(bytes);
            logAtSend.push_back(LogText());
        },
        [&](int ms) { sleeps.push_back(ms); });
    EXPECT_EQ((std::vector<QByteArray>{"*801Z\r", "*801K0,47,1\r", "*801K0,47,0\r"}), sent);
    // Three frames but two pauses: one frame is sent without a call to the sleep callback.
    EXPECT_EQ((std::vector<int>{10, 10}), sleeps);
    EXPECT_FALSE(logAtSend.back().contains("向矩阵发送登陆命令"));
    EXPECT_TRUE(LogText().contains("向矩阵发送登陆命令")) << "written once the key is released";
}

TEST_F(matrixTranscode, WhichCommandsEachProtocolKnows)
{
    // Indexed by protocol - 1. Login command 103 belongs to protocols 2 and 3, but 104 to protocol
    // 2 alone.
    std::set<int> known[3] = {
        {0, 1, 2, 3, 8, 9, 10, 11, 12, 13, 15, 17, 101, 102},
        {0, 1, 2, 3, 8, 9, 10, 11, 101, 102, 103, 104, 107, 108, 109, 110, 111, 112, 113, 114, 115},
        {0, 1, 2, 3, 8, 9, 10, 11, 12, 13, 15, 17, 101, 102, 103},
    };
    for (int protocol = 1; protocol <= 3; ++protocol) {
        for (int command = -1; command <= 130; ++command) {
            // The sweep starts below the lowest known command and ends above the highest, so a
            // stray match fails too. It relies on the fixture's password, since protocol 2 encodes
            // nothing for command 103 without one.
            const bool sent = !EncodeMatrixCommand(protocol, Record(2, 3, command, 0, 3, 1), settings, state).empty();
            EXPECT_EQ(known[protocol - 1].count(command) == 1, sent) << "protocol " << protocol << ", command " << command;
        }
    }
    // Command 0 is known to all three protocols, so an empty result here is due to the protocol
    // number.
    EXPECT_TRUE(EncodeMatrixCommand(4, Record(2, 3, 0, 0, 3), settings, state).empty());
}
