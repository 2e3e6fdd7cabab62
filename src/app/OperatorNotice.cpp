/*
 * Turns failures of devices, scene calls, window commands, drops and stored files into operator
 * notices and keeps the list of those that stand. The Notify functions build a notice and pass it,
 * with a flag for failure or success, to one installed handler on the application's thread. A
 * table gives each failure its texts and a family, from which NoticeDevice makes the key that lets
 * a newer notice or a success replace an older one. COperatorNotices holds at most one entry per
 * key, some until cleared and the others until they expire. Group and wall indexes come in from 0
 * and are shown from 1.
 */
#include "app/OperatorNotice.h"

#include "app/Log.h"
#include "app/RunOnThread.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <mutex>

namespace {

// Made on the first call, so a handler can be installed at any point of start-up. No lock guards
// it: HandNotice reads it on the application's thread, so it has to be replaced there too.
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

// One row per failure. Failures of one family with the same first argument share a device key and
// so replace each other: ScreensOn and ScreensOff for group 2 both give "screens/2".
struct tagFailureTexts {
    DeviceFailure failure;
    const char* family;  // the device's kind in NoticeDevice
    tagNoticeTexts texts;
};

// The place markers are filled from the notice's arguments by position, and the first argument is
// also the number in the device key. That is why WindowListUnread has the group as %1 although its
// text names the wall, %2, first. Rows are found by their failure, so their order is free.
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
     {"与处理器 %1 的连接已于 %2 中断, 处理器恢复应答后自动重新连接", "與處理器 %1 的連接已於 %2 中斷, 處理器恢復應答後自動重新連接",
      "The link to processor %1 was lost at %2; the program connects again when the processor answers"}},
    {DeviceFailure::ProcessorLinkLostAtConnect,
     "link",
     {"与处理器 %1 的连接已于 %2 中断, 按“连接”重新连接", "與處理器 %1 的連接已於 %2 中斷, 按「連接」重新連接",
      "The link to processor %1 was lost at %2; press Connect to connect again"}},
    {DeviceFailure::SdiSwitch,
     "sdi",
     {"SDI矩阵未能切换: 输入%1 → 输出%2", "SDI矩陣未能切換: 輸入%1 → 輸出%2",
      "The SDI matrix did not switch input %1 to output %2"}},
    {DeviceFailure::SdiBlockSwitch,
     "sdi",
     {"SDI矩阵未能切换%3块: 输入%1 → 输出%2", "SDI矩陣未能切換%3塊: 輸入%1 → 輸出%2",
      "The SDI matrix did not switch the %3 block of input %1 to output %2"}},
    {DeviceFailure::SdiOneToAll,
     "sdi",
     {"SDI矩阵未能将输入%1切换到全部输出", "SDI矩陣未能將輸入%1切換到全部輸出",
      "The SDI matrix did not switch input %1 to every output"}},
    {DeviceFailure::SdiOneToOne,
     "sdi",
     {"SDI矩阵未能一对一切换", "SDI矩陣未能一對一切換", "The SDI matrix did not switch one to one"}},
    {DeviceFailure::SdiDisconnect,
     "sdi",
     {"SDI矩阵未能断开输出%1", "SDI矩陣未能斷開輸出%1", "The SDI matrix did not disconnect output %1"}},
    {DeviceFailure::SdiBlockDisconnect,
     "sdi",
     {"SDI矩阵未能断开%2块: 输出%1", "SDI矩陣未能斷開%2塊: 輸出%1",
      "The SDI matrix did not disconnect the %2 block of output %1"}},
    {DeviceFailure::SdiSceneNotCalled,
     "sdi",
     {"SDI矩阵调用场景%1失败", "SDI矩陣調用場景%1失敗", "The SDI matrix did not take scene %1"}},
    {DeviceFailure::BackgroundNotSet,
     "background",
     {"拼接墙%1未能设置底图", "拼接牆%1未能設置底圖", "Wall %1 did not take its background picture"}},
    // The text of a window command comes from kWindowCommandTexts, by the command.
    {DeviceFailure::WindowCommand, "windows", {"", "", ""}},
    // The same device as a scene not called: whichever the group's last call was shows.
    {DeviceFailure::SceneNotStored,
     "scenes",
     {"屏组%1没有保存场景%2", "屏組%1沒有保存場景%2", "Screen group %1 holds no scene %2"}},
    // Beside the group's scene calls: a call that failed later does not hide that the wall is unread.
    {DeviceFailure::SceneWallNotRead,
     "scenewall",
     {"屏组%1已调用场景%2, 但未能读取其窗口", "屏組%1已調用場景%2, 但未能讀取其窗口",
      "Screen group %1 took scene %2, but its windows could not be read"}},
    {DeviceFailure::SceneWallNotReadEnded,
     "scenewall",
     {"屏组%1已调用场景%2, 但未能读取其窗口; 在屏组%1上按“刷新”重新读取",
      "屏組%1已調用場景%2, 但未能讀取其窗口; 在屏組%1上按「刷新」重新讀取",
      "Screen group %1 took scene %2, but its windows could not be read; Refresh on screen group %1 reads them"}},
    {DeviceFailure::GroupWallNotRead,
     "scenewall",
     {"未能从处理器读取屏组%1的窗口, 墙上所示可能不是处理器现有的窗口", "未能從處理器讀取屏組%1的窗口, 牆上所示可能不是處理器現有的窗口",
      "The windows of screen group %1 could not be read from the processor: the wall may not show what the "
      "processor holds"}},
    {DeviceFailure::GroupWallNotReadEnded,
     "scenewall",
     {"未能从处理器读取屏组%1的窗口, 墙上所示可能不是处理器现有的窗口; 在屏组%1上按“刷新”重新读取",
      "未能從處理器讀取屏組%1的窗口, 牆上所示可能不是處理器現有的窗口; 在屏組%1上按「刷新」重新讀取",
      "The windows of screen group %1 could not be read from the processor: the wall may not show what the "
      "processor holds; Refresh on screen group %1 reads them"}},
    {DeviceFailure::SceneWallNotReadAtConnect,
     "scenewall",
     {"屏组%1已调用场景%2, 但未能读取其窗口; 与处理器的连接已断开, 按“连接”后重新读取",
      "屏組%1已調用場景%2, 但未能讀取其窗口; 與處理器的連接已斷開, 按「連接」後重新讀取",
      "Screen group %1 took scene %2, but its windows could not be read; the link to the processor is down: "
      "press Connect to read them"}},
    {DeviceFailure::SceneWallNotReadAtReturn,
     "scenewall",
     {"屏组%1已调用场景%2, 但未能读取其窗口; 与处理器的连接已断开, 连接恢复后重新读取",
      "屏組%1已調用場景%2, 但未能讀取其窗口; 與處理器的連接已斷開, 連接恢復後重新讀取",
      "Screen group %1 took scene %2, but its windows could not be read; the link to the processor is down: they "
      "are read when it comes back"}},
    {DeviceFailure::GroupWallNotReadAtConnect,
     "scenewall",
     {"未能从处理器读取屏组%1的窗口, 墙上所示可能不是处理器现有的窗口; 与处理器的连接已断开, 按“连接”后重新读取",
      "未能從處理器讀取屏組%1的窗口, 牆上所示可能不是處理器現有的窗口; 與處理器的連接已斷開, 按「連接」後重新讀取",
      "The windows of screen group %1 could not be read from the processor: the wall may not show what the "
      "processor holds; the link to the processor is down: press Connect to read them"}},
    {DeviceFailure::GroupWallNotReadAtReturn,
     "scenewall",
     {"未能从处理器读取屏组%1的窗口, 墙上所示可能不是处理器现有的窗口; 与处理器的连接已断开, 连接恢复后重新读取",
      "未能從處理器讀取屏組%1的窗口, 牆上所示可能不是處理器現有的窗口; 與處理器的連接已斷開, 連接恢復後重新讀取",
      "The windows of screen group %1 could not be read from the processor: the wall may not show what the "
      "processor holds; the link to the processor is down: they are read when it comes back"}},
    {DeviceFailure::DesignTakeStands,
     "scenewall",
     {"应用设计后处理器已改变屏组%1的窗口, 墙上仍显示设计; 按“开窗模式”显示处理器的窗口",
      "應用設計後處理器已改變屏組%1的窗口, 牆上仍顯示設計; 按「開窗模式」顯示處理器的窗口",
      "The processor changed the windows of screen group %1 after the design was applied: the wall still shows the "
      "design; Window Mode shows the processor's windows"}},
    {DeviceFailure::RefreshLinkDown,
     "refresh",
     {"与处理器的连接已断开, 屏组%1未刷新", "與處理器的連接已斷開, 屏組%1未刷新",
      "The link to the processor is down: screen group %1 was not refreshed"}},
    // The list's own device, by the group whose read failed: that group's next read clears it, and
    // so does its next window command taken; a failed command stands beside it.
    {DeviceFailure::WindowListUnread,
     "windowlist",
     {"拼接墙%2未能打开新窗口: 屏组%1的窗口列表未能读出, 无法分配窗口号",
      "拼接牆%2未能打開新窗口: 屏組%1的窗口列表未能讀出, 無法分配窗口號",
      "Wall %2 did not open a new window: the window list of screen group %1 could not be read, so no window number "
      "could be given"}},
    {DeviceFailure::ProcessorNotRead,
     "link",
     {"未能打开新窗口: 尚未读取处理器, 请先连接", "未能打開新窗口: 尚未讀取處理器, 請先連接",
      "No new window was opened: the processor has not been read yet. Connect first"}},
    {DeviceFailure::RefreshNotConnected,
     "refresh",
     {"与处理器的连接已断开, 屏组%1未刷新, 请先连接", "與處理器的連接已斷開, 屏組%1未刷新, 請先連接",
      "The link to the processor is down: screen group %1 was not refreshed. Connect first"}},
    {DeviceFailure::SceneNotConnected,
     "scenes",
     {"屏组%1未调用场景%2: 处理器未连接, 请先连接", "屏組%1未調用場景%2: 處理器未連接, 請先連接",
      "Screen group %1 did not call scene %2: the processor is not connected. Connect first"}},
    // The reason is the text itself (kDropTexts).
    {DeviceFailure::DropOpenedNothing, "drop", {"", "", ""}},
    // One device per file and fate, so that each edit is told what became of it: a load or save
    // of another file clears nothing, and one of the file clears each.
    {DeviceFailure::StoreNotSaved,
     "store",
     {"文件 %1 未能保存: 重新加载之前, 对它的修改都不会保存", "檔案 %1 未能儲存: 重新載入之前, 對它的修改都不會儲存",
      "File %1 was not saved: changes to it are not saved until it loads again"}},
    {DeviceFailure::StoreNotWritten,
     "storekept",
     {"文件 %1 未能写入: 修改保留在程序中, 随下次成功的保存写入; 重新加载会丢弃这些修改",
      "檔案 %1 未能寫入: 修改保留在程式中, 隨下次成功的儲存寫入; 重新載入會捨棄這些修改",
      "File %1 was not written: the changes are kept in the program for the next good save; reloading it "
      "would drop them"}},
    {DeviceFailure::StoreNotWrittenPutBack,
     "storeputback",
     {"文件 %1 未能写入: 修改已撤回, 程序和文件都保持原来的内容", "檔案 %1 未能寫入: 修改已撤回, 程式和檔案都保持原來的內容",
      "File %1 was not written: the change was put back, and the program and the file keep what they held"}},
    // One device each: a start or a confirmation of the same watcher clears it.
    {DeviceFailure::AlarmBoxesNotWatched,
     "alarmboxes",
     {"没有监视任何报警设备: 在“报警配置”中按“确定”后重新开始监视", "沒有監視任何報警設備: 在「報警配置」中按「確定」後重新開始監視",
      "No alarm box is watched until the alarm configuration is confirmed with OK"}},
    {DeviceFailure::AlarmServiceStopped,
     "alarmservice",
     {"报警服务已停止, 不接收报警主机的命令: 在“通讯”设置中按“确定”后重新开始",
      "報警服務已停止, 不接收報警主機的命令: 在「通訊」設置中按「確定」後重新開始",
      "The alarm service takes no alarm host's command until the communication settings are confirmed with OK"}},
    {DeviceFailure::StoreDamaged,
     "store",
     {"文件 %1 已损坏, 无法读取: 修改已撤回, 文件保持原样; 请将它移走或删除, 下次确定会新建文件",
      "檔案 %1 已損壞, 無法讀取: 修改已撤回, 檔案保持原樣; 請將它移走或刪除, 下次確定會新建檔案",
      "File %1 is damaged and cannot be read: the change was put back and the file kept as it is; move it aside "
      "or delete it, and the next OK makes a new one"}},
    {DeviceFailure::StoreMovedAside,
     "storeaside",
     {"文件 %1 无法读取, 已整个改名为 %2 保留; 新文件保存程序现在显示的内容",
      "檔案 %1 無法讀取, 已整個改名為 %2 保留; 新檔案儲存程式現在顯示的內容",
      "File %1 could not be read and was kept whole as %2; a new file holds what the program shows"}},
};

