// Whole-file enciphering: sizes, the round trip, chunk boundaries and files that cannot be used.
#include "cameras/FileCipher.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

// Each test gets its own temporary folder, which is removed with the fixture, so files of one test
// cannot influence another.
class FileCipherTest : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }

    void Write(const char* name, const QByteArray& bytes) const
    {
        // The file is closed when f goes out of scope, which flushes the bytes before the cipher
        // opens the same path.
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QByteArray Read(const char* name) const
    {
        QFile f(dir.filePath(name));
        // The marker text keeps a file that cannot be opened apart from an empty one, which
        // matters for the empty case of the round trip.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // Enciphers plain into "cipher", then deciphers that into "back".
    void RoundTrip(const QByteArray& plain)
    {
        Write("plain", plain);
        const std::string p = Path("plain"), c = Path("cipher"), b = Path("back");
        // The first argument picks the direction, 0 to encipher and 1 to decipher. The plain path
        // stays second and the cipher path third either way, so when deciphering the second
        // argument is the output.
        ASSERT_TRUE(CFileCipher(0, p.c_str(), c.c_str(), "key text").Process());
        ASSERT_TRUE(CFileCipher(1, b.c_str(), c.c_str(), "key text").Process());
    }

    QTemporaryDir dir;
};

TEST_F(FileCipherTest, roundTripsAndPadsToWholeBlocks)
{
    struct Case {
        QByteArray plain;
        int cipherSize;
        QByteArray back;
    };
    const QByteArray kilo(1024, 'k');
    // The cipher size is the plain size rounded up to a multiple of 8: 10 bytes give 16, 1028 give
    // 1032 and 2045 give 2048. An empty file stays empty.
    const Case cases[] = {
        {"0123456789", 16, "0123456789"},
        {QByteArray("abc\0\0", 5), 8, "abc"},  // the format keeps no length: trailing zeros go
        {kilo, 1024, kilo},
        {kilo + "tail", 1032, kilo + "tail"},
        // Ends on a chunk boundary: the padding of the last chunk is still removed.
        {QByteArray(2045, 'z'), 2048, QByteArray(2045, 'z')},
        {QByteArray(), 0, QByteArray()},
    };
    for (const Case& c : cases) {
        RoundTrip(c.plain);
        EXPECT_EQ(Read("cipher").size(), c.cipherSize) << c.plain.size();
        if (!c.plain.isEmpty()) {
            EXPECT_NE(Read("cipher").left(8), c.plain.left(8)) << c.plain.size();
        }
        EXPECT_EQ(Read("back"), c.back) << c.plain.size();
    }
}

TEST_F(FileCipherTest, failuresLeaveTheOutputAlone)
{
    // A missing input has to be noticed before the output is opened for writing, as opening would
    // already empty it.
    Write("cipher", "kept");
    const std::string missing = Path("missing"), c = Path("cipher");
    EXPECT_FALSE(CFileCipher(0, missing.c_str(), c.c_str(), "k").Process());
    EXPECT_EQ(Read("cipher"), "kept");

    Write("plain", "some text");
    const std::string p = Path("plain"), bad = Path("no/such/folder/out");
    EXPECT_FALSE(CFileCipher(0, p.c_str(), bad.c_str(), "k").Process());
    EXPECT_EQ(Read("plain"), "some text");

    // Null arguments are reported by the constructor, which throws a string literal; Process
    // returns false for files it cannot use.
    EXPECT_THROW(CFileCipher(0, nullptr, c.c_str(), "k"), const char*);
    EXPECT_THROW(CFileCipher(1, p.c_str(), c.c_str(), nullptr), const char*);
}

// SelfTest gives 0 on success and -1 when the input is missing or the output's folder does not
// exist, and an existing result survives it.
TEST_F(FileCipherTest, selfTestTouchesNeitherFile)
{
    Write("plain", "plain text");
    Write("cipher", "an earlier result");
    const std::string p = Path("plain"), c = Path("cipher"), missing = Path("missing");
    EXPECT_EQ(CFileCipher(0, p.c_str(), c.c_str(), "key").SelfTest(), 0);
    EXPECT_EQ(Read("cipher"), "an earlier result");
    EXPECT_EQ(Read("plain"), "plain text");
    EXPECT_EQ(CFileCipher(0, missing.c_str(), c.c_str(), "key").SelfTest(), -1);
    const std::string bad = Path("no/such/folder/out");
    EXPECT_EQ(CFileCipher(0, p.c_str(), bad.c_str(), "key").SelfTest(), -1);
}

}  // namespace
