#include "app/ExitUnwritten.h"

#include "app/Language.h"
#include "platform/Paths.h"

#include <QStringList>

QString ExitUnwrittenText(const std::vector<tagExitUnwritten>& files)
{
    QStringList lines;
    for (const tagExitUnwritten& file : files) {
        const QString text =
            file.what == ExitWrite::ScenePollInterval
                ? LanguageText("文件 %1 未能写入: 场景轮询的间隔未保存, 现在退出将丢失它",
                               "檔案 %1 未能寫入: 場景輪詢的間隔未儲存, 現在退出將遺失它",
                               "File %1 was not written: the scene polling interval is not saved, and exiting now "
                               "loses it")
                : LanguageText("文件 %1 未能写入: 各屏幕的矩阵端口、输入和电源未保存, 现在退出将丢失它们",
                               "檔案 %1 未能寫入: 各屏幕的矩陣埠、輸入和電源未儲存, 現在退出將遺失它們",
                               "File %1 was not written: the screens' matrix ports, inputs and power are not saved, "
                               "and exiting now loses them");
        lines << text.arg(platform::NativePath(file.path));
    }
    if (lines.isEmpty())
        return QString();
    lines << LanguageText("取消则程序继续运行, 下次退出时再次写入", "取消則程式繼續執行, 下次退出時再次寫入",
                          "Cancel keeps the program running, and the next exit writes them again");
    return lines.join(QLatin1Char('\n'));
}