// By WindowCommandKind: %1 the screen group's number, %2 the window's number.
const tagNoticeTexts kWindowCommandTexts[] = {
    {"屏组%1未能打开窗口%2", "屏組%1未能打開窗口%2", "Screen group %1 did not open window %2"},
    {"屏组%1未能移动窗口%2", "屏組%1未能移動窗口%2", "Screen group %1 did not move window %2"},
    {"屏组%1未能调整窗口%2的大小", "屏組%1未能調整窗口%2的大小", "Screen group %1 did not resize window %2"},
    {"屏组%1未能改变窗口%2的层次", "屏組%1未能改變窗口%2的層次", "Screen group %1 did not restack window %2"},
    {"屏组%1未能最大化窗口%2", "屏組%1未能最大化窗口%2", "Screen group %1 did not maximise window %2"},
    {"屏组%1未能全屏显示窗口%2", "屏組%1未能全屏顯示窗口%2", "Screen group %1 did not show window %2 full screen"},
    {"屏组%1未能还原窗口%2", "屏組%1未能還原窗口%2", "Screen group %1 did not restore window %2"},
    {"屏组%1未能关闭窗口%2", "屏組%1未能關閉窗口%2", "Screen group %1 did not close window %2"},
    {"屏组%1未能关闭全部窗口", "屏組%1未能關閉全部窗口", "Screen group %1 did not close all windows"},
};

