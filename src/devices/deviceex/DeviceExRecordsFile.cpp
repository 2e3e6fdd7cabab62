/*
 * Turns a controller's records into one block of bytes and back. Encoding appends a header, the
 * matrix records and the screen records, then the hash of what it has gathered. Decoding tests
 * size, mark, version, count and hash before it copies any record. Both directions copy the
 * structs' memory as it stands, so a change to a struct's layout changes the file format too.
 */
#include "devices/deviceex/DeviceExRecordsFile.h"

#include <QCryptographicHash>

#include <cstring>

namespace deviceex {
namespace {

constexpr char kMagic[4] = {'T', 'D', 'V', 'X'};
constexpr quint32 kVersion = 1;
constexpr quint32 kMatrixIds = 6;
constexpr qsizetype kHashBytes = 32;

void AppendWord(QByteArray& out, quint32 value)
{
    // Shifting fixes the byte order whatever the machine's: 596 (0x254) goes out as 54 02 00 00.
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

quint32 Word(const QByteArray& in, qsizetype at)
{
    quint32 value = 0;
    // The quint8 step keeps a byte of 0x80 or more from being sign-extended over the higher bytes.
    for (int i = 0; i < 4; ++i)
        value |= static_cast<quint32>(static_cast<quint8>(in.at(at + i))) << (8 * i);
    return value;
}

template <class Record>
void AppendRecord(QByteArray& out, const Record& record)
{
    out.append(reinterpret_cast<const char*>(&record), sizeof(Record));
}

template <class Record>
void TakeRecord(const QByteArray& in, qsizetype at, Record* record)
{
    std::memcpy(static_cast<void*>(record), in.constData() + at, sizeof(Record));
}

}  // namespace

QByteArray EncodeRecords(const Records& records)
{
    QByteArray out(kMagic, sizeof(kMagic));
    AppendWord(out, kVersion);
    // The caller keeps this at six or fewer, because DecodeRecords refuses a greater count.
    AppendWord(out, static_cast<quint32>(records.matrices.size()));
    for (const tagMatrixInfo& m : records.matrices)
        AppendRecord(out, m);
    for (const tagScreenDeviceConfig& s : records.screens)
        AppendRecord(out, s);
    out.append(QCryptographicHash::hash(out, QCryptographicHash::Sha256));
    return out;
}

bool DecodeRecords(const QByteArray& in, Records* records)
{
    const qsizetype head = sizeof(kMagic) + 8;
    // The size test stands first: with at least 44 bytes present, the mark and the words at 4 and
    // 8 can be read without running past the end.
    if (in.size() < head + kHashBytes || std::memcmp(in.constData(), kMagic, sizeof(kMagic)) != 0 ||
        Word(in, 4) != kVersion)
        return false;
    const quint32 count = Word(in, 8);
    if (count > kMatrixIds)
        return false;
    // With six matrices this is 12 + 6 * 596 + 4 * 288 = 4740, so the block must be exactly 4772
    // bytes with its hash.
    const qsizetype body = head + count * qsizetype(sizeof(tagMatrixInfo)) + 4 * qsizetype(sizeof(tagScreenDeviceConfig));
    if (in.size() != body + kHashBytes ||
        QCryptographicHash::hash(in.left(body), QCryptographicHash::Sha256) != in.mid(body))
        return false;
    Records read;
    read.matrices.resize(count);
    qsizetype at = head;
    for (tagMatrixInfo& m : read.matrices) {
        TakeRecord(in, at, &m);
        at += sizeof(tagMatrixInfo);
    }
    for (tagScreenDeviceConfig& s : read.screens) {
        TakeRecord(in, at, &s);
        at += sizeof(tagScreenDeviceConfig);
    }
    *records = read;
    return true;
}

}  // namespace deviceex
