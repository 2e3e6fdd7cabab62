#include "app/Prompt.h"

#include "app/Log.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

#include <mutex>

namespace {

std::mutex g_lock;
PromptHandler g_handler;

bool ShowMessageBox(const QString& text, PromptKind kind)
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app) {
        WriteLog(GetLogDir(), 0, "%s", text.toUtf8().constData());
        return false;
    }
    const auto show = [&text, kind] {
        const QString title = QCoreApplication::applicationName();
        if (kind == PromptKind::Confirm)
            return QMessageBox::question(nullptr, title, text, QMessageBox::Ok | QMessageBox::Cancel,
                                         QMessageBox::Ok) == QMessageBox::Ok;
        QMessageBox::information(nullptr, title, text, QMessageBox::Ok);
        return true;
    };
    if (QThread::currentThread() == app->thread())
        return show();
    bool answer = false;
    QMetaObject::invokeMethod(app, [&] { answer = show(); }, Qt::BlockingQueuedConnection);
    return answer;
}

}  // namespace

bool ShowPrompt(const QString& text, PromptKind kind)
{
    PromptHandler handler;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        handler = g_handler;
    }
    return handler ? handler(text, kind) : ShowMessageBox(text, kind);
}

PromptHandler SetPromptHandler(PromptHandler handler)
{
    std::lock_guard<std::mutex> guard(g_lock);
    PromptHandler previous = std::move(g_handler);
    g_handler = std::move(handler);
    return previous;
}