// By DropOutcome, from ViewOnly: why a drop opened nothing.
const tagNoticeTexts kDropTexts[] = {
    {"未打开窗口: 当前用户只能查看拼接墙, 不能修改", "未打開窗口: 目前用戶只能查看拼接牆, 不能修改",
     "No window was opened: the user logged in may look at the wall but not change it"},
    {"未打开窗口: 处理器的输入列表中没有该输入", "未打開窗口: 處理器的輸入列表中沒有該輸入",
     "No window was opened: the processor's input list has no such input"},
    {"未打开窗口: 摄像机列表中没有该摄像机", "未打開窗口: 攝像機列表中沒有該攝像機",
     "No window was opened: the camera list has no such camera"},
    {"未切换: 没有 IP 解码卡正在显示该摄像机", "未切換: 沒有 IP 解碼卡正在顯示該攝像機",
     "Nothing was switched: no IP decoder card shows this camera"},
    {"未打开窗口: 该输入的板卡不能上墙显示", "未打開窗口: 該輸入的板卡不能上牆顯示",
     "No window was opened: this input's card puts no picture on a wall"},
    {"未切换: 信号源没有放在拼接墙的屏幕上", "未切換: 訊號源沒有放在拼接牆的螢幕上",
     "Nothing was switched: the source was not let go on a screen of the wall"},
    {"未切换: 该屏幕没有配置输出", "未切換: 該螢幕沒有配置輸出", "Nothing was switched: the screen has no output configured"},
    {"未切换: 处理器没有执行切换", "未切換: 處理器沒有執行切換", "Nothing was switched: the processor did not take the switch"},
    {"未打开窗口: 摄像机没有放在拼接墙的窗口上", "未打開窗口: 攝像機沒有放在拼接牆的窗口上",
     "No window was opened: the camera was not let go on a window of the wall"},
    {"未打开窗口: 此类处理器不显示该平台的摄像机", "未打開窗口: 此類處理器不顯示該平台的攝像機",
     "No window was opened: this processor type shows no cameras of this platform"},
    {"未打开窗口: 此类处理器不能用拖放打开窗口", "未打開窗口: 此類處理器不能用拖放打開窗口",
     "No window was opened: this processor type opens no window by a drop"},
    {"未打开窗口: 信号源放在了拼接墙的屏幕之外", "未打開窗口: 訊號源放在了拼接牆的螢幕之外",
     "No window was opened: the source was let go beside the wall's screens"},
    {"未打开窗口: 请先在信号源列表中选择窗口要显示的输入", "未打開窗口: 請先在訊號源列表中選擇窗口要顯示的輸入",
     "No window was opened: first choose in the source list the input the window shows"},
};
// The drop texts start at ViewOnly, so an outcome minus this value is its row in kDropTexts.
constexpr int kFirstToldDrop = static_cast<int>(DropOutcome::ViewOnly);
// Breaks the build when an outcome is added without its text: the 13 rows need a last outcome 12
// above ViewOnly. Only the number of rows is checked, so their order must be kept equal to the
// enum's by hand.
static_assert(std::size(kDropTexts) == static_cast<size_t>(kLastDropOutcome) - kFirstToldDrop + 1,
              "a text for every drop outcome told");

