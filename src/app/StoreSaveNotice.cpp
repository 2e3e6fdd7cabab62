#include "app/StoreSaveNotice.h"

#include "app/OperatorNotice.h"
#include "platform/Paths.h"

#include <QSet>

#include <mutex>

namespace {

struct tagToldStores {
    std::mutex lock;
    QSet<QString> paths;  // as NativePath gives them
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
        if (told.paths.contains(native))
            return;
        told.paths.insert(native);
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

void NotifyStoreLoadedOrSaved(const QString& path)
{
    tagToldStores& told = ToldStores();
    {
        const std::lock_guard<std::mutex> guard(told.lock);
        // Every load and save passes here: nothing told, nothing to look up.
        if (told.paths.isEmpty() || path.isEmpty())
            return;
    }
    const QString native = platform::NativePath(path);
    {
        const std::lock_guard<std::mutex> guard(told.lock);
        if (!told.paths.remove(native))
            return;
    }
    NotifyDeviceSucceeded(DeviceFailure::StoreNotSaved, {native});
}

void ForgetToldStores()
{
    tagToldStores& told = ToldStores();
    const std::lock_guard<std::mutex> guard(told.lock);
    told.paths.clear();
}
