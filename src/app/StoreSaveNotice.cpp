#include "app/StoreSaveNotice.h"

#include "app/OperatorNotice.h"
#include "platform/Paths.h"

#include <map>
#include <mutex>
#include <set>

namespace {

struct tagToldStores {
    std::mutex lock;
    // By path, as NativePath gives it: each fate told of an edit of that file. An edit of another
    // fate is told beside it, so each edit's notice says what became of it.
    std::map<QString, std::set<DeviceFailure>> paths;
};

tagToldStores& ToldStores()
{
    static tagToldStores told;
    return told;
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

}  // namespace

void NotifyStoreNotSaved(const QString& path, bool loaded)
{
    TellNotSaved(path, loaded ? DeviceFailure::StoreNotWritten : DeviceFailure::StoreNotSaved);
}

void NotifyStoreEditPutBack(const QString& path)
{
    TellNotSaved(path, DeviceFailure::StoreNotWrittenPutBack);
}

QString StoreEditPutBackText(const QString& path, int language)
{
    tagOperatorNotice notice;
    notice.failure = DeviceFailure::StoreNotWrittenPutBack;
    notice.args = QStringList{platform::NativePath(path)};
    return DeviceFailureText(notice, language);
}

void NotifyStoreDamaged(const QString& path)
{
    TellNotSaved(path, DeviceFailure::StoreDamaged);
}

QString StoreDamagedText(const QString& path, int language)
{
    tagOperatorNotice notice;
    notice.failure = DeviceFailure::StoreDamaged;
    notice.args = QStringList{platform::NativePath(path)};
    return DeviceFailureText(notice, language);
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
        if (told.paths.empty() || path.isEmpty())
            return;
    }
    const QString native = platform::NativePath(path);
    std::set<DeviceFailure> fates;
    {
        const std::lock_guard<std::mutex> guard(told.lock);
        const auto it = told.paths.find(native);
        if (it == told.paths.end())
            return;
        fates = std::move(it->second);
        told.paths.erase(it);
    }
    for (const DeviceFailure fate : fates)
        NotifyDeviceSucceeded(fate, {native});
}

void ForgetToldStores()
{
    tagToldStores& told = ToldStores();
    const std::lock_guard<std::mutex> guard(told.lock);
    told.paths.clear();
}
