// Writes a picture of a frame with the ribbon and the status bar, rendered offscreen, for a look
// by eye: <build>/ui-ribbon.png, ui-ribbon-tools.png and ui-ribbon-minimised.png.
#include "RibbonTestSupport.h"

#include "ui/RibbonProgressBar.h"
#include "ui/RibbonStatusPane.h"

#include "support/TestSupport.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace uitest;

namespace {

// Rows nest as category, panel, element, and an element is kind, id, label, image index and menu.
// For the combo 33118 the last field is not a menu of commands: its pairs are item data and item
// text, so 2 goes with "English" and 0 with "Simplified Chinese".
std::vector<CategoryRow> ChineseCategories()
{
    return {
        {"软件操作",
         {{"软件操作",
           {{Kind::Large, 33220, "连接", 4, {}},
            {Kind::Large, 33221, "断开", 12, {}},
            {Kind::Large, 33200, "通讯", 30, {}},
            {Kind::Large, 33201, "拼接", 9, {}},
            {Kind::Large, 33223, "退出", 10, {}}}}}},
        {"基本操作",
         {{"设置",
           {{Kind::Large, 33206, "新开窗口", 15, {}},
            {Kind::Large, 33230, "关全部窗口", 42, {}},
            {Kind::Large, 33235, "锁定", 47, {}},
            {Kind::Large, 33238, "置底", 54, {}},
            {Kind::Large, 33237, "置顶", 53, {}},
            {Kind::Large, 33216, "逻辑输入通道映射", 28, {}}}},
          {"预案",
           {{Kind::Large, 33213, "打开", 16, {}},
            {Kind::Large, 33211, "保存", 14, {}},
            {Kind::Small, 33210, "轮巡", 18, {}},
            {Kind::Small, 33215, "刷新", 13, {}},
            {Kind::Check, 33225, "快捷键", -1, {}}}},
          {"屏幕控制",
           {{Kind::Large, 33329, "开窗模式", 33, {}},
            {Kind::Large, 33330, "直通模式", 34, {{33187, "INPUT-1"}, {33188, "INPUT-2"}}},
            {Kind::Separator, 0, "", -1, {}},
            {Kind::Small, 33331, "开屏", 35, {}},
            {Kind::Small, 33332, "关屏", 36, {}},
            {Kind::Small, 33401, "屏控参数", 32, {{33402, "高级"}}}}}}},
        {"工具",
         {{"语言",
           {{Kind::Combo, 33118, "", -1, {{2, "English"}, {0, "Simplified Chinese"}}}}}}},
    };
}

void WritePicture(const QString& name, Frame& frame)
{
    testsupport::WriteWindowPicture(*frame.window, name);
}

TEST(ribbonpicture, WritesAPictureOfTheRibbonAndTheStatusBar)
{
    Frame frame(QSize(1180, 320));
    const std::vector<CategoryRow> table = ChineseCategories();
    const std::vector<CRibbonCategory*> categories = BuildRibbon(*frame.ribbon, table);
    frame.ribbon->AddApplicationMenuItem(33336, "多设备");
    // These ids are not the whole table: the buttons 33221, 33201, 33223 and 33238 get no handler
    // here. An id added to the table has to be added to this list too if its command is to be
    // handled.
    for (uint id : {33220u, 33200u, 33206u, 33230u, 33235u, 33237u, 33216u, 33213u, 33211u, 33210u, 33215u,
                    33225u, 33329u, 33330u, 33331u, 33332u, 33401u, 33118u})
        frame.router.AddCommand(id, [] {});
    frame.router.AddUpdate(33225, [](CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); });
    frame.router.AddUpdate(33329, [](CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); });
    auto* combo = qobject_cast<CRibbonComboBox*>(frame.ribbon->FindByID(33118));
    combo->SelectItem(QString("Simplified Chinese"));

    frame.status->AddElement(new CRibbonStatusPane(59142, "就绪"), "Status");
    frame.status->AddSeparator();
    frame.status->AddElement(new CRibbonStatusPane(59143, "控制器 1 [未连接]"), "Link");
    auto* progress = new CRibbonProgressBar(32956, 200, 20);
    frame.status->AddExtendedElement(progress, "Process");
    // With a range of 0 to 100, position 40 stands for two fifths of the bar.
    progress->SetRange(0, 100);
    progress->SetPos(40);

    // The vector holds the table's rows in order, without the hidden category that sits at ribbon
    // index 0, so categories[1] is the second row, the one with three panels.
    frame.ribbon->SetActiveCategory(categories[1]);
    frame.Show();
    // The checks on 33225 and 33329 come from update handlers, which this pass runs, so it has to
    // come before the first picture.
    frame.router.RunIdleUpdate();
    QCoreApplication::processEvents();
    WritePicture("ui-ribbon.png", frame);

    frame.ribbon->SetActiveCategory(categories[2]);
    QCoreApplication::processEvents();
    WritePicture("ui-ribbon-tools.png", frame);

    // The ribbon stays minimised from here on, so the two pictures that show a page are written
    // first.
    frame.ribbon->SetMinimized(true);
    QCoreApplication::processEvents();
    WritePicture("ui-ribbon-minimised.png", frame);
}

}  // namespace
