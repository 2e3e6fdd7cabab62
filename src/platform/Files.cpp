#include "platform/Files.h"

#include "platform/Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include "platform/LogCategories.h"

namespace platform {
namespace {

// A temporary file older than this belongs to no running write, whatever its process number says
// (process numbers are reused).
constexpr time_t kStaleTemporarySeconds = 600;

std::mutex g_lock;
QSet<QString> g_ownerOnly;            // native paths; guarded by g_lock
QSet<QByteArray> g_activeTemporaries;  // this process's writes in progress; guarded by g_lock
AtomicWriteHook g_hook;                // guarded by g_lock
FolderFlushHook g_flushHook;           // guarded by g_lock
FileWriteGate g_writeGate;             // guarded by g_lock
thread_local QString t_lastError;
thread_local int t_lastErrno = 0;
std::atomic<quint64> g_writeGeneration{0};

bool Fail(const QString& what, const QByteArray& path, int err)
{
    t_lastErrno = err;
    t_lastError = QStringLiteral("%1 %2: %3").arg(what, QFile::decodeName(path), QString::fromLocal8Bit(std::strerror(err)));
    return false;
}

QByteArray TemporaryPrefix(const QByteArray& baseName)
{
    return "." + baseName + ".tmp-";
}

// Removes the temporary files of earlier writes of this target that can no longer finish:
// their process is gone, they are this process's own but no write is running, or they are old.
void RemoveStaleTemporaries(const QByteArray& dir, const QByteArray& baseName)
{
    DIR* d = ::opendir(dir.constData());
    if (!d)
        return;
    const QByteArray prefix = TemporaryPrefix(baseName);
    const pid_t self = ::getpid();
    while (const dirent* e = ::readdir(d)) {
        const QByteArray name(e->d_name);
        if (!name.startsWith(prefix))
            continue;
        const QByteArray path = dir + '/' + name;
        const qsizetype dash = name.indexOf('-', prefix.size());
        bool numberOk = false;
        const pid_t pid = dash > 0 ? name.mid(prefix.size(), dash - prefix.size()).toInt(&numberOk) : 0;
        bool stale = !numberOk || pid <= 0;
        if (!stale && pid == self) {
            std::lock_guard<std::mutex> guard(g_lock);
            stale = !g_activeTemporaries.contains(path);
        } else if (!stale) {
            stale = ::kill(pid, 0) != 0 && errno == ESRCH;
        }
        struct stat st;
        if (!stale && ::lstat(path.constData(), &st) == 0)
            stale = std::time(nullptr) - st.st_mtime > kStaleTemporarySeconds;
        if (stale)
            ::unlink(path.constData());
    }
    ::closedir(d);
}

bool OwnerOnlyNative(const QString& native)
{
    std::lock_guard<std::mutex> guard(g_lock);
    return g_ownerOnly.contains(native);
}

bool WriteAll(int fd, const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// The rename is an entry of the folder: until the folder is on the disk, a power loss can bring
// the old file back although the save was reported done. A failure is only logged, since the
// file itself is whole either way.
void FlushFolder(const QByteArray& dir, const QByteArray& target)
{
    FolderFlushHook hook;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        hook = g_flushHook;
    }
    int err = 0;
    if (hook && !hook(QFile::decodeName(dir), QFile::decodeName(target))) {
        err = EIO;
    } else {
        const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0 || ::fsync(fd) != 0)
            err = errno;
        if (fd >= 0)
            ::close(fd);
    }
    if (err)
        qCWarning(lcPlatform, "files: %s saved, but its folder could not be flushed: %s", target.constData(), std::strerror(err));
}

}  // namespace

QByteArray ReadFileBytes(const QString& path, bool* ok)
{
    if (ok)
        *ok = false;
    const QByteArray native = QFile::encodeName(NativePath(path));
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return QByteArray();
    QByteArray bytes;
    struct stat st;
    bool good = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxConfigFileBytes;
    if (good) {
        bytes.reserve(static_cast<qsizetype>(st.st_size) + 1);
        char buf[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                good = false;
                break;
            }
            if (n == 0)
                break;
            bytes.append(buf, static_cast<qsizetype>(n));
            if (bytes.size() > kMaxConfigFileBytes) {
                good = false;
                break;
            }
        }
    }
    ::close(fd);
    if (!good)
        return QByteArray();
    if (ok)
        *ok = true;
    return bytes;
}

