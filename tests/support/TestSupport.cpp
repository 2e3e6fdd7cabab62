/*
 * Gives tests fixture paths, log text, window pictures and throwaway folders, and redirects
 * process-wide settings for a while. TempFolder turns relative names into paths below its own
 * directory, and LayOutDemoHome fills such a folder through it. The two Scoped classes save the
 * old setting when constructed and put it back when destroyed, so nested ones of the same kind
 * must end in reverse order.
 */
#include "support/TestSupport.h"

#include "app/TessalyApp.h"

#include "platform/CodePage.h"
#include "platform/Paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QWidget>

#include <gtest/gtest.h>

namespace testsupport {

QString TestsDir()
{
    return QStringLiteral(TESSALY_SOURCE_DIR "/tests/");
}

QString Fixture(const QString& relative)
{
    return TestsDir() + relative;
}

QString DailyLogs(const QString& logDir)
{
    QString text;
    const QDir dir(logDir);
    // A file that cannot be opened adds nothing to the text and raises no failure.
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = f.readAll();
            text += QString::fromUtf8(bytes);
        }
    }
    return text;
}

void WriteWindowPicture(QWidget& window, const QString& name)
{
    const QImage picture = window.grab().toImage();
    // ASSERT leaves only this function: the calling test runs on, with no picture saved.
    ASSERT_FALSE(picture.isNull());
    // Holds only at a device pixel ratio of 1, since the grabbed image counts device pixels.
    EXPECT_EQ(window.size(), picture.size());
    // Not a blank: the bars bring many colours.
    QSet<QRgb> colours;
    // Every third pixel of every third row is sampled, about a ninth of the picture; 51 distinct
    // colours are the fewest that pass.
    for (int y = 0; y < picture.height(); y += 3) {
        for (int x = 0; x < picture.width(); x += 3)
            colours.insert(picture.pixel(x, y));
    }
    EXPECT_GT(colours.size(), 50);
    const QString path = QDir(QStringLiteral(TESSALY_BINARY_DIR)).filePath(name);
    EXPECT_TRUE(picture.save(path, "PNG")) << path.toStdString();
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
    // A short write, or -1 on an error, also counts as failure.
    return f.write(bytes) == bytes.size();
}

QByteArray TempFolder::Read(const QString& relative) const
{
    QFile f(File(relative));
    // A file that cannot be opened reads the same as an empty one.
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

// qgetenv gives an empty value for both an unset and an empty variable, so m_wasSet tells them
// apart for the destructor.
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

bool LayOutDemoHome(const TempFolder& folder)
{
    const QDir demo(QStringLiteral(TESSALY_SOURCE_DIR "/res/demo-home/"));
    QDirIterator it(demo.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = folder.File(demo.relativeFilePath(file));
        // QFile::copy does not overwrite, so laying out the same folder twice returns false.
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(file, target))
            return false;
    }
    QByteArray list = folder.Read(QStringLiteral("Controllers/Config/MultiDevice.xml.in"));
    list.replace("@SIM_PORT@", "5000").replace("@SDI_PORT@", "5001");
    // The template is removed only once the filled-in list is written. Had it been absent, an
    // empty list would be written and the failed removal would return false.
    return folder.Write(QStringLiteral("Controllers/Config/MultiDevice.xml"), list) &&
           QFile::remove(folder.File(QStringLiteral("Controllers/Config/MultiDevice.xml.in")));
}

}  // namespace testsupport
