// Matrix scenes (stored in the matrices themselves), the client's own matrix layouts (copies of
// the route document) and the workers that switch a layout's routes onto the matrices.
#include "matrix/MatrixDriver.h"
#include "matrix/MatrixManager.h"
#include "matrix/MatrixRouteDocument.h"

#include "app/Log.h"
#include "app/RunOnThread.h"
#include "app/StoreSaveNotice.h"
#include "app/XmlStoreFile.h"
#include "platform/Files.h"
#include "platform/Paths.h"

#include <QCoreApplication>

#include <algorithm>
#include <utility>

namespace {

// What the plug-in may write for one scene command.
constexpr int kSceneBytes = 1024;

// Replaces target with a copy of source; false, logged, when either side fails.
bool CopyFileReplacing(const QString& source, const QString& target)
{
    bool ok = false;
    const QByteArray bytes = platform::ReadFileBytes(source, &ok);
    if (ok && platform::WriteFileAtomic(target, bytes))
        return true;
    const QByteArray line = QStringLiteral("Matrix layout: copying %1 to %2 failed: %3")
                                .arg(platform::NativePath(source), platform::NativePath(target),
                                     ok ? platform::LastFileError() : QStringLiteral("it cannot be read"))
                                .toUtf8();
    WriteLog(GetLogDir(), 0, "%s", line.constData());
    return false;
}

void LogLayout(const QString& path, const QString& what)
{
    const QByteArray line = QStringLiteral("Matrix layout %1 %2").arg(platform::NativePath(path), what).toUtf8();
    WriteLog(GetLogDir(), 0, "%s", line.constData());
}

}  // namespace

// ---- Matrix scenes ----

int CMatrixManager::CallScene(int matrixId, int sceneId)
{
    return Scene(matrixId, sceneId, false);
}

int CMatrixManager::SaveScene(int matrixId, int sceneId)
{
    return Scene(matrixId, sceneId, true);
}

// The wall's scenes call and save the matrix scenes of the same number with id -1: every matrix
// in use then takes it, once each, in list order.
int CMatrixManager::Scene(int matrixId, int sceneId, bool save)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const int count = GetMatrixCount();
    if (count == 0)
        return 0;
    if (matrixId != -1)
        return SceneOnMatrix(matrixId, sceneId, save);
    std::vector<int> done;
    int result = 0;
    for (int i = 0; i < count; ++i) {
        tagMatrixInfo m;
        if (!GetMatrixRecordAt(i, &m) || std::find(done.begin(), done.end(), m.nMatrixId) != done.end())
            continue;
        done.push_back(m.nMatrixId);
        result |= SceneOnMatrix(m.nMatrixId, sceneId, save);
    }
    return result;
}

int CMatrixManager::SceneOnMatrix(int matrixId, int sceneId, bool save)
{
    tagMatrixInfo m;
    tagMatrixLinkFlags flags;
    if (!GetMatrixLink(matrixId, &m, &flags) || !m.bEnable)
        return 0;
    IMatrixDriver& driver = Driver();
    if (!flags.bUsePlugin) {
        if (save)
            driver.AsciiSaveScene(m, flags.bLoopThrough, flags.bUsePlugin, sceneId);
        else
            driver.AsciiCallScene(m, flags.bLoopThrough, flags.bUsePlugin, sceneId);
        return 1;
    }
    // The plug-in only makes the command; it is sent from here. A plug-in that gives nothing (or
    // claims more than the buffer) sends nothing: a buffer of zeros is no scene command.
    unsigned char buffer[kSceneBytes] = {};
    int length = kSceneBytes;
    if (!driver.PluginSceneData(save, matrixId, sceneId, buffer, &length) || length <= 0 || length > kSceneBytes)
        return 1;
    if (flags.bLoopThrough)
        driver.Passthrough(buffer, length);
    else
        driver.SendOverLink(m, buffer, length);
    return 1;
}

// ---- Layouts ----

QString CMatrixManager::LayoutPath(int layoutId) const
{
    return ControllerFolder() + QStringLiteral("matrixLayout/Layout_%1.xml").arg(layoutId);
}

int CMatrixManager::SaveLayoutAs(int layoutId, XmlStoreValueFault* fault)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (fault)
        *fault = XmlStoreValueFault::None;
    const QString path = LayoutPath(layoutId);
    // A document of another root is not ours to replace: what it holds would be lost. One that is
    // missing, empty or a declaration alone holds nothing to lose; one that cannot be read or
    // parsed is put aside whole before the layout takes its place.
    TiXmlDocument old;
    CXmlStoreFile oldFile;
    if (oldFile.Load(old, path) && !EditableStoreRoot(old, matrixdoc::kRoot)) {
        LogLayout(path, QStringLiteral("holds a document of another root; it is kept and the layout was not saved"));
        if (fault)
            *fault = XmlStoreValueFault::OtherRoot;
        return 0;
    }
    if ((oldFile.IsDamaged() && !PutUnreadableStoreFileAside(path)) || !CopyFileReplacing(strRoutePath, path)) {
        // The layout keeps what it held, and the program its routing: the Save is not done.
        NotifyStoreEditPutBack(path);
        return 0;
    }
    NotifyStoreLoadedOrSaved(path);
    return 1;
}

