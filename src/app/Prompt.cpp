/*
 * Sends each prompt to the installed handler, or to the tip box when none is installed. The
 * handler is shared by all threads, so g_lock guards each access to it.
 */
#include "app/Prompt.h"

#include "app/DialogResult.h"
#include "app/InfoTip.h"
#include "app/Log.h"
#include "app/RunOnThread.h"

#include <QApplication>

#include <mutex>

namespace {

std::mutex g_lock;
PromptHandler g_handler;

bool ShowInfoTip(const QString& text)
{
    // The cast also gives null for a plain QCoreApplication, which cannot show widgets.
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app) {
        WriteLog(GetLogDir(), 0, "%s", text.toUtf8().constData());
        return false;
    }
    const auto show = [&text] {
        CInfoTip tip;
        tip.SetText(text);
        return tip.DoModal() == IDOK;
    };
    bool answer = false;
    RunOnThreadOf(app, {}, [&] { answer = show(); });
    return answer;
}

}  // namespace

bool ShowPrompt(const QString& text, PromptKind kind)
{
    PromptHandler handler;
    {
        // The handler is copied under the lock and called after its release: g_lock is not
        // recursive, so a handler that itself calls SetPromptHandler would otherwise block
        // forever.
        std::lock_guard<std::mutex> guard(g_lock);
        handler = g_handler;
    }
    return handler ? handler(text, kind) : ShowInfoTip(text);
}

PromptHandler SetPromptHandler(PromptHandler handler)
{
    std::lock_guard<std::mutex> guard(g_lock);
    PromptHandler previous = std::move(g_handler);
    g_handler = std::move(handler);
    return previous;
}

PromptHandler ReplacedPromptHandler()
{
    std::lock_guard<std::mutex> guard(g_lock);
    return g_handler;
}