// The drop outcome a notice names; null when it is none told.
const tagNoticeTexts* DropTexts(const QStringList& args)
{
    // Stays false for an empty list and becomes false for text that is no number, so neither the
    // -1 nor the 0 that toInt then gives can pick a row.
    bool ok = false;
    const int outcome = args.isEmpty() ? -1 : args[0].toInt(&ok);
    const int index = outcome - kFirstToldDrop;
    return ok && index >= 0 && index < static_cast<int>(std::size(kDropTexts)) ? &kDropTexts[index] : nullptr;
}

// The log's name of each command, by WindowCommandKind.
const char* const kWindowCommandLogNames[] = {"打开", "移动", "调整大小", "层次", "最大化", "全屏", "还原", "关闭", "全部关闭"};
// Both tables are indexed by the same command number, with CloseAll as the last of the nine, so a
// new command needs a row in each at the same place.
static_assert(std::size(kWindowCommandTexts) == static_cast<size_t>(WindowCommandKind::CloseAll) + 1 &&
                  std::size(kWindowCommandLogNames) == std::size(kWindowCommandTexts),
              "a text and a log name for every window command");

// The window command a notice names; null when its argument is none.
const tagNoticeTexts* WindowCommandTexts(const QStringList& args)
{
    bool ok = false;
    // The command is the third argument, after the group and the window. A notice that carries the
    // group alone, as NotifyWindowCommandTaken sends, therefore has no text here; it only has to
    // name the device.
    const int kind = args.size() > 2 ? args[2].toInt(&ok) : -1;
    constexpr int count = static_cast<int>(sizeof(kWindowCommandTexts) / sizeof(kWindowCommandTexts[0]));
    return ok && kind >= 0 && kind < count ? &kWindowCommandTexts[kind] : nullptr;
}

// Appended to a finished text by DeviceFailureText, hence the leading colon.
const tagNoticeTexts kRefusedText = {": 被拒绝", ": 被拒絕", ": refused"};
const tagNoticeTexts kNoAnswerText = {": 没有应答", ": 沒有應答", ": no answer"};

QString InLanguage(const tagNoticeTexts& texts, int language)
{
    // Only 0 and 1 have Chinese texts; every other index, so also 3, 4 and 5 of the interface
    // languages, reads the English one. The literals are UTF-8.
    return QString::fromUtf8(language == 0 ? texts.simplified : language == 1 ? texts.traditional : texts.english);
}

