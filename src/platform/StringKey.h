#pragma once
// A string as the key of a QHash that is looked up many times in a row: the names of a profile
// file, the texts the wall draws on every pass. Such strings are short, and in those loops Qt's
// own string hash (its AES path) cost several times the rest of a look-up; this key hashes the
// UTF-16 units with FNV-1a, mixed with QHash's seed, and compares as the string does.

#include <QHashFunctions>
#include <QString>

namespace platform {

struct StringKey {
    QString text;

    StringKey(const QString& string) : text(string) {}  // NOLINT(google-explicit-constructor)
    bool operator==(const StringKey& other) const { return text == other.text; }

    friend size_t qHash(const StringKey& key, size_t seed) noexcept
    {
        quint64 h = 14695981039346656037ull ^ seed;
        for (const QChar c : key.text) {
            h ^= c.unicode();
            h *= 1099511628211ull;
        }
        return static_cast<size_t>(h);
    }
};

}  // namespace platform
