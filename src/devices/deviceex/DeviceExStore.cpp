/*
 * Reads and rewrites the records file of a controller. LoadRecords and UpdateRecords take one
 * process-wide lock and work on the bound controller through ReadRecords, which takes no lock
 * itself. A controller without a file starts from a fresh set, and its first successful update
 * creates the file.
 */
#include "devices/deviceex/DeviceExStore.h"

#include "devices/deviceex/DeviceEx.h"
#include "platform/Files.h"
#include "platform/Paths.h"

#include <QFileInfo>

#include <mutex>

namespace deviceex {
namespace {

constexpr int kStoredMatrixIds = 6;

std::mutex& StoreLock()
{
    static std::mutex lock;
    return lock;
}

}  // namespace

QString RecordsPath(int controller)
{
    return platform::AppDir() + QStringLiteral("Controllers/%1/Config/DeviceEx.dat").arg(controller);
}

Records FreshRecords()
{
    Records fresh;
    for (int id = 1; id <= kStoredMatrixIds; ++id) {
        tagMatrixInfo m;
        m.nMatrixId = id;
        fresh.matrices.push_back(m);
    }
    return fresh;
}

bool ReadRecords(int controller, Records* records)
{
    const QString path = RecordsPath(controller);
    // Only a missing file yields defaults; one that exists but cannot be read fails, so
    // UpdateRecords does not replace it with a fresh set.
    if (!QFileInfo::exists(platform::NativePath(path))) {
        *records = FreshRecords();
        return true;
    }
    bool ok = false;
    const QByteArray bytes = platform::ReadFileBytes(path, &ok);
    return ok && DecodeRecords(bytes, records);
}

bool LoadRecords(Records* records)
{
    std::lock_guard<std::mutex> guard(StoreLock());
    return ReadRecords(DeviceExGetDevPath(), records);
}

// The lock is held while change() runs and is not recursive, so change() must not call LoadRecords
// or UpdateRecords.
bool UpdateRecords(const std::function<bool(Records&)>& change)
{
    std::lock_guard<std::mutex> guard(StoreLock());
    // Fetched once, so that a rebinding during the update cannot write one controller's records
    // into another's folder.
    const int controller = DeviceExGetDevPath();
    Records records;
    if (!ReadRecords(controller, &records) || !change(records))
        return false;
    return platform::WriteFileAtomic(RecordsPath(controller), EncodeRecords(records));
}

}  // namespace deviceex
