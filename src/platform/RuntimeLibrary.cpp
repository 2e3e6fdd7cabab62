#include "platform/RuntimeLibrary.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QLoggingCategory>

#include <mutex>

Q_LOGGING_CATEGORY(lcRuntimeLibrary, "tessaly.platform.library", QtWarningMsg)

namespace platform {

namespace {

std::mutex g_folderLock;
QString g_folder;

}  // namespace

QString LibraryFolder()
{
    {
        std::lock_guard<std::mutex> guard(g_folderLock);
        if (!g_folder.isEmpty())
            return g_folder;
    }
    // The executable itself, wherever it was started from and whether or not an application
    // object exists yet.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

void SetLibraryFolder(const QString& folder)
{
    std::lock_guard<std::mutex> guard(g_folderLock);
    g_folder = folder;
}

CRuntimeLibrary::CRuntimeLibrary() = default;

CRuntimeLibrary::~CRuntimeLibrary()
{
    Unload();
}

bool CRuntimeLibrary::Load(const QString& fileName)
{
    Unload();
    const QString path = QDir(LibraryFolder()).filePath(fileName);
    if (!QFileInfo::exists(path)) {
        qCDebug(lcRuntimeLibrary) << "no library" << path;
        return false;
    }
    auto library = std::make_unique<QLibrary>(path);
    // Texts and objects a library made may outlive its unloading (Qt's shared strings, its
    // logging categories): the code stays mapped, only our hold on it ends.
    library->setLoadHints(QLibrary::PreventUnloadHint);
    if (!library->load()) {
        qCWarning(lcRuntimeLibrary) << "cannot load" << path << library->errorString();
        return false;
    }
    m_library = std::move(library);
    return true;
}

bool CRuntimeLibrary::IsLoaded() const
{
    return m_library != nullptr;
}

void (*CRuntimeLibrary::ResolveAddress(const char* name) const)()
{
    return m_library ? m_library->resolve(name) : nullptr;
}

void CRuntimeLibrary::Unload()
{
    if (m_library)
        m_library->unload();
    m_library.reset();
}

}  // namespace platform