int CMatrixManager::LoadLayout(int layoutId)
{
    return ApplyLayout(layoutId, false);
}

int CMatrixManager::LoadLayoutRoutes(int layoutId)
{
    return ApplyLayout(layoutId, true);
}

int CMatrixManager::ApplyLayout(int layoutId, bool keepUnwired)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const QString path = LayoutPath(layoutId);
    TiXmlDocument layout;
    CXmlStoreFile layoutFile;
    // A document without the layout's root (a declaration alone, someone else's file) is no
    // layout: copied over the route document it would take the matrices' names and routing away.
    if (!layoutFile.Load(layout, path) || !layout.FirstChildElement(matrixdoc::kRoot))
        return 0;
    ResetMatrixNames();
    mapLogToPhy.clear();
    mapRoutes.clear();
    mapWiring.clear();
    if (const TiXmlElement* root = layout.FirstChildElement(matrixdoc::kRoot)) {
        ReadNames(root);
        ReadChannelMap(root);
        ReadWiringAndRoutes(root, keepUnwired);
    }
    if (!CopyFileReplacing(path, strRoutePath))
        return 1;
    // The document is read again either way: an edit made from the document loaded before (the
    // re-apply worker records every route it switches) would save the old routing over the layout.
    if (keepUnwired)
        m_routeFile.Load(docRoutes, strRoutePath);
    else
        ReadRouteDocument();
    return 1;
}

std::map<int, std::map<int, int>> CMatrixManager::GetRoutes() const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return mapRoutes;
}

// ---- The layout workers ----

int CMatrixManager::StartLayoutThread()
{
    StartWorker(false, 0, 0, {});
    return 1;
}

int CMatrixManager::StartMatrixReapplyThread(int matrixId, int value, std::function<void()> ended)
{
    StartWorker(true, matrixId, value, std::move(ended));
    return 0;
}

void CMatrixManager::StartWorker(bool reapply, int matrixId, int value, std::function<void()> ended)
{
    std::lock_guard<std::mutex> guard(m_workerLock);
    if (m_bLayoutRunning)
        return;
    // A worker that has ended is joined before the next one takes its place.
    if (m_layoutThread.joinable())
        m_layoutThread.join();
    m_bStopLayout = false;
    if (reapply) {
        m_nReapplyMatrixId = matrixId;
        m_nReapplyValue = value;
    }
    m_bLayoutRunning = true;
    // Read here, on the starting thread: the list is rewritten when the operator connects or saves
    // the communication settings, which may happen while the worker switches.
    m_layoutThread = std::thread([this, reapply, controller = CurrentControllerAddress(), ended = std::move(ended)]() mutable {
        if (reapply)
            ReapplyWorker(controller);
        else
            LayoutWorker(controller);
        m_bLayoutRunning = false;
        // What the routes change belongs to the user-interface thread. A worker stopped is the
        // program ending (or a test): nothing is handed over then.
        if (ended && !m_bStopLayout) {
            if (QCoreApplication* app = QCoreApplication::instance())
                PostToThreadOf(app, std::move(ended));
        }
    });
}

void CMatrixManager::StopLayoutThread()
{
    std::lock_guard<std::mutex> guard(m_workerLock);
    m_bStopLayout = true;
    if (m_layoutThread.joinable())
        m_layoutThread.join();
}

// One switch after the other, no pause: the matrices take them at their own pace.
void CMatrixManager::LayoutWorker(const ControllerAddress& controller)
{
    for (const auto& [matrixId, routes] : GetRoutes()) {
        for (const auto& [output, input] : routes) {
            if (m_bStopLayout)
                return;
            Switch(matrixId, input, output, false, controller);
        }
    }
}

void CMatrixManager::ReapplyWorker(const ControllerAddress& controller)
{
    const int matrixId = m_nReapplyMatrixId;
    std::map<int, int> routes;
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        const auto found = mapRoutes.find(matrixId);
        if (found != mapRoutes.end())
            routes = found->second;
    }
    for (const auto& [output, input] : routes) {
        if (m_bStopLayout)
            break;
        Switch(matrixId, input, output, true, controller);
    }
    m_nReapplyMatrixId = 0;
    m_nReapplyValue = 0;
}
