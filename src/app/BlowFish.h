#pragma once
// The Blowfish block cipher (the published key schedule and 16-round network) behind
// EncryptionInterface. The program's own layout: each 8-byte block's halves are read and written
// as little-endian words, blocks are enciphered one by one (ECB) and a short last block is padded
// with zero bytes. Files written by the encryption tool depend on this layout.

#include "app/EncryptionInterface.h"

#include <cstdint>

class BlowFishEnc : public EncryptionInterface {
public:
    // Key bytes that may hold zeros, which a key text cannot; for checks of the cipher itself.
    struct RawKey {
        const unsigned char* data;
        unsigned size;
    };

    // Keeps at most 99 characters of the zero-terminated key and runs the key schedule. An empty
    // key leaves the initial tables unkeyed (no caller passes one).
    explicit BlowFishEnc(const char* key);
    explicit BlowFishEnc(RawKey key);
    ~BlowFishEnc() override;
    BlowFishEnc(const BlowFishEnc&) = delete;
    BlowFishEnc& operator=(const BlowFishEnc&) = delete;

    // Copies len bytes to out (unless out is in), sets the bytes up to the next multiple of 8 to
    // zero and enciphers every block in place; returns that padded length, which out must hold.
    unsigned Encrypt(const void* in, unsigned len, void* out) override;
    // Copies len bytes to out (unless out is in) and deciphers every whole block in place; bytes
    // of a partial last block are left as they are. The zero padding is not removed. Returns len.
    unsigned Decrypt(const void* in, unsigned len, void* out) override;

private:
    void Schedule(const unsigned char* key, unsigned size);
    std::uint32_t F(std::uint32_t x) const;
    void EncipherBlock(std::uint32_t& left, std::uint32_t& right) const;
    void DecipherBlock(std::uint32_t& left, std::uint32_t& right) const;

    std::uint32_t* m_pArray = nullptr;  // 18 words
    std::uint32_t* m_sBoxes = nullptr;  // 4 x 256 words
};