const tagFailureTexts* TextsOf(DeviceFailure failure)
{
    // A failure without a row gives null, which DeviceFailureText and NoticeDevice turn into an
    // empty string.
    for (const tagFailureTexts& t : kDeviceFailureTexts) {
        if (t.failure == failure)
            return &t;
    }
    return nullptr;
}

// These are exactly the rows of the family "scenewall", so at most one of them stands for a group.
// A failure added to that family has to be added here too if it is to last like the others.
bool IsUnreadGroupFailure(DeviceFailure failure)
{
    return failure == DeviceFailure::SceneWallNotRead || failure == DeviceFailure::SceneWallNotReadEnded ||
           failure == DeviceFailure::SceneWallNotReadAtConnect || failure == DeviceFailure::SceneWallNotReadAtReturn ||
           failure == DeviceFailure::GroupWallNotRead || failure == DeviceFailure::GroupWallNotReadEnded ||
           failure == DeviceFailure::GroupWallNotReadAtConnect || failure == DeviceFailure::GroupWallNotReadAtReturn ||
           failure == DeviceFailure::DesignTakeStands;
}

// ProcessorNotRead shares the family "link" but is not among these, so it can expire and Lines
// does not put it first.
bool IsLinkLostFailure(DeviceFailure failure)
{
    return failure == DeviceFailure::ProcessorLinkLost || failure == DeviceFailure::ProcessorLinkLostAtConnect;
}

bool IsAlarmWatchFailure(DeviceFailure failure)
{
    return failure == DeviceFailure::AlarmBoxesNotWatched || failure == DeviceFailure::AlarmServiceStopped;
}

// A lost link stays until it is back; an unread group's until the group is read; a stored file's
// until it loads or is saved, as it is told only once; a stopped alarm watcher's until it starts
// again or its dialog is confirmed.
bool NoticeLasts(DeviceFailure failure)
{
    // StoreMovedAside is not in this list, so Tell gives it a serial and it can expire, unlike the
    // other stored-file notices.
    return IsLinkLostFailure(failure) || IsUnreadGroupFailure(failure) || failure == DeviceFailure::StoreNotSaved ||
           failure == DeviceFailure::StoreNotWritten || failure == DeviceFailure::StoreNotWrittenPutBack ||
           IsAlarmWatchFailure(failure) || failure == DeviceFailure::StoreDamaged;
}

// The device a notice names has no number: the decoder cards as a whole, the one processor link,
// the one SDI matrix.
bool NoticeDeviceHasNoNumber(const tagFailureTexts& t)
{
    // For these the first argument, if there is one, is no device number but a camera, a
    // processor's name, a drop outcome or an SDI input, output or scene. Put into the key it would
    // split one device into several: a failed switch of input 3 would stand under "sdi/3" and a
    // good switch of input 4 would not clear it.
    return t.failure == DeviceFailure::CameraNoDecoder || IsLinkLostFailure(t.failure) ||
           t.failure == DeviceFailure::ProcessorNotRead || t.failure == DeviceFailure::DropOpenedNothing ||
           IsAlarmWatchFailure(t.failure) || std::strcmp(t.family, "sdi") == 0;
}

}  // namespace

bool IsUnreadGroupNotice(const tagOperatorNotice& notice)
{
    return IsUnreadGroupFailure(notice.failure);
}

// Picks the text by failure, or by command or outcome for the two failures whose rows are empty,
// then fills in the arguments and adds the cause. Arguments {"2", "5", "1"} of a refused window
// command choose the move text, are cut to "2" and "5" and give "Screen group 2 did not move
// window 5: refused". An unknown failure, command or outcome gives an empty text.
QString DeviceFailureText(const tagOperatorNotice& notice, int language)
{
    const tagFailureTexts* t = TextsOf(notice.failure);
    if (!t)
        return {};
    QString text = InLanguage(t->texts, language);
    QStringList args = notice.args;
    if (notice.failure == DeviceFailure::WindowCommand) {
        const tagNoticeTexts* command = WindowCommandTexts(args);
        if (!command)
            return {};
        text = InLanguage(*command, language);
        // The command is the text itself; close-all names no window.
        args = args.mid(0, text.contains(QStringLiteral("%2")) ? 2 : 1);
    } else if (notice.failure == DeviceFailure::DropOpenedNothing) {
        const tagNoticeTexts* drop = DropTexts(args);
        if (!drop)
            return {};
        text = InLanguage(*drop, language);
        // The outcome number has done its work by choosing the text, and no drop text has a place
        // marker for it.
        args.clear();
    }
    QString filled;
    // One pass, so that a name holding a "%2" stays as it is.
    switch (args.size()) {
    // Calling arg on a text without a place marker would make Qt print a warning, so such a text
    // is taken as it is.
    case 0:
        filled = text;
        break;
    case 1:
        filled = text.arg(args[0]);
        break;
    case 2:
        filled = text.arg(args[0], args[1]);
        break;
    // No text has more than three place markers; arguments after the third are ignored.
    default:
        filled = text.arg(args[0], args[1], args[2]);
        break;
    }
    // A cause other than these two adds nothing to the text.
    if (notice.cause == FailureCause::Refused)
        filled += InLanguage(kRefusedText, language);
    else if (notice.cause == FailureCause::NoAnswer)
        filled += InLanguage(kNoAnswerText, language);
    return filled;
}