bool WriteFileAtomic(const QString& path, const QByteArray& bytes, FileAccess access)
{
    const QString nativePath = NativePath(path);
    QByteArray target = QFile::encodeName(nativePath);
    if (!FileWriteAllowed(nativePath))
        return Fail(QStringLiteral("not on the program's list of files, not written"), target, EPERM);
    const bool ownerOnly = access == FileAccess::OwnerOnly || OwnerOnlyNative(nativePath);

    // A link is written through: renaming over it would replace the link by a plain file.
    struct stat st;
    if (::lstat(target.constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char* real = ::realpath(target.constData(), nullptr);
        if (!real)
            return Fail(QStringLiteral("cannot follow link"), target, errno);
        target = QByteArray(real);
        std::free(real);
    }
    const bool exists = ::stat(target.constData(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode))
        return Fail(QStringLiteral("not a plain file"), target, EINVAL);
    // The rename would replace a read-only file; Windows refuses to write one, and so do we.
    if (exists && ::access(target.constData(), W_OK) != 0)
        return Fail(QStringLiteral("cannot write"), target, errno);

    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray dir = slash > 0 ? target.left(slash) : QByteArray("/");
    const QByteArray baseName = target.mid(slash + 1);
    if (!exists && !QDir().mkpath(QFile::decodeName(dir)))
        return Fail(QStringLiteral("cannot create folder"), dir, errno ? errno : EACCES);
    RemoveStaleTemporaries(dir, baseName);

    const QByteArray temporary = dir + '/' + TemporaryPrefix(baseName) + QByteArray::number(::getpid()) + '-'
        + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    {
        // Known before it exists, so that another thread's clean-up never takes it for a leftover.
        std::lock_guard<std::mutex> guard(g_lock);
        g_activeTemporaries.insert(temporary);
    }
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, ownerOnly ? 0600 : 0666);
    if (fd < 0) {
        const int err = errno;
        std::lock_guard<std::mutex> guard(g_lock);
        g_activeTemporaries.remove(temporary);
        return Fail(QStringLiteral("cannot create"), temporary, err);
    }
    const auto abandon = [&](const QString& what, int err) {
        ::close(fd);
        ::unlink(temporary.constData());
        std::lock_guard<std::mutex> guard(g_lock);
        g_activeTemporaries.remove(temporary);
        return Fail(what, temporary, err);
    };

    if (exists) {
        if (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) {
            // Only root may give a file away; a member of the file's group may at least keep that.
            if (::fchown(fd, st.st_uid, st.st_gid) != 0)
                (void)::fchown(fd, static_cast<uid_t>(-1), st.st_gid);
        }
        if (::fchmod(fd, ownerOnly ? 0600 : (st.st_mode & 07777)) != 0)
            return abandon(QStringLiteral("cannot set the mode of"), errno);
    } else if (ownerOnly && ::fchmod(fd, 0600) != 0) {
        return abandon(QStringLiteral("cannot set the mode of"), errno);
    }
    if (!WriteAll(fd, bytes))
        return abandon(QStringLiteral("cannot write"), errno);
    // The data must be on the disk before the rename makes it the file: otherwise a crash soon
    // after could leave an empty file where the old one was.
    if (::fsync(fd) != 0)
        return abandon(QStringLiteral("cannot flush"), errno);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temporary.constData());
        std::lock_guard<std::mutex> guard(g_lock);
        g_activeTemporaries.remove(temporary);
        return Fail(QStringLiteral("cannot write"), temporary, err);
    }

    AtomicWriteHook hook;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        hook = g_hook;
    }
    bool go = !hook || hook(QFile::decodeName(temporary), QFile::decodeName(target));
    int err = 0;
    if (go && ::rename(temporary.constData(), target.constData()) != 0) {
        err = errno;
        ::unlink(temporary.constData());
        go = false;
    }
    if (go)
        FlushFolder(dir, target);
    // After the rename: a reader that sees the new number also sees the new file.
    g_writeGeneration.fetch_add(1);
    {
        std::lock_guard<std::mutex> guard(g_lock);
        g_activeTemporaries.remove(temporary);
    }
    if (!go)
        return Fail(err ? QStringLiteral("cannot replace") : QStringLiteral("write stopped before replacing"), target, err ? err : EINTR);
    return true;
}

void RequireOwnerOnly(const QString& path)
{
    const QString native = NativePath(path);
    std::lock_guard<std::mutex> guard(g_lock);
    g_ownerOnly.insert(native);
}

bool IsOwnerOnly(const QString& path)
{
    {
        std::lock_guard<std::mutex> guard(g_lock);
        if (g_ownerOnly.isEmpty())
            return false;
    }
    return OwnerOnlyNative(NativePath(path));
}

int TightenToOwnerOnly(const QString& path)
{
    const QString native = NativePath(path);
    const QFileInfo info(native);
    constexpr QFileDevice::Permissions kOpenToOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                       QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                       QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (!info.exists() || !(info.permissions() & kOpenToOthers))
        return 0;
    RequireOwnerOnly(path);
    return QFile::setPermissions(native, QFileDevice::ReadOwner | QFileDevice::WriteOwner) ? 1 : -1;
}

bool MoveFileAside(const QString& path, QString* aside)
{
    const QString native = NativePath(path);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int n = 0; n < 100; ++n) {
        *aside = native + QStringLiteral(".damaged-") + stamp + (n ? QStringLiteral("-%1").arg(n) : QString());
        if (QFile::exists(*aside))
            continue;
        if (::rename(QFile::encodeName(native).constData(), QFile::encodeName(*aside).constData()) == 0)
            return true;
        return Fail(QStringLiteral("cannot rename"), QFile::encodeName(native), errno);
    }
    return Fail(QStringLiteral("no free name beside"), QFile::encodeName(native), EEXIST);
}

quint64 FileWriteGeneration()
{
    return g_writeGeneration.load();
}

QString LastFileError()
{
    return t_lastError;
}

int LastFileErrorNumber()
{
    return t_lastErrno;
}

void SetFileWriteGate(FileWriteGate gate)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_writeGate = std::move(gate);
}

bool FileWriteAllowed(const QString& path)
{
    FileWriteGate gate;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        gate = g_writeGate;
    }
    return !gate || gate(NativePath(path));
}

void SetAtomicWriteHookForTests(AtomicWriteHook hook)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_hook = std::move(hook);
}

void SetFolderFlushHookForTests(FolderFlushHook hook)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_flushHook = std::move(hook);
}

FileSnapshot::FileSnapshot(const QString& path) : m_path(path), m_existed(QFileInfo::exists(NativePath(path)))
{
    if (m_existed)
        m_bytes = ReadFileBytes(path, &m_read);
}

bool FileSnapshot::Restore() const
{
    if (!m_existed)
        return QFile::remove(NativePath(m_path)) || !QFileInfo::exists(NativePath(m_path));
    return m_read && WriteFileAtomic(m_path, m_bytes);
}

}  // namespace platform
