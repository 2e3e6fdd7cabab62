#include "support/TestSupport.h"

#include "app/TessalyApp.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testsupport {

QString TestsDir()
{
    return QStringLiteral(TESSALY_SOURCE_DIR "/tests/");
}

QString Fixture(const QString& relative)
{
    return TestsDir() + relative;
}

TempFolder::TempFolder() : m_dir(QDir::tempPath() + QStringLiteral("/tessaly-test-XXXXXX"))
{
}

QString TempFolder::Path() const
{
    return m_dir.path() + QLatin1Char('/');
}

QString TempFolder::File(const QString& relative) const
{
    return Path() + relative;
}

bool TempFolder::Write(const QString& relative, const QByteArray& bytes) const
{
    const QString path = File(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

QByteArray TempFolder::Read(const QString& relative) const
{
    QFile f(File(relative));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

ScopedAppDir::ScopedAppDir(const QString& dir) : m_saved(platform::AppDir())
{
    platform::SetAppDir(dir);
    if (CBCGPTessalyApp::Exists())
        theApp.g_strAppDir = platform::AppDir();
}

ScopedAppDir::~ScopedAppDir()
{
    platform::SetAppDir(m_saved);
    if (CBCGPTessalyApp::Exists())
        theApp.g_strAppDir = platform::AppDir();
}

ScopedConfigHome::ScopedConfigHome(const QString& dir)
    : m_saved(qgetenv("XDG_CONFIG_HOME")), m_wasSet(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir));
}

ScopedConfigHome::~ScopedConfigHome()
{
    if (m_wasSet)
        qputenv("XDG_CONFIG_HOME", m_saved);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

}  // namespace testsupport