// The key under which notices replace and clear each other. A failure and the success that ends it
// must give the same one: SceneNotCalled with {"2", "7"} and with {"2"} alone both give
// "scenes/2". The later arguments only serve the text.
QString NoticeDevice(DeviceFailure failure, const QStringList& args)
{
    const tagFailureTexts* t = TextsOf(failure);
    if (!t)
        return {};
    const QString family = QString::fromLatin1(t->family);
    if (NoticeDeviceHasNoNumber(*t) || args.isEmpty())
        return family;
    return family + u'/' + args[0];
}

namespace {

// A worker (a matrix layout's switches) hands its notice to the user-interface thread.
void HandNotice(const tagOperatorNotice& notice, bool bSucceeded)
{
    QCoreApplication* app = QCoreApplication::instance();
    // On another thread the notice is posted and this function runs again on the application's
    // thread, where the test fails and the handler is called. The lambda holds copies, as the
    // caller's notice may be gone by then. Without an application object the handler runs on the
    // calling thread.
    if (app && QThread::currentThread() != app->thread()) {
        PostToThreadOf(app, [notice, bSucceeded] { HandNotice(notice, bSucceeded); });
        return;
    }
    // With no handler installed the notice is dropped; nothing keeps it for a later one.
    if (NoticeHandler())
        NoticeHandler()(notice, bSucceeded);
}

}  // namespace

void NotifyOperator(const tagOperatorNotice& notice)
{
    HandNotice(notice, false);
}

// The failure here only names the device that works again. Any failure of the same family with the
// same first argument leads to the same key, so one stands for all of them.
void NotifyDeviceSucceeded(DeviceFailure failure, const QStringList& args)
{
    HandNotice(tagOperatorNotice{failure, args, FailureCause::Unknown}, true);
}

namespace {

// The scene each group (by its number) was last told not to have taken, until it takes one.
std::mutex g_notTakenLock;
// Keyed by the number from 1 as text, just as the notices carry it. The lock is needed because
// notices may come from worker threads.
std::map<QString, int> g_notTaken;

// The group took a scene: what its last calls left standing goes.
void NotifySceneTaken(const QString& groupNumber)
{
    {
        // The guard ends with this block, before any notice goes out: the handler may run at once
        // on this thread, and a call from it back into these functions would otherwise lock a
        // mutex already held.
        const std::lock_guard<std::mutex> guard(g_notTakenLock);
        g_notTaken.erase(groupNumber);
    }
    // The first key, "scenes/n", also covers a scene not stored or not connected; the second,
    // "scenewall/n", covers all the unread-wall failures of the group.
    NotifyDeviceSucceeded(DeviceFailure::SceneNotCalled, {groupNumber});
    NotifyDeviceSucceeded(DeviceFailure::SceneWallNotRead, {groupNumber});
}

void NotifySceneNotTaken(const QString& groupNumber, int sceneId)
{
    {
        const std::lock_guard<std::mutex> guard(g_notTakenLock);
        // Only the latest failed scene of a group is remembered; an earlier one is overwritten, as
        // its notice is.
        g_notTaken[groupNumber] = sceneId;
    }
    NotifyOperator(DeviceFailure::SceneNotCalled, {groupNumber, QString::number(sceneId)});
}

}  // namespace

// Reports a scene call that has just two results. NotifySceneOutcome is the finer form for callers
// that know why a call came to nothing.
void NotifySceneCall(int group, int sceneId, bool bCalled)
{
    const QString groupNumber = QString::number(group + 1);
    if (bCalled)
        NotifySceneTaken(groupNumber);
    else
        NotifySceneNotTaken(groupNumber, sceneId);
}

// Withdraws a scene failure when a later read shows that the group has the scene after all. If
// scene 7 failed on group index 1, the map holds "2" -> 7; the next read asks showsScene(7), and a
// true answer clears the group's notices as a taken call would. Groups with no remembered failure
// return without asking.
void NotifyGroupRead(int group, const std::function<bool(int sceneId)>& showsScene)
{
    const QString groupNumber = QString::number(group + 1);
    int sceneId = 0;
    {
        const std::lock_guard<std::mutex> guard(g_notTakenLock);
        const auto found = g_notTaken.find(groupNumber);
        if (found == g_notTaken.end())
            return;
        // Copied out so that showsScene runs without the lock. NotifySceneTaken below takes the
        // same lock itself, so it too has to be called after the block ends.
        sceneId = found->second;
    }
    if (showsScene(sceneId))
        NotifySceneTaken(groupNumber);
}

void NotifySdiSceneCall(int sceneId, bool bCalled)
{
    // The success needs no arguments, because the SDI matrix has a single key; it therefore ends
    // any other SDI failure as well.
    if (bCalled)
        NotifyDeviceSucceeded(DeviceFailure::SdiSceneNotCalled, {});
    else
        NotifyOperator(DeviceFailure::SdiSceneNotCalled, {QString::number(sceneId)});
}

