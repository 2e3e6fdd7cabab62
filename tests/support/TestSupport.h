#pragma once
// Small helpers shared by the tests.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class QWidget;

namespace testsupport {

// The repository's tests/ folder and a fixture file below it ("app/fixtures/x.ini").
QString TestsDir();
QString Fixture(const QString& relative);

// Every daily-log file of the folder, in name order, as text (the log is written in the ANSI
// code page).
QString DailyLogs(const QString& logDir);

// Grabs the window as it shows now, checks that the picture is no blank, and saves it as
// <build>/name (PNG) for a look by eye.
void WriteWindowPicture(QWidget& window, const QString& name);

// A scratch folder removed at the end of the test; Path() ends with "/".
class TempFolder {
public:
    TempFolder();
    QString Path() const;
    QString File(const QString& relative) const;
    // Writes bytes to a file below the folder, creating folders on the way.
    bool Write(const QString& relative, const QByteArray& bytes) const;
    QByteArray Read(const QString& relative) const;

private:
    QTemporaryDir m_dir;
};

// Lays the folder out as scripts/demo does: the demo's program files, the controller list filled
// in with the simulator's ports 5000 and 5001. False when a file could not be copied or written.
bool LayOutDemoHome(const TempFolder& folder);

// Makes a folder the program folder (platform::AppDir) until the end of the scope.
// Makes dir the program folder (platform::AppDir() and theApp.g_strAppDir) for the scope.
class ScopedAppDir {
public:
    explicit ScopedAppDir(const QString& dir);
    ~ScopedAppDir();
    ScopedAppDir(const ScopedAppDir&) = delete;
    ScopedAppDir& operator=(const ScopedAppDir&) = delete;

private:
    QString m_saved;
};

// Points XDG_CONFIG_HOME (the user's configuration folder, home of the registry file) at dir
// until the end of the scope.
class ScopedConfigHome {
public:
    explicit ScopedConfigHome(const QString& dir);
    ~ScopedConfigHome();
    ScopedConfigHome(const ScopedConfigHome&) = delete;
    ScopedConfigHome& operator=(const ScopedConfigHome&) = delete;

private:
    QByteArray m_saved;
    bool m_wasSet = false;
};

}  // namespace testsupport
