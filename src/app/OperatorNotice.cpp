#include "app/OperatorNotice.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>

namespace {

OperatorNoticeHandler& NoticeHandler()
{
    static OperatorNoticeHandler handler;
    return handler;
}

struct tagNoticeTexts {
    const char* simplified;
    const char* traditional;
    const char* english;
};

struct tagFailureTexts {
    DeviceFailure failure;
    const char* family;  // the device's kind in NoticeDevice
    tagNoticeTexts texts;
};

const tagFailureTexts kDeviceFailureTexts[] = {
    {DeviceFailure::ScreensOn, "screens", {"屏组%1开屏失败", "屏組%1開屏失敗", "Screen group %1 did not switch on"}},
    {DeviceFailure::ScreensOff, "screens", {"屏组%1关屏失败", "屏組%1關屏失敗", "Screen group %1 did not switch off"}},
    {DeviceFailure::ScreenInput,
     "screens",
     {"屏组%1切换到INPUT-%2失败", "屏組%1切換到INPUT-%2失敗", "Screen group %1 did not switch to INPUT-%2"}},
    {DeviceFailure::MatrixSwitch,
     "matrix",
     {"矩阵%1未能切换: 输入%2 → 输出%3", "矩陣%1未能切換: 輸入%2 → 輸出%3",
      "Matrix %1 did not take the switch of input %2 to output %3"}},
    {DeviceFailure::MatrixUnreachable,
     "matrix",
     {"矩阵%1无法连接: 输入%2 → 输出%3 未切换", "矩陣%1無法連接: 輸入%2 → 輸出%3 未切換",
      "Matrix %1 could not be reached: input %2 was not switched to output %3"}},
    {DeviceFailure::CameraNoDecoder,
     "decoders",
     {"摄像机 %1 无法上墙: 没有 IP 解码卡", "攝像機 %1 無法上牆: 沒有 IP 解碼卡",
      "Camera %1 cannot go on the wall: there is no IP decoder card"}},
    {DeviceFailure::CameraNotTaken,
     "decoder",
     {"解码卡%1未能显示摄像机 %2", "解碼卡%1未能顯示攝像機 %2", "Decoder card %1 did not take camera %2"}},
    {DeviceFailure::SceneNotCalled,
     "scenes",
     {"屏组%1调用场景%2失败", "屏組%1調用場景%2失敗", "Screen group %1 did not take scene %2"}},
    {DeviceFailure::ProcessorLinkLost,
     "link",
     {"与处理器 %1 的连接已于 %2 中断", "與處理器 %1 的連接已於 %2 中斷", "The link to processor %1 was lost at %2"}},
    // The same device as a scene not called: whichever the group's last call was shows.
    {DeviceFailure::SceneNotStored,
     "scenes",
     {"屏组%1没有保存场景%2", "屏組%1沒有保存場景%2", "Screen group %1 holds no scene %2"}},
};

const tagNoticeTexts kRefusedText = {": 被拒绝", ": 被拒絕", ": refused"};
const tagNoticeTexts kNoAnswerText = {": 没有应答", ": 沒有應答", ": no answer"};

QString InLanguage(const tagNoticeTexts& texts, int language)
{
    return QString::fromUtf8(language == 0 ? texts.simplified : language == 1 ? texts.traditional : texts.english);
}

const tagFailureTexts* TextsOf(DeviceFailure failure)
{
    for (const tagFailureTexts& t : kDeviceFailureTexts) {
        if (t.failure == failure)
            return &t;
    }
    return nullptr;
}

bool NoticeLasts(DeviceFailure failure)
{
    return failure == DeviceFailure::ProcessorLinkLost;
}

}  // namespace