void NotifyWindowCommandFailed(WindowCommandKind kind, int group, int nPos, FailureCause cause,
                               const tagSentWindow& sent)
{
    // Used unchecked as an index into the log names, so kind has to be one of the enum's commands.
    const int index = static_cast<int>(kind);
    // The log is written in Chinese whatever the interface language; the operator's text gets its
    // cause from DeviceFailureText.
    const char* why = cause == FailureCause::NoAnswer ? "没有应答" : cause == FailureCause::Refused ? "被拒绝" : "失败";
    if (kind == WindowCommandKind::CloseAll)
        WriteLog(GetLogDir(), 0, "窗口命令: 屏组%d的%s%s", group + 1, kWindowCommandLogNames[index], why);
    else
        WriteLog(GetLogDir(), 0, "窗口命令: 屏组%d窗口%d的%s%s", group + 1, nPos, kWindowCommandLogNames[index], why);
    // Close-all keeps an empty string in the window's place, so that the command stays the third
    // argument, where WindowCommandTexts looks for it.
    const QString window = kind == WindowCommandKind::CloseAll ? QString() : QString::number(nPos);
    // The group's number comes first and makes the key "windows/n", so a group shows only its
    // latest failed command, whichever window it was for.
    NotifyOperator(tagOperatorNotice{
        DeviceFailure::WindowCommand, {QString::number(group + 1), window, WindowCommandArg(kind)}, cause, sent});
}

void NotifyWindowListUnread(int group, int wall, int input)
{
    WriteLog(GetLogDir(), 0, "新窗口: 屏组%d的窗口列表未能读出, 无法分配窗口号, 输入%d的窗口未打开 (拼接墙%d)", group + 1,
             input, wall + 1);
    // The group comes first because the key is built from it: NotifyWindowListRead knows the group
    // alone and still has to reach this notice. The input goes to the log only.
    NotifyOperator(DeviceFailure::WindowListUnread, {QString::number(group + 1), QString::number(wall + 1)});
}

void NotifyWindowListRead(int group)
{
    NotifyDeviceSucceeded(DeviceFailure::WindowListUnread, {QString::number(group + 1)});
}

void NotifyProcessorNotRead(int input)
{
    WriteLog(GetLogDir(), 0, "新窗口: 尚未读取处理器的屏组, 无法分配窗口号, 输入%d的窗口未打开", input);
    // Carries no arguments: its device is the one processor link, which has no number.
    NotifyOperator(DeviceFailure::ProcessorNotRead, {});
}

void NotifyDropNotConnected()
{
    // The operator gets the same notice as from NotifyProcessorNotRead; only the log line tells
    // the two cases apart.
    WriteLog(GetLogDir(), 0, "%s", "拖放到拼接墙: 处理器未连接或尚未读取, 未打开窗口");
    NotifyOperator(DeviceFailure::ProcessorNotRead, {});
}

// Sorts a drop into three cases: a good one clears the standing drop notice, one off the wall
// changes nothing, and every other is logged and told. The outcome travels as the only argument,
// from which DropTexts finds the reason again when the text is made.
void NotifyDropOutcome(DropOutcome outcome)
{
    const QStringList args{QString::number(static_cast<int>(outcome))};
    switch (outcome) {
    case DropOutcome::Dropped:
        // The outcome in args does not matter here, as NoticeDevice leaves it out and gives plain
        // "drop".
        NotifyDeviceSucceeded(DeviceFailure::DropOpenedNothing, args);
        return;
    case DropOutcome::OffTheWall:
        // Neither told nor counted as a success, so a notice from an earlier drop stays.
        return;
    default:
        break;
    }
    const tagNoticeTexts* texts = DropTexts(args);
    // An outcome without a text is logged with an empty reason.
    WriteLog(GetLogDir(), 0, "拖放到拼接墙: %s", texts ? texts->simplified : "");
    NotifyOperator(DeviceFailure::DropOpenedNothing, args);
}

// A command taken also ends the notice of an unread window list, which has a key of its own beside
// the failed commands.
void NotifyWindowCommandTaken(int group)
{
    NotifyDeviceSucceeded(DeviceFailure::WindowCommand, {QString::number(group + 1)});
    NotifyWindowListRead(group);
}

// Ends the same two notices as a taken command, "windows/n" and "windowlist/n". Scene and
// unread-wall notices of the group are left alone.
void NotifyGroupShown(int group)
{
    NotifyDeviceSucceeded(DeviceFailure::WindowCommand, {QString::number(group + 1)});
    NotifyWindowListRead(group);
}

