/*
 * Checks the Base64 codec and the Blowfish cipher against known vectors and by round trips. The
 * Base64 helpers hand the codec a buffer filled with '#' that is larger than the size it
 * announced, so a byte written too far shows up and the end of the output can be found. For
 * Blowfish, hex blocks pass through ProgramLayout into the byte order the cipher works on, and
 * CheckVector runs them in both directions on a cipher the test has already keyed. The last test
 * covers lengths, padding and block independence.
 */
#include "app/Base64.h"
#include "app/BlowFish.h"
#include "app/Helpers.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string Encode(const std::string& bytes)
{
    // The 8 extra bytes keep the guard byte at index EncodedSize inside the vector. Since that
    // byte must stay '#', the announced size has to include the terminating zero: at least 5 for
    // "foo", which gives four characters.
    std::vector<char> out(static_cast<size_t>(CBase64::EncodedSize(static_cast<int>(bytes.size()))) + 8, '#');
    const char* result = CBase64().Encode(bytes.data(), static_cast<int>(bytes.size()), out.data());
    EXPECT_EQ(result, out.data());
    // Nothing is written past the size the caller was told to provide.
    EXPECT_EQ(out[static_cast<size_t>(CBase64::EncodedSize(static_cast<int>(bytes.size())))], '#');
    // Reads up to the first zero, so this relies on the encoder ending its text; Base64 characters
    // never include a zero.
    return std::string(out.data());
}

std::string Decode(const std::string& text, size_t* written = nullptr)
{
    const int size = CBase64::DecodedSize(static_cast<int>(text.size()));
    std::vector<char> out(static_cast<size_t>(size) + 8, '#');
    CBase64().Decode(text.data(), static_cast<int>(text.size()), out.data());
    EXPECT_EQ(out[static_cast<size_t>(size)], '#') << "written past the decoded size for " << text;
    // The bytes end where the terminating zero the decoder wrote is followed by untouched room.
    size_t end = static_cast<size_t>(size);
    // Walks back over untouched filler. "Zm8=" leaves 'f', 'o', 0 and then '#', so end stops at 3
    // and the returned string drops the zero, giving "fo". A decoded '#' as last byte is not
    // mistaken for filler, because the terminator stands after it.
    while (end > 0 && out[end - 1] == '#')
        --end;
    // This count includes the terminating zero, so it is one more than the length of the returned
    // string.
    if (written)
        *written = end;
    return std::string(out.data(), end > 0 ? end - 1 : 0);
}

TEST(cipherBase64, RoundTripsOfTheStandardVectors)
{
    struct Case {
        std::string bytes;
        std::string text;
    };
    // Entries with an explicit length need it where the bytes hold a zero, as a plain literal
    // would end there. Worked case: 00 01 splits into the 6-bit values 0, 0 and 4, hence "AAE=".
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xff\xfe\xfd", 3), "//79"},
        {std::string("\x00\x01", 2), "AAE="},
        {std::string("\xfb\xff", 2), "+/8="},
        {std::string("\x00", 1), "AA=="},
        {std::string("\xc3\xdc\xc2\xeb", 4), "w9zC6w=="},  // "密码" in GBK
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Encode(c.bytes), c.text);
        EXPECT_EQ(Decode(c.text), c.bytes) << "exactly the bytes, none dropped or added";
    }
    // Every byte value once, zero and '#' included. 256 bytes are 85 groups of three plus one
    // byte, so the padded ending is covered too.
    std::string all;
    for (int i = 0; i < 256; ++i)
        all.push_back(static_cast<char>(i));
    EXPECT_EQ(Decode(Encode(all)), all);
}

TEST(cipherBase64, ForeignTextsStayInBounds)
{
    // Texts the encoder never writes: the result is not fixed, but nothing may be read or
    // written outside the buffers.
    for (const std::string text : {"A", "AB", "ABC", "ABCDE", "====", "=", "A===", "$$$$!!!!", "Zm9v\nYmFy", "Zm=v"}) {
        SCOPED_TRACE(text);
        size_t written = 0;
        Decode(text, &written);
        EXPECT_LE(written, static_cast<size_t>(CBase64::DecodedSize(static_cast<int>(text.size()))));
    }
    // Three characters carry 18 bits: two whole bytes, with the 2 bits left over dropped.
    EXPECT_EQ(Decode("Zm8"), "fo") << "a short last group gives the bytes it covers";
}

