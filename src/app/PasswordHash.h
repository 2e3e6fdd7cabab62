#pragma once
// Operator passwords are kept only as salted, deliberately slow hashes (Argon2id, libsodium's
// interactive limits, about a tenth of a second per check), never as a text that gives the
// password back. The hash text carries its own salt and limits, so hashes made with other limits
// (cheaper ones in tests, dearer ones later) keep verifying.

#include <QString>

// Characters of a hash text with its terminating zero.
constexpr int kPasswordHashChars = 128;

// Hashes the password's UTF-8 bytes into out. False only when the hash could not be computed
// (memory); out is then empty.
bool HashPassword(const QString& password, char (&out)[kPasswordHashChars]);

// True when the stored text is a password hash (and not, say, an older encoded password).
bool IsPasswordHash(const char* stored);

// True when the password matches the hash. Takes as long as the hash's limits ask, whatever the
// outcome.
bool VerifyPasswordHash(const char* hash, const QString& password);
