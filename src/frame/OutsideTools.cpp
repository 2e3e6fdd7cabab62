/*
 * Starts outside programs and hands documents to the desktop. Both program paths, editor and tool,
 * end in Start, which turns a launch into 1 or a logged 0. The document path lists a folder, keeps
 * the files whose suffix is in the table above and sends them one by one through a single opener
 * that is shared by the whole process and can be replaced.
 */
#include "frame/OutsideTools.h"

#include "app/Log.h"
#include "platform/Paths.h"
#include "platform/Processes.h"
#include "platform/Programs.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

// Documents, pages, text and pictures: what a manual folder holds.
const char* const kDocumentSuffixes[] = {"pdf", "html", "htm", "txt",  "doc", "docx", "xls", "xlsx",
                                         "ppt", "pptx", "png",  "jpg", "jpeg", "bmp", "gif"};

COutsideTools::DocumentOpener& Opener()
{
    // Built on the first call and the same object for every caller. Empty means that OpenDocuments
    // uses QDesktopServices.
    static COutsideTools::DocumentOpener opener;
    return opener;
}

int Start(const QString& program)
{
    if (platform::StartProgram(program, {}))
        return 1;
    WriteLog(GetLogDir(), 0, "外部程序启动失败: %s", program.toUtf8().constData());
    return 0;
}

}  // namespace

int COutsideTools::StartEditor(const QString& programFolder, const QString& relative, const QString& processName)
{
    if (platform::FindProcessByName(processName))
        return 0;
    return Start(platform::NativePath(programFolder + relative));
}

QString COutsideTools::ToolProgram(const QString& path)
{
    if (QDir::isAbsolutePath(path))
        return QDir::cleanPath(path);
    return platform::ResolvePath(path);
}

int COutsideTools::StartTool(const std::vector<tagExtPlatform>& tools, int n)
{
    for (const tagExtPlatform& tool : tools) {
        // The first match ends the search even when its start fails, so a later entry with the
        // same number is not tried.
        if (tool.nSection == n)
            return Start(ToolProgram(tool.strPath));
    }
    return 0;
}

bool COutsideTools::IsDocument(const QString& fileName)
{
    // suffix() is what follows the last dot: "manual.PDF" matches pdf, while "manual.pdf.exe"
    // yields exe and is refused.
    const QString suffix = QFileInfo(fileName).suffix();
    for (const char* known : kDocumentSuffixes) {
        if (suffix.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QStringList COutsideTools::DocumentsToOpen(const QString& docFolder)
{
    QStringList paths;
    const QDir folder(platform::NativePath(docFolder));
    for (const QFileInfo& entry : folder.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        if (entry.fileName().size() > 3 && IsDocument(entry.fileName()))
            paths << entry.absoluteFilePath();
    }
    return paths;
}

int COutsideTools::OpenDocuments(const QString& docFolder)
{
    const QStringList paths = DocumentsToOpen(docFolder);
    for (const QString& path : paths) {
        const bool opened =
            Opener() ? Opener()(path) : QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        if (!opened)
            WriteLog(GetLogDir(), 0, "文档打开失败: %s", path.toUtf8().constData());
    }
    // Failed files count too: three paths with one failure return 3.
    return static_cast<int>(paths.size());
}

COutsideTools::DocumentOpener COutsideTools::SetDocumentOpener(DocumentOpener opener)
{
    DocumentOpener previous = std::move(Opener());
    Opener() = std::move(opener);
    return previous;
}