// The published vectors give the block as a big-endian number; this program reads each half as a
// little-endian word, so the four bytes of each half are reversed on the way in and out.
QByteArray ProgramLayout(const char* hex)
{
    // The hex must give a whole 8-byte block, since the halves are split at byte 4.
    // 0123456789ABCDEF becomes 67 45 23 01 EF CD AB 89.
    QByteArray block = QByteArray::fromHex(hex);
    std::reverse(block.begin(), block.begin() + 4);
    std::reverse(block.begin() + 4, block.end());
    return block;
}

QByteArray EncryptBlock(BlowFishEnc& cipher, const char* plainHex)
{
    QByteArray block = ProgramLayout(plainHex);
    // Source and destination are the same memory, so each vector also exercises enciphering in
    // place.
    EXPECT_EQ(cipher.Encrypt(block.constData(), 8, block.data()), 8u);
    return block;
}

// All three are hex text. CheckVector uses the key only to label a failure; the cipher it receives
// must already be set up with it.
struct Vector {
    const char* key;
    const char* plain;
    const char* cipher;
};

void CheckVector(BlowFishEnc& cipher, const Vector& v)
{
    SCOPED_TRACE(std::string(v.key) + " " + v.plain);
    const QByteArray encrypted = EncryptBlock(cipher, v.plain);
    EXPECT_EQ(encrypted, ProgramLayout(v.cipher)) << encrypted.toHex().constData();
    // Deciphers into a separate buffer, the counterpart to the in-place call in EncryptBlock.
    QByteArray back(8, '\0');
    EXPECT_EQ(cipher.Decrypt(encrypted.constData(), 8, back.data()), 8u);
    EXPECT_EQ(back, ProgramLayout(v.plain));
}

