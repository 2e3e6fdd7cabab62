#include "cameras/FileCipher.h"

#include "app/BlowFish.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstring>

namespace {

constexpr qint64 kChunk = 1024;

void CopyText(char* dst, std::size_t size, const char* src)
{
    std::strncpy(dst, src, size - 1);
    dst[size - 1] = '\0';
}

bool CanWrite(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists())
        return info.isFile() && info.isWritable();
    const QFileInfo dir(info.absolutePath());
    return dir.isDir() && dir.isWritable();
}

}  // namespace

CFileCipher::CFileCipher(int mode, const char* plainPath, const char* cipherPath, const char* key)
    : nMode(mode)
{
    if (!plainPath || !cipherPath || !key)
        throw "Invalid processing constructor params.";
    CopyText(szKey, sizeof szKey, key);
    if (mode == 1) {
        CopyText(szInPath, sizeof szInPath, cipherPath);
        CopyText(szOutPath, sizeof szOutPath, plainPath);
    } else {
        CopyText(szInPath, sizeof szInPath, plainPath);
        CopyText(szOutPath, sizeof szOutPath, cipherPath);
    }
}

bool CFileCipher::Process()
{
    QFile in(QString::fromUtf8(szInPath));
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = in.size();
    if (size < 0)
        return false;
    // Written beside the target and moved over it at the end, so a failure half-way (or an output
    // that is the input itself) never leaves a damaged file behind.
    QSaveFile out(QString::fromUtf8(szOutPath));
    if (!out.open(QIODevice::WriteOnly))
        return false;

    BlowFishEnc cipher(szKey);
    QByteArray buffer(static_cast<int>(kChunk) + 8, '\0');
    qint64 done = 0;
    while (done < size) {
        const qint64 got = in.read(buffer.data(), kChunk);
        if (got <= 0)
            return false;
        done += got;
        unsigned length = static_cast<unsigned>(got);
        if (nMode == 1) {
            cipher.Decrypt(buffer.constData(), length, buffer.data());
            // The last chunk is known from the size, not from an empty read after it, so the
            // padding goes even when the input ends on a chunk boundary.
            if (done >= size) {
                for (int dropped = 0; dropped < 7 && length > 0 && buffer[length - 1] == '\0'; ++dropped)
                    --length;
            }
        } else {
            length = cipher.Encrypt(buffer.constData(), length, buffer.data());
        }
        if (out.write(buffer.constData(), length) != static_cast<qint64>(length))
            return false;
    }
    return out.commit();
}

int CFileCipher::SelfTest()
{
    QFile in(QString::fromUtf8(szInPath));
    if (!in.open(QIODevice::ReadOnly) || in.size() < 0)
        return -1;
    if (!CanWrite(QString::fromUtf8(szOutPath)))
        return -1;

    static const char kProbe[] = "1234567";
    unsigned char buffer[16] = {};
    BlowFishEnc cipher(szKey);
    const unsigned length = cipher.Encrypt(kProbe, 7, buffer);
    cipher.Decrypt(buffer, length, buffer);
    return std::memcmp(buffer, kProbe, 7) == 0 && buffer[7] == 0 ? 0 : -1;
}
