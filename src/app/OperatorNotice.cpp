#include "app/OperatorNotice.h"

#include <QCoreApplication>
#include <QThread>

namespace {

OperatorNoticeHandler& NoticeHandler()
{
    static OperatorNoticeHandler handler;
    return handler;
}

struct tagFailureTexts {
    DeviceFailure failure;
    const char* simplified;
    const char* traditional;
    const char* english;
};

const tagFailureTexts kDeviceFailureTexts[] = {
    {DeviceFailure::ScreensOn, "屏组%1开屏失败", "屏組%1開屏失敗", "Screen group %1 did not switch on"},
    {DeviceFailure::ScreensOff, "屏组%1关屏失败", "屏組%1關屏失敗", "Screen group %1 did not switch off"},
    {DeviceFailure::ScreenInput, "屏组%1切换到INPUT-%2失败", "屏組%1切換到INPUT-%2失敗",
     "Screen group %1 did not switch to INPUT-%2"},
    {DeviceFailure::MatrixSwitch, "矩阵%1拒绝切换: 输入%2 → 输出%3", "矩陣%1拒絕切換: 輸入%2 → 輸出%3",
     "Matrix %1 refused to switch input %2 to output %3"},
    {DeviceFailure::CameraNoDecoder, "摄像机 %1 无法上墙: 没有 IP 解码卡", "攝像機 %1 無法上牆: 沒有 IP 解碼卡",
     "Camera %1 cannot go on the wall: there is no IP decoder card"},
    {DeviceFailure::CameraNotTaken, "解码卡%1未能显示摄像机 %2", "解碼卡%1未能顯示攝像機 %2",
     "Decoder card %1 did not take camera %2"},
};

}  // namespace

QString DeviceFailureText(DeviceFailure failure, int language, const QStringList& args)
{
    for (const tagFailureTexts& t : kDeviceFailureTexts) {
        if (t.failure != failure)
            continue;
        QString text = QString::fromUtf8(language == 0 ? t.simplified : language == 1 ? t.traditional : t.english);
        // One pass, so that a name holding a "%2" stays as it is.
        switch (args.size()) {
        case 0:
            return text;
        case 1:
            return text.arg(args[0]);
        case 2:
            return text.arg(args[0], args[1]);
        default:
            return text.arg(args[0], args[1], args[2]);
        }
    }
    return {};
}

void NotifyOperator(const QString& text)
{
    // A worker (a matrix layout's switches) hands its notice to the user-interface thread.
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        QMetaObject::invokeMethod(app, [text] { NotifyOperator(text); }, Qt::QueuedConnection);
        return;
    }
    if (NoticeHandler())
        NoticeHandler()(text);
}

OperatorNoticeHandler SetOperatorNoticeHandler(OperatorNoticeHandler handler)
{
    OperatorNoticeHandler before = std::move(NoticeHandler());
    NoticeHandler() = std::move(handler);
    return before;
}