QString DeviceFailureText(const tagOperatorNotice& notice, int language)
{
    const tagFailureTexts* t = TextsOf(notice.failure);
    if (!t)
        return {};
    const QString text = InLanguage(t->texts, language);
    const QStringList& args = notice.args;
    QString filled;
    // One pass, so that a name holding a "%2" stays as it is.
    switch (args.size()) {
    case 0:
        filled = text;
        break;
    case 1:
        filled = text.arg(args[0]);
        break;
    case 2:
        filled = text.arg(args[0], args[1]);
        break;
    default:
        filled = text.arg(args[0], args[1], args[2]);
        break;
    }
    if (notice.cause == FailureCause::Refused)
        filled += InLanguage(kRefusedText, language);
    else if (notice.cause == FailureCause::NoAnswer)
        filled += InLanguage(kNoAnswerText, language);
    return filled;
}

QString NoticeDevice(DeviceFailure failure, const QStringList& args)
{
    const tagFailureTexts* t = TextsOf(failure);
    if (!t)
        return {};
    const QString family = QString::fromLatin1(t->family);
    // The decoder cards as a whole, and the one processor link, have no number.
    if (failure == DeviceFailure::CameraNoDecoder || NoticeLasts(failure) || args.isEmpty())
        return family;
    return family + u'/' + args[0];
}

namespace {

// A worker (a matrix layout's switches) hands its notice to the user-interface thread.
void HandNotice(const tagOperatorNotice& notice, bool bSucceeded)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        QMetaObject::invokeMethod(app, [notice, bSucceeded] { HandNotice(notice, bSucceeded); }, Qt::QueuedConnection);
        return;
    }
    if (NoticeHandler())
        NoticeHandler()(notice, bSucceeded);
}

}  // namespace

void NotifyOperator(const tagOperatorNotice& notice)
{
    HandNotice(notice, false);
}

void NotifyDeviceSucceeded(DeviceFailure failure, const QStringList& args)
{
    HandNotice(tagOperatorNotice{failure, args, FailureCause::Unknown}, true);
}

void NotifySceneCall(int group, int sceneId, bool bCalled)
{
    const QString groupNumber = QString::number(group + 1);
    if (bCalled)
        NotifyDeviceSucceeded(DeviceFailure::SceneNotCalled, {groupNumber});
    else
        NotifyOperator(DeviceFailure::SceneNotCalled, {groupNumber, QString::number(sceneId)});
}

void NotifySceneOutcome(int group, int sceneId, SceneCallOutcome outcome)
{
    const QStringList args{QString::number(group + 1), QString::number(sceneId)};
    switch (outcome) {
    case SceneCallOutcome::Called:
        NotifyDeviceSucceeded(DeviceFailure::SceneNotCalled, args);
        break;
    case SceneCallOutcome::NotStored:
        NotifyOperator(DeviceFailure::SceneNotStored, args);
        break;
    case SceneCallOutcome::NotCalled:
        NotifyOperator(DeviceFailure::SceneNotCalled, args);
        break;
    case SceneCallOutcome::NotFitting:
        break;
    }
}

OperatorNoticeHandler SetOperatorNoticeHandler(OperatorNoticeHandler handler)
{
    OperatorNoticeHandler before = std::move(NoticeHandler());
    NoticeHandler() = std::move(handler);
    return before;
}

// ---- The notices standing ----

quint64 COperatorNotices::Tell(const tagOperatorNotice& notice)
{
    const QString device = NoticeDevice(notice.failure, notice.args);
    Clear(device);
    const quint64 serial = NoticeLasts(notice.failure) ? 0 : ++m_nLastSerial;
    m_entries.push_back({device, notice, serial});
    return serial;
}

bool COperatorNotices::Clear(const QString& device)
{
    return std::erase_if(m_entries, [&](const tagEntry& e) { return e.device == device; }) > 0;
}

bool COperatorNotices::Expire(quint64 serial)
{
    return serial != 0 && std::erase_if(m_entries, [&](const tagEntry& e) { return e.serial == serial; }) > 0;
}

bool COperatorNotices::Has(const QString& device) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const tagEntry& e) { return e.device == device; });
}

QString COperatorNotices::Text(int language) const
{
    QStringList lasting;
    QStringList rest;
    for (auto e = m_entries.rbegin(); e != m_entries.rend(); ++e)
        (NoticeLasts(e->notice.failure) ? lasting : rest) << DeviceFailureText(e->notice, language);
    return (lasting + rest).join(QStringLiteral("  |  "));
}
