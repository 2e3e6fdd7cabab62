/*
 * Makes and checks password hash texts with libsodium. Hashing and verifying both go through
 * SodiumReady first and hold the UTF-8 password in a SecretBytes, whose destructor wipes that
 * buffer on every return path.
 */
#include "app/PasswordHash.h"

#include <sodium.h>

#include <cstring>
#include <string>

static_assert(kPasswordHashChars == crypto_pwhash_STRBYTES);

namespace {

bool SodiumReady()
{
    // sodium_init gives 1 when the library was already initialised, so only a negative result is a
    // failure; the static runs it once.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The password's bytes, wiped when they are no longer needed.
class SecretBytes {
public:
    explicit SecretBytes(const QString& text) : m_bytes(text.toUtf8().toStdString()) {}
    ~SecretBytes() { sodium_memzero(m_bytes.data(), m_bytes.size()); }
    const char* data() const { return m_bytes.data(); }
    unsigned long long size() const { return m_bytes.size(); }

private:
    std::string m_bytes;
};

}  // namespace

bool HashPassword(const QString& password, char (&out)[kPasswordHashChars])
{
    std::memset(out, 0, sizeof out);
    if (!SodiumReady())
        return false;
    const SecretBytes bytes(password);
    if (crypto_pwhash_str(out, bytes.data(), bytes.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        std::memset(out, 0, sizeof out);
        return false;
    }
    return true;
}

bool IsPasswordHash(const char* stored)
{
    // Both Argon2 variants libsodium verifies; an encoded password never holds a '$'.
    return stored && (std::strncmp(stored, "$argon2id$", 10) == 0 || std::strncmp(stored, "$argon2i$", 9) == 0);
}

bool VerifyPasswordHash(const char* hash, const QString& password)
{
    // The verifier reads the hash as a C string, so the terminator must lie within the 128
    // characters; a longer text is refused first.
    if (!IsPasswordHash(hash) || strnlen(hash, kPasswordHashChars) >= static_cast<size_t>(kPasswordHashChars))
        return false;
    if (!SodiumReady())
        return false;
    const SecretBytes bytes(password);
    return crypto_pwhash_str_verify(hash, bytes.data(), bytes.size()) == 0;
}
