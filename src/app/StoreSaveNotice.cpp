#include "app/StoreSaveNotice.h"

#include "app/OperatorNotice.h"
#include "platform/Paths.h"

#include <map>
#include <mutex>
#include <set>
#include <utility>

namespace {

struct tagToldStores {
    std::mutex lock;
    // By path, as NativePath gives it: each fate told of an edit of that file. An edit of another
    // fate is told beside it, so each edit's notice says what became of it.
    std::map<QString, std::set<DeviceFailure>> paths;
    // The files whose edits the program holds for the next good save, by NativePath, each with
    // its store's way to write them again (none when its store gave none).
    std::map<QString, tagStoreWriteAgain> held;
};

tagToldStores& ToldStores()
{
    // Never freed: a store made before it and ended after it (a static's destructor) still lets
    // its held edits go here.
    static tagToldStores* told = new tagToldStores;
    return *told;
}

}  // namespace

namespace {

void TellNotSaved(const QString& path, DeviceFailure failure)
{
    if (path.isEmpty())
        return;
    const QString native = platform::NativePath(path);
    {
        tagToldStores& told = ToldStores();
        const std::lock_guard<std::mutex> guard(told.lock);
        if (!told.paths[native].insert(failure).second)
            return;
    }
    // The daily log has the cause already, from the store that refused.
    NotifyOperator(failure, {native});
}

// A store's notice as the status bar words it, for a prompt that tells the same.
QString StoreNoticeText(DeviceFailure failure, const QString& path, int language)
{
    tagOperatorNotice notice;
    notice.failure = failure;
    notice.args = QStringList{platform::NativePath(path)};
    return DeviceFailureText(notice, language);
}

}  // namespace

void NotifyStoreNotSaved(const QString& path, bool loaded, tagStoreWriteAgain again)
{
    if (loaded && !path.isEmpty()) {
        tagToldStores& told = ToldStores();
        const std::lock_guard<std::mutex> guard(told.lock);
        told.held[platform::NativePath(path)] = std::move(again);
    }
    TellNotSaved(path, loaded ? DeviceFailure::StoreNotWritten : DeviceFailure::StoreNotSaved);
}

QStringList WriteHeldStoreEditsAgain()
{
    tagToldStores& told = ToldStores();
    std::map<QString, tagStoreWriteAgain> held;
    {
        const std::lock_guard<std::mutex> guard(told.lock);
        held = told.held;
    }
    // Each write tells its own outcome: a good one lets its file go, a failed one holds it again.
    for (const auto& [path, again] : held) {
        if (again.write)
            again.write();
    }
    const std::lock_guard<std::mutex> guard(told.lock);
    QStringList unwritten;
    for (const auto& entry : told.held)
        unwritten << entry.first;
    return unwritten;
}

void ForgetHeldStoreEdits(const void* holder)
{
    if (!holder)
        return;
    tagToldStores& told = ToldStores();
    const std::lock_guard<std::mutex> guard(told.lock);
    std::erase_if(told.held, [holder](const auto& entry) { return entry.second.holder == holder; });
}

void NotifyStoreEditPutBack(const QString& path)
{
    TellNotSaved(path, DeviceFailure::StoreNotWrittenPutBack);
}

QString StoreEditPutBackText(const QString& path, int language)
{
    return StoreNoticeText(DeviceFailure::StoreNotWrittenPutBack, path, language);
}

void NotifyStoreDamaged(const QString& path)
{
    TellNotSaved(path, DeviceFailure::StoreDamaged);
}

QString StoreDamagedText(const QString& path, int language)
{
    return StoreNoticeText(DeviceFailure::StoreDamaged, path, language);
}

void NotifyStoreMovedAside(const QString& path, const QString& aside)
{
    NotifyOperator(DeviceFailure::StoreMovedAside, {platform::NativePath(path), platform::NativePath(aside)});
}

void NotifyStoreLoadedOrSaved(const QString& path)
{
    tagToldStores& told = ToldStores();
    {
        const std::lock_guard<std::mutex> guard(told.lock);
        // Every load and save passes here: nothing told, nothing to look up.
        if ((told.paths.empty() && told.held.empty()) || path.isEmpty())
            return;
    }
    const QString native = platform::NativePath(path);
    std::set<DeviceFailure> fates;
    {
        const std::lock_guard<std::mutex> guard(told.lock);
        told.held.erase(native);
        const auto it = told.paths.find(native);
        if (it == told.paths.end())
            return;
        fates = std::move(it->second);
        told.paths.erase(it);
    }
    for (const DeviceFailure fate : fates)
        NotifyDeviceSucceeded(fate, {native});
}

void ForgetHeldStoreEdits(const QStringList& paths)
{
    tagToldStores& told = ToldStores();
    const std::lock_guard<std::mutex> guard(told.lock);
    for (const QString& path : paths)
        told.held.erase(path);
}

void ForgetToldStores()
{
    tagToldStores& told = ToldStores();
    const std::lock_guard<std::mutex> guard(told.lock);
    told.paths.clear();
    told.held.clear();
}
