/*
 * Enciphers and deciphers buffers in 8-byte blocks with tables derived from a key. Both
 * constructors pass their key bytes to Schedule, which allocates and fills the tables; after that
 * they are only read until the destructor wipes them. Encrypt and Decrypt first bring the data
 * into the output buffer, then ForEachBlock works on it in place. Blocks share no state, so equal
 * blocks give equal results.
 */
#include "app/BlowFish.h"

#include "app/BlowFishTables.h"

#include <sodium.h>

#include <cstring>
#include <utility>

namespace {

constexpr int kRounds = 16;

std::uint32_t LoadLittleEndian(const unsigned char* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

void StoreLittleEndian(unsigned char* p, std::uint32_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

// Runs a block function over every whole 8-byte block below end, each half a little-endian word.
template <typename BlockFn>
void ForEachBlock(unsigned char* bytes, unsigned end, BlockFn fn)
{
    // offset never passes end, so the unsigned subtraction cannot wrap. With end 20 the blocks at
    // 0 and 8 run and the last 4 bytes stay untouched.
    for (unsigned offset = 0; end - offset >= 8; offset += 8) {
        std::uint32_t left = LoadLittleEndian(bytes + offset);
        std::uint32_t right = LoadLittleEndian(bytes + offset + 4);
        fn(left, right);
        StoreLittleEndian(bytes + offset, left);
        StoreLittleEndian(bytes + offset + 4, right);
    }
}

}  // namespace

BlowFishEnc::BlowFishEnc(const char* key)
{
    const std::size_t length = key ? strnlen(key, sizeof m_szKey - 1) : 0;
    if (length > 0)
        std::memcpy(m_szKey, key, length);
    Schedule(reinterpret_cast<const unsigned char*>(m_szKey), static_cast<unsigned>(length));
}

BlowFishEnc::BlowFishEnc(RawKey key)
{
    Schedule(key.data, key.data ? key.size : 0);
}

BlowFishEnc::~BlowFishEnc()
{
    // The tables are derived from the key: they go with it.
    sodium_memzero(m_pArray, 18 * sizeof(std::uint32_t));
    // A plain memset right before delete[] could be optimised away as a dead store; sodium_memzero
    // is not.
    sodium_memzero(m_sBoxes, 4 * 256 * sizeof(std::uint32_t));
    sodium_memzero(m_szKey, sizeof m_szKey);
    delete[] m_pArray;
    delete[] m_sBoxes;
}

void BlowFishEnc::Schedule(const unsigned char* key, unsigned size)
{
    m_pArray = new std::uint32_t[18];
    m_sBoxes = new std::uint32_t[4 * 256];
    std::memcpy(m_pArray, kBlowFishInitP, sizeof kBlowFishInitP);
    std::memcpy(m_sBoxes, kBlowFishInitS, sizeof kBlowFishInitS);

    if (size > 0) {
        // The key bytes repeat cyclically, highest byte first: key 01 02 03 gives 0x01020301, then
        // 0x02030102. The 18 words take 72 bytes, so later key bytes have no effect.
        unsigned j = 0;
        for (int i = 0; i < 18; ++i) {
            std::uint32_t word = 0;
            for (int k = 0; k < 4; ++k) {
                word = (word << 8) | key[j];
                j = (j + 1) % size;
            }
            m_pArray[i] ^= word;
        }
    }

    // The block carries over from call to call through both loops, and each result replaces table
    // words that the next call already uses, so the order of these steps decides the final tables.
    std::uint32_t left = 0;
    std::uint32_t right = 0;
    for (int i = 0; i < 18; i += 2) {
        EncipherBlock(left, right);
        m_pArray[i] = left;
        m_pArray[i + 1] = right;
    }
    for (int i = 0; i < 4 * 256; i += 2) {
        EncipherBlock(left, right);
        m_sBoxes[i] = left;
        m_sBoxes[i + 1] = right;
    }
}

std::uint32_t BlowFishEnc::F(std::uint32_t x) const
{
    const std::uint32_t* s = m_sBoxes;
    return ((s[x >> 24] + s[256 + ((x >> 16) & 0xFF)]) ^ s[512 + ((x >> 8) & 0xFF)]) + s[768 + (x & 0xFF)];
}

void BlowFishEnc::EncipherBlock(std::uint32_t& left, std::uint32_t& right) const
{
    std::uint32_t l = left;
    std::uint32_t r = right;
    for (int i = 0; i < kRounds; ++i) {
        l ^= m_pArray[i];
        r ^= F(l);
        std::swap(l, r);
    }
    std::swap(l, r);
    r ^= m_pArray[kRounds];
    l ^= m_pArray[kRounds + 1];
    left = l;
    right = r;
}

void BlowFishEnc::DecipherBlock(std::uint32_t& left, std::uint32_t& right) const
{
    std::uint32_t l = left;
    std::uint32_t r = right;
    // Takes the P words in reverse, 17 down to 2 here and 1 and 0 below, which undoes
    // EncipherBlock with the same F.
    for (int i = kRounds + 1; i > 1; --i) {
        l ^= m_pArray[i];
        r ^= F(l);
        std::swap(l, r);
    }
    std::swap(l, r);
    r ^= m_pArray[1];
    l ^= m_pArray[0];
    left = l;
    right = r;
}

unsigned BlowFishEnc::Encrypt(const void* in, unsigned len, void* out)
{
    auto* bytes = static_cast<unsigned char*>(out);
    if (out != in && len > 0)
        std::memmove(bytes, in, len);
    // Rounds up to a multiple of 8: 13 gives 20 / 8 * 8 = 16, and bytes 13 to 15 become zero. The
    // move comes first because, with overlapping buffers, this fill could overwrite input not yet
    // copied.
    const unsigned padded = (len + 7) / 8 * 8;
    if (padded > len)
        std::memset(bytes + len, 0, padded - len);
    ForEachBlock(bytes, padded, [this](std::uint32_t& l, std::uint32_t& r) { EncipherBlock(l, r); });
    return padded;
}

unsigned BlowFishEnc::Decrypt(const void* in, unsigned len, void* out)
{
    auto* bytes = static_cast<unsigned char*>(out);
    if (out != in && len > 0)
        std::memmove(bytes, in, len);
    ForEachBlock(bytes, len, [this](std::uint32_t& l, std::uint32_t& r) { DecipherBlock(l, r); });
    return len;
}
