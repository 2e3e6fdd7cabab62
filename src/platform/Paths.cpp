#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>

#include <mutex>

namespace platform {
namespace {

std::mutex g_lock;
QString g_appDir;

QString WithSlash(QString dir)
{
    dir = QDir::cleanPath(dir);
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

}  // namespace

QString AppDir()
{
    std::lock_guard<std::mutex> guard(g_lock);
    if (g_appDir.isEmpty()) {
        const QString home = qEnvironmentVariable("TESSALY_HOME");
        if (!home.isEmpty())
            g_appDir = WithSlash(QDir(home).absolutePath());
        else if (QCoreApplication::instance())
            g_appDir = WithSlash(QCoreApplication::applicationDirPath());
        else
            g_appDir = WithSlash(QDir::currentPath());
    }
    return g_appDir;
}

void SetAppDir(const QString& dir)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_appDir = WithSlash(QDir(dir).absolutePath());
}

QString ResolvePath(const QString& relative)
{
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (rel.startsWith(QLatin1Char('/')))
        rel.remove(0, 1);
    return QDir::cleanPath(AppDir() + rel);
}

}  // namespace platform
