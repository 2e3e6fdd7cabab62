/*
 * Turns paths written the Windows or the Linux way into Linux paths that match the names on disk.
 * Relative paths hang below one program folder, kept in g_appDir with a trailing slash and set by
 * SetAppDir, InitAppDir or the first AppDir call. NormalisePath only rewrites the text; NativePath
 * then looks on the disk for names that differ in letter case.
 */
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>

namespace platform {
namespace {

std::mutex g_pathsLock;
QString g_appDir;  // guarded by g_pathsLock; chosen on first use when nobody set it

// cleanPath strips a trailing slash except from the root, so the test keeps "/" from becoming
// "//"; callers rely on the slash to append names directly.
QString WithSlash(QString dir)
{
    dir = QDir::cleanPath(dir);
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

// Qt can tell the folder only once the application object exists; before that the link in /proc is
// read, and the current folder is the last resort.
QString ExecutableDir()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0)
        return QFileInfo(QFile::decodeName(QByteArray(buf, static_cast<qsizetype>(n)))).absolutePath();
    return QDir::currentPath();
}

QString DefaultAppDir()
{
    const QString home = qEnvironmentVariable("TESSALY_HOME");
    if (!home.isEmpty())
        return WithSlash(QDir(home).absolutePath());
    return WithSlash(ExecutableDir());
}

// stat follows symbolic links, so a link whose target is gone counts as missing.
bool Exists(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

// The entry of folder dir whose name equals name but for letter case; the smallest such name
// when several do (so the choice does not depend on the order of the folder), else empty.
QString FindCaseVariant(const QString& dir, const QString& name)
{
    DIR* d = ::opendir(QFile::encodeName(dir.isEmpty() ? QStringLiteral("/") : dir).constData());
    if (!d)
        return QString();
    QString best;
    while (const dirent* e = ::readdir(d)) {
        const char* raw = e->d_name;
        if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0)))
            continue;
        const QString entry = QFile::decodeName(raw);
        if (entry.size() == name.size() && entry.compare(name, Qt::CaseInsensitive) == 0
            && (best.isEmpty() || entry < best))
            best = entry;
    }
    ::closedir(d);
    return best;
}

}  // namespace

// DefaultAppDir runs with the lock held, so it must not call AppDir or SetAppDir: the mutex is not
// recursive.
QString AppDir()
{
    std::lock_guard<std::mutex> guard(g_pathsLock);
    if (g_appDir.isEmpty())
        g_appDir = DefaultAppDir();
    return g_appDir;
}

void SetAppDir(const QString& dir)
{
    std::lock_guard<std::mutex> guard(g_pathsLock);
    g_appDir = WithSlash(QDir(dir).absolutePath());
}

// The first --home wins. A missing or unusable folder gives false and the error text, yet the
// default folder is still set, so AppDir works either way.
bool InitAppDir(const QStringList& arguments, QString* error)
{
    QString home;
    bool given = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (a == QLatin1String("--home")) {
            given = true;
            home = i + 1 < arguments.size() ? arguments.at(i + 1) : QString();
            break;
        }
        if (a.startsWith(QLatin1String("--home="))) {
            given = true;
            home = a.mid(7);
            break;
        }
    }
    bool ok = true;
    if (given && (home.isEmpty() || !QFileInfo(home).isDir())) {
        ok = false;
        if (error) {
            *error = home.isEmpty() ? QStringLiteral("--home needs a folder")
                                    : QStringLiteral("--home: no such folder: %1").arg(home);
        }
        home.clear();
    }
    std::lock_guard<std::mutex> guard(g_pathsLock);
    g_appDir = home.isEmpty() ? DefaultAppDir() : WithSlash(QDir(home).absolutePath());
    return ok;
}

QString NormalisePath(const QString& path)
{
    // A leading backslash means "below the program folder" in the paths the program builds;
    // a leading slash is a Linux absolute path.
    const bool absolute = !path.isEmpty() && path.at(0) == QLatin1Char('/');
    const QString in = absolute ? path : AppDir() + path;

    // One pass: separators unified and collapsed, "." dropped, ".." applied to what came before.
    QString out(in.size() + 1, Qt::Uninitialized);
    // Each component costs its length plus one slash, so the output is at most one character
    // longer than the input.
    QChar* o = out.data();
    qsizetype len = 0;
    const QChar* p = in.constData();
    const qsizetype n = in.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && (p[i] == QLatin1Char('/') || p[i] == QLatin1Char('\\')))
            ++i;
        qsizetype j = i;
        while (j < n && p[j] != QLatin1Char('/') && p[j] != QLatin1Char('\\'))
            ++j;
        const qsizetype partLen = j - i;
        if (partLen == 0 || (partLen == 1 && p[i] == QLatin1Char('.'))) {
            // doubled separator or "." component
        } else if (partLen == 2 && p[i] == QLatin1Char('.') && p[i + 1] == QLatin1Char('.')) {
            // Cuts back to the last slash, then drops it: "/a/b" becomes "/a". At the root len is
            // already 0, so a further ".." has no effect.
            while (len > 0 && o[len - 1] != QLatin1Char('/'))
                --len;
            if (len > 0)
                --len;
        } else {
            o[len++] = QLatin1Char('/');
            for (qsizetype k = i; k < j; ++k)
                o[len++] = p[k];
        }
        i = j;
    }
    if (len == 0)
        o[len++] = QLatin1Char('/');
    out.truncate(len);
    return out;
}

// A path that exists as written is returned at once. Otherwise, with a folder "Cfg" on disk,
// "/opt/t/cfg/New.ini" becomes "/opt/t/Cfg/New.ini" even when no such file exists yet.
QString NativePath(const QString& path)
{
    const QString norm = NormalisePath(path);
    if (Exists(norm))
        return norm;
    const QStringList parts = norm.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const auto prefix = [&](qsizetype count) {
        QString p;
        for (qsizetype i = 0; i < count; ++i)
            p += QLatin1Char('/') + parts.at(i);
        return p;
    };
    // The deepest folder that exists as written; only the components below it are looked up.
    qsizetype known = parts.size() - 1;
    while (known > 0 && !Exists(prefix(known)))
        --known;
    QString current = prefix(known);
    for (qsizetype i = known; i < parts.size(); ++i) {
        const QString& name = parts.at(i);
        // The component at known was already found missing as written, so it goes straight to the
        // folder scan; later ones sit below a folder whose spelling may have changed and are
        // tested first.
        if (i > known && Exists(current + QLatin1Char('/') + name)) {
            current += QLatin1Char('/') + name;
            continue;
        }
        const QString found = FindCaseVariant(current, name);
        if (found.isEmpty()) {
            // With no variant found the rest stays as the caller spelt it, which gives a new file
            // its name.
            for (qsizetype j = i; j < parts.size(); ++j)
                current += QLatin1Char('/') + parts.at(j);
            break;
        }
        current += QLatin1Char('/') + found;
    }
    return current.isEmpty() ? QStringLiteral("/") : current;
}

// Leading separators are stripped, so "/cfg/a.ini" is looked up below the program folder, where
// NativePath alone would take it as absolute.
QString ResolvePath(const QString& relative)
{
    QString rel = relative;
    while (rel.startsWith(QLatin1Char('/')) || rel.startsWith(QLatin1Char('\\')))
        rel.remove(0, 1);
    return NativePath(AppDir() + rel);
}

}  // namespace platform
