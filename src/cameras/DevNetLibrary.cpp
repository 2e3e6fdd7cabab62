/*
 * Shares one loaded library through a mutex-guarded shared pointer. Load prepares a new object and
 * publishes it, Current hands out further holds, and Unload gives up the program's own; the
 * destructor calls pUninit when the last hold goes.
 */
#include "cameras/DevNetLibrary.h"

#include <QLoggingCategory>

#include <mutex>

Q_LOGGING_CATEGORY(lcDevNet, "tessaly.cameras.devnet", QtWarningMsg)

namespace {

std::mutex g_lock;
std::shared_ptr<const CDevNetLibrary> g_current;

}  // namespace

void CDevNetLibrary::Load()
{
    // The constructor is private, so make_shared could not reach it.
    std::shared_ptr<CDevNetLibrary> library(new CDevNetLibrary);
    if (library->m_library.Load(QString::fromLatin1(devnet::kLibraryFile))) {
        library->pInit = library->m_library.Resolve<PFN_dev_net_init>("dev_net_init");
        library->pUninit = library->m_library.Resolve<PFN_dev_net_uninit>("dev_net_uninit");
        library->pLogin = library->m_library.Resolve<PFN_dev_net_login>("dev_net_login");
        library->pLogout = library->m_library.Resolve<PFN_dev_net_logout>("dev_net_logout");
        library->pPtz = library->m_library.Resolve<PFN_dev_net_ptz>("dev_net_ptz");
        if (library->pInit && library->pInit() == -1)
            qCDebug(lcDevNet) << "dev_net_init failed";
    }
    std::lock_guard<std::mutex> guard(g_lock);
    // Published even after a failed load, with null entries, so a holder must test the entry it
    // calls.
    g_current = std::move(library);
}

void CDevNetLibrary::Unload()
{
    // Must stay declared above the guard: locals are destroyed in reverse order, so a pUninit
    // triggered here runs with g_lock released.
    std::shared_ptr<const CDevNetLibrary> last;
    std::lock_guard<std::mutex> guard(g_lock);
    last = std::move(g_current);
    // The library is uninitialised where the last holder lets it go, after the guard.
}

std::shared_ptr<const CDevNetLibrary> CDevNetLibrary::Current()
{
    std::lock_guard<std::mutex> guard(g_lock);
    return g_current;
}

CDevNetLibrary::~CDevNetLibrary()
{
    if (pUninit)
        pUninit();
}