TEST(cipherBlowfish, PublishedVectorsThroughTheKeyText)
{
    // Eric Young's table, the vectors whose keys hold no zero byte (the key is a text).
    const Vector vectors[] = {
        {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
        {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
        {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
        {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
        {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
        {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
        {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
        {"07A1133E4A0B2686", "0248D43806F67172", "1730E5778BEA1DA4"},
        {"3849674C2602319E", "51454B582DDF440A", "A25E7856CF2651EB"},
        {"0101010101010101", "0123456789ABCDEF", "FA34EC4847B268B2"},
        {"1F1F1F1F0E0E0E0E", "0123456789ABCDEF", "A790795108EA3CAE"},
        {"E0FEE0FEF1FEF1FE", "0123456789ABCDEF", "C39E072D9FAC631D"},
        {"FFFFFFFFFFFFFFFF", "0000000000000000", "F21E9A77B71C49BC"},
        {"0123456789ABCDEF", "0000000000000000", "245946885754369A"},
        {"FEDCBA9876543210", "FFFFFFFFFFFFFFFF", "6B5C5A9C5D9E0A5A"},
    };
    for (const Vector& v : vectors) {
        // QByteArray keeps a zero after its data, which is what ends the key when it is passed as
        // text.
        const QByteArray key = QByteArray::fromHex(v.key);
        BlowFishEnc cipher(key.constData());
        CheckVector(cipher, v);
    }
}

TEST(cipherBlowfish, PublishedVariableKeyLengths)
{
    // The same block under the first 1 to 16 bytes of one key: the cyclic walk over the key.
    const char* expected[] = {
        "F9AD597C49DB005E", "E91D21C1D961A6D6", "E9C2B70A1BC65CF3", "BE1E639408640F05",
        "B39E44481BDB1E6E", "9457AA83B1928C0D", "8BB77032F960629D", "E87A244E2CC85E82",
        "15750E7A4F4EC577", "122BA70B3AB64AE0", "3A833C9AFFC537F6", "9409DA87A90F6BF2",
        "884F80625060B8B4", "1F85031C19E11968", "79D9373A714CA34F", "93142887EE3BE15C",
    };
    const QByteArray full = QByteArray::fromHex("F0E1D2C3B4A5968778695A4B3C2D1E0F");
    for (int length = 1; length <= 16; ++length) {
        // The shortened key is a temporary that lives only to the end of this statement, so its
        // pointer is good during construction only. Length 1 keys with F0 alone and is compared
        // with expected[0].
        BlowFishEnc cipher(full.left(length).constData());
        CheckVector(cipher, {"F0E1D2C3B4A5968778695A4B3C2D1E0F", "FEDCBA9876543210", expected[length - 1]});
    }
}

TEST(cipherBlowfish, PublishedVectorsWithZeroKeyBytes)
{
    const Vector vectors[] = {
        {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
        {"0000000000000000", "FFFFFFFFFFFFFFFF", "014933E0CDAFF6E4"},
        {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
        {"F0E1D2C3B4A5968778695A4B3C2D1E0F00", "FEDCBA9876543210", "03429E838CE2D14B"},
        {"F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677", "FEDCBA9876543210", "05044B62FA52D080"},
    };
    for (const Vector& v : vectors) {
        const QByteArray key = QByteArray::fromHex(v.key);
        // The byte count travels with the pointer, so zeros belong to the key. 3000000000000000
        // counts as 8 bytes here, where as text it would end after the first.
        BlowFishEnc cipher(BlowFishEnc::RawKey{reinterpret_cast<const unsigned char*>(key.constData()),
                                               static_cast<unsigned>(key.size())});
        CheckVector(cipher, v);
    }
}

TEST(cipherBlowfish, ZeroPaddingEcbAndRoundTrips)
{
    BlowFishEnc cipher("tessaly file key");
    const char plain[] = "0123456789";  // 10 bytes

    // 10 bytes give 16: the last block is padded with zeros before it is enciphered.
    unsigned char out[16];
    // A non-zero fill, so that output bytes left unwritten would not pass for zeros.
    std::memset(out, 0xAA, sizeof out);
    EXPECT_EQ(cipher.Encrypt(plain, 10, out), 16u);
    unsigned char padded[16] = {};
    std::memcpy(padded, plain, 10);
    EXPECT_EQ(cipher.Encrypt(padded, 16, padded), 16u);
    EXPECT_EQ(std::memcmp(out, padded, 16), 0);
    // ECB: equal blocks give equal cipher blocks, independently of their position.
    unsigned char twice[16];
    std::memcpy(twice, plain, 8);
    std::memcpy(twice + 8, plain, 8);
    cipher.Encrypt(twice, 16, twice);
    EXPECT_EQ(std::memcmp(twice, twice + 8, 8), 0);
    // The first 8 bytes of plain were also the first block of the 10-byte message, so the message
    // length has no influence on them.
    EXPECT_EQ(std::memcmp(twice, out, 8), 0);

    // The result is 16, not 10: the cipher does not record the original length, so a caller has to
    // keep it.
    EXPECT_EQ(cipher.Decrypt(out, 16, out), 16u);
    EXPECT_EQ(std::memcmp(out, plain, 10), 0);
    EXPECT_EQ(std::memcmp(out + 10, "\0\0\0\0\0\0", 6), 0) << "the padding stays";

    std::vector<unsigned char> data(64);
    // The cast wraps modulo 256 (i = 7 gives 260, stored as 4). As 37 is odd, the 64 bytes are all
    // different, so a swapped or repeated block cannot go unnoticed.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i * 37 + 1);
    std::vector<unsigned char> work(data);
    EXPECT_EQ(cipher.Encrypt(work.data(), 64, work.data()), 64u);
    EXPECT_NE(work, data);
    // A second object with the same key shows that deciphering depends on the key alone, not on
    // what the first object processed before.
    BlowFishEnc other("tessaly file key");
    EXPECT_EQ(other.Decrypt(work.data(), 64, work.data()), 64u);
    EXPECT_EQ(work, data);

    EXPECT_EQ(cipher.Encrypt(plain, 0, out), 0u);
    // A length that is already a multiple of 8 gains no padding block, and a length of 0 yields
    // nothing.
    EXPECT_EQ(cipher.Encrypt(plain, 8, out), 8u);
    EXPECT_EQ(cipher.Decrypt(out, 0, out), 0u);
}

}  // namespace
