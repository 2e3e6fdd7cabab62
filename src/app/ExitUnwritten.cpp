/*
 * Words the warning about files that could not be written, and drops the edits held for them.
 * HeldStoreEditsStillUnwritten tries the writes once more and lists what failed, ExitUnwrittenText
 * turns such a list into text, and LetHeldStoreEditsGo takes the list again to forget its edits.
 * The list is all that passes between them, so the call that lets go belongs after the operator's
 * answer.
 */
#include "app/ExitUnwritten.h"

#include "app/Language.h"
#include "app/StoreList.h"
#include "app/StoreSaveNotice.h"
#include "platform/Paths.h"

#include <QStringList>

namespace {

QString LostText(ExitWrite what)
{
    switch (what) {
    case ExitWrite::ScenePollInterval:
        return LanguageText("文件 %1 未能写入: 场景轮询的间隔未保存, 现在退出将丢失它",
                            "檔案 %1 未能寫入: 場景輪詢的間隔未儲存, 現在退出將遺失它",
                            "File %1 was not written: the scene polling interval is not saved, and exiting now "
                            "loses it");
    case ExitWrite::ScreenLines:
        return LanguageText("文件 %1 未能写入: 各屏幕的矩阵端口、输入和电源未保存, 现在退出将丢失它们",
                            "檔案 %1 未能寫入: 各屏幕的矩陣埠、輸入和電源未儲存, 現在退出將遺失它們",
                            "File %1 was not written: the screens' matrix ports, inputs and power are not saved, "
                            "and exiting now loses them");
    // Leaves the switch for the return below it, so each path through the function yields a text.
    case ExitWrite::HeldEdits:
        break;
    }
    return LanguageText("文件 %1 未能写入: 程序为它保留的修改未保存, 继续将丢失这些修改",
                        "檔案 %1 未能寫入: 程式為它保留的修改未儲存, 繼續將遺失這些修改",
                        "File %1 was not written: the changes the program keeps for it are not saved, and going on "
                        "loses them");
}

QString CancelText(UnwrittenLeaving leaving)
{
    switch (leaving) {
    case UnwrittenLeaving::Controller:
        return LanguageText("取消则保留当前控制器, 修改留在程序中", "取消則保留目前控制器, 修改留在程式中",
                            "Cancel keeps the current controller, and the changes stay in the program");
    case UnwrittenLeaving::Restore:
        return LanguageText("取消则不恢复, 修改留在程序中", "取消則不恢復, 修改留在程式中",
                            "Cancel restores nothing, and the changes stay in the program");
    case UnwrittenLeaving::Exit:
        break;
    }
    return LanguageText("取消则程序继续运行, 下次退出时再次写入", "取消則程式繼續執行, 下次退出時再次寫入",
                        "Cancel keeps the program running, and the next exit writes them again");
}

}  // namespace

QString ExitUnwrittenText(const std::vector<tagExitUnwritten>& files, UnwrittenLeaving leaving)
{
    QStringList lines;
    for (const tagExitUnwritten& file : files)
        lines << LostText(file.what).arg(platform::NativePath(file.path));
    // Tested before the Cancel line is added; otherwise an empty list would give a warning that
    // names no file.
    if (lines.isEmpty())
        return QString();
    lines << CancelText(leaving);
    return lines.join(QLatin1Char('\n'));
}

std::vector<tagExitUnwritten> HeldStoreEditsStillUnwritten(bool controller)
{
    std::vector<tagExitUnwritten> files;
    // More than a query: each call makes the stores try their writes again.
    for (const QString& path : WriteHeldStoreEditsAgain()) {
        // A file no row names is named all the same: its edit is lost as well.
        const tagProgramStore* store = FindProgramStoreOfFile(path);
        // With controller set, a path without a store row is skipped too, as its owner is unknown;
        // the null test comes first and guards the read of owner.
        if (controller && (!store || store->owner != StoreOwner::Controller))
            continue;
        files.push_back({ExitWrite::HeldEdits, path});
    }
    return files;
}

void LetHeldStoreEditsGo(const std::vector<tagExitUnwritten>& files)
{
    QStringList paths;
    for (const tagExitUnwritten& file : files) {
        // The list may also hold the polling interval or screen lines, which are not passed on as
        // held edits.
        if (file.what == ExitWrite::HeldEdits)
            paths << file.path;
    }
    ForgetHeldStoreEdits(paths);
}