// Maps each outcome of a scene call to what the operator should see. Only Called and NotCalled
// touch the remembered failure that NotifyGroupRead later tests.
void NotifySceneOutcome(int group, int sceneId, SceneCallOutcome outcome)
{
    const QStringList args{QString::number(group + 1), QString::number(sceneId)};
    switch (outcome) {
    case SceneCallOutcome::Called:
        NotifySceneTaken(args[0]);
        break;
    case SceneCallOutcome::WallNotRead:
        // The call took: only the read that failed stands, told by the read.
        NotifyDeviceSucceeded(DeviceFailure::SceneNotCalled, args);
        break;
    case SceneCallOutcome::NotStored:
        // Not remembered as a failed scene, so a later read of the group does not withdraw it. It
        // shares the key "scenes/n", so it replaces the group's earlier scene notice.
        NotifyOperator(DeviceFailure::SceneNotStored, args);
        break;
    case SceneCallOutcome::NotCalled:
        NotifySceneNotTaken(args[0], sceneId);
        break;
    case SceneCallOutcome::NotConnected:
        WriteLog(GetLogDir(), 0, "调取场景: 处理器未连接, 屏组%d的场景%d未调用", group + 1, sceneId);
        NotifyOperator(DeviceFailure::SceneNotConnected, args);
        break;
    // These neither tell nor clear anything, so what stood before stays. They are listed instead
    // of using a default, which lets the compiler warn about an outcome added later.
    case SceneCallOutcome::NotFitting:
    case SceneCallOutcome::Overtaken:
    case SceneCallOutcome::NotSent:
        break;
    }
}

// Returns the handler that was installed, so a caller can put it back afterwards.
OperatorNoticeHandler SetOperatorNoticeHandler(OperatorNoticeHandler handler)
{
    // A moved-from std::function is in an unspecified state, so the assignment on the next line
    // must follow even when the new handler is empty.
    OperatorNoticeHandler before = std::move(NoticeHandler());
    NoticeHandler() = std::move(handler);
    return before;
}

// ---- The notices standing ----

quint64 COperatorNotices::Tell(const tagOperatorNotice& notice)
{
    const QString device = NoticeDevice(notice.failure, notice.args);
    // The device's older notice goes first, which keeps one entry per key, and the new one is
    // appended, which keeps the entries in the order they were told.
    Clear(device);
    // Serial 0 marks a notice that lasts; the others get a fresh number, by which the caller can
    // later expire exactly this one.
    const quint64 serial = NoticeLasts(notice.failure) ? 0 : ++m_nLastSerial;
    m_entries.push_back({device, notice, serial});
    return serial;
}

// True only when an entry was removed, so a caller can tell whether what is shown has changed.
bool COperatorNotices::Clear(const QString& device)
{
    return std::erase_if(m_entries, [&](const tagEntry& e) { return e.device == device; }) > 0;
}

// For cases where the key is not enough: the predicate sees each standing notice with its failure
// and arguments, and every one it accepts is removed.
bool COperatorNotices::ClearIf(const std::function<bool(const tagOperatorNotice& notice)>& proven)
{
    return std::erase_if(m_entries, [&](const tagEntry& e) { return proven(e.notice); }) > 0;
}

bool COperatorNotices::Expire(quint64 serial)
{
    // Without the test for 0 a call with 0 would remove every lasting notice at once. A serial
    // whose notice has since been replaced matches nothing, so a late expiry does not take the
    // newer notice of the same device.
    return serial != 0 && std::erase_if(m_entries, [&](const tagEntry& e) { return e.serial == serial; }) > 0;
}

bool COperatorNotices::Has(const QString& device) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const tagEntry& e) { return e.device == device; });
}

// The pointer leads into the list itself, so it must not be kept across a later Tell, Clear,
// ClearIf or Expire.
const tagOperatorNotice* COperatorNotices::Find(const QString& device) const
{
    const auto found =
        std::find_if(m_entries.begin(), m_entries.end(), [&](const tagEntry& e) { return e.device == device; });
    return found == m_entries.end() ? nullptr : &found->notice;
}

QStringList COperatorNotices::Lines(int language) const
{
    QStringList lasting;
    QStringList rest;
    // Walks from the newest entry back and puts a lost link ahead of all others. Told in the order
    // scene failure, lost link, drop, the lines come out as lost link, drop, scene failure.
    for (auto e = m_entries.rbegin(); e != m_entries.rend(); ++e)
        (IsLinkLostFailure(e->notice.failure) ? lasting : rest) << DeviceFailureText(e->notice, language);
    return lasting + rest;
}

QString COperatorNotices::Text(int language) const
{
    // All lines on one row, in the order Lines gives; no notice standing gives an empty string.
    return Lines(language).join(QStringLiteral("  |  "));
}

// Collects the arguments of stored-file notices, newest first, which are the file names inside
// their texts. Other notices contribute nothing.
QStringList COperatorNotices::ShortenableParts() const
{
    QStringList parts;
    for (auto e = m_entries.rbegin(); e != m_entries.rend(); ++e) {
        const DeviceFailure failure = e->notice.failure;
        const bool store = failure == DeviceFailure::StoreNotSaved || failure == DeviceFailure::StoreNotWritten ||
                           failure == DeviceFailure::StoreNotWrittenPutBack || failure == DeviceFailure::StoreMovedAside ||
                           failure == DeviceFailure::StoreDamaged;
        // Appends the whole list: a file moved aside gives two parts, its old and its new name.
        if (store)
            parts << e->notice.args;
    }
    return parts;
}
