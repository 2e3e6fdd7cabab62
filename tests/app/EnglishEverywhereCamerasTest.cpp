// The camera dialogs, pads, trees and context menus built in English: no text an operator sees
// there holds Chinese, apart from the names the camera list and the operator gave (listed with
// each case).
#include "EnglishEverywhereCheck.h"
#include "cameras/CameraCfgDlg.h"
#include "cameras/CameraSceneLoopDlg.h"
#include "cameras/CameraSchemeLoopDlg.h"
#include "cameras/ExPlatformToolBox.h"
#include "cameras/FindCameraDlg.h"
#include "cameras/FindInputImageByContent.h"
#include "cameras/ImageDisplayEx.h"
#include "cameras/Input64Image.h"
#include "cameras/JpegImageShow.h"
#include "cameras/LocalCameraPlatformTree.h"
#include "cameras/LocalPlatform.h"
#include "cameras/LocalPlatformConfig.h"
#include "cameras/LocalplatformAddCamara.h"
#include "cameras/MebellServerConfig.h"
#include "cameras/MebellSourceTree.h"
#include "cameras/MingSoftSourceTree.h"
#include "cameras/MonitorTopPlantDlg.h"
#include "cameras/NetworkCameraSearch.h"
#include "cameras/PTZDialog.h"
#include "cameras/PreViewCardSetting.h"
#include "cameras/RedaduzuCameraSourceTree.h"
#include "cameras/RedaduzuCameraUrl.h"
#include "cameras/RedaduzuFindCameraDlg.h"
#include "cameras/SchemeList.h"
#include "cameras/SchemeSaveDlg.h"
#include "support/InterfaceLanguage.h"
#include "support/TestSupport.h"
#include "support/VisibleText.h"
#include "ui/BarFonts.h"

#include <QFile>
#include <QMenu>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace englishcameras {

// The names the fixture camera list gives its platform, groups and cameras.
const QStringList kCameraListNames = {QStringLiteral("本地监控平台"), QStringLiteral("一号楼"),
                                      QStringLiteral("大厅"),         QStringLiteral("大厅 东门"),
                                      QStringLiteral("楼道"),         QStringLiteral("停车场"),
                                      QStringLiteral("门口 <1>")};

// The interface in English, and the fixture camera list loaded into a local platform with a
// tree context as the frame gives it. (Every room's English check shares the suite, so this is a
// plain object, not a gtest fixture.)
struct CameraRoom {
    CameraRoom()
    {
        QFile fixture(testsupport::Fixture("cameras/fixtures/local_camera_list.xml"));
        bLoaded = fixture.open(QIODevice::ReadOnly) && folder.Write(kListFile, fixture.readAll()) &&
                  platform.LoadCameraList(folder.File(kListFile)) == 1;
        // The frame's camera trees follow the interface language.
        ctx.nLanguage = englishcheck::Language();
        ctx.pPtzPad = &pad;
        local.SetContext(&ctx);
        bLoaded = bLoaded && local.Create(&host, CLocalCameraPlatformTree::kTreeId);
        local.RebuildGroupTree(1);
    }

    static constexpr char kListFile[] = "Controllers/camera_scene/local_camera_list.xml";
    testsupport::ScopedInterfaceLanguage language{englishcheck::Language()};
    testsupport::TempFolder folder;
    CLocalPlatform platform;
    CLocalCameraTreeContext ctx{platform};
    CPTZDialog pad;
    QWidget host;
    // The local platform's camera tree showing the list.
    CLocalCameraPlatformTree local;
    bool bLoaded = false;
};

// The texts found, one a line, for the failure message.
std::string Lines(const QStringList& texts)
{
    return texts.join(QLatin1Char('\n')).toStdString();
}

struct WindowCase {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> build;
    // Data the window shows as it was stored or entered, with why.
    QStringList data;
};

void CamerasDialogs()
{
    CameraRoom room;
    ASSERT_TRUE(room.bLoaded);
    CLocalPlatform& platform = room.platform;
    QWidget& host = room.host;
    const WindowCase cases[] = {
        {"camera list import", [] { return std::make_unique<CCameraCfgDlg>(tagForwardingServer{}); }, {}},
        {"camera polling list", [] { return std::make_unique<CCameraSceneLoopDlg>(); }, {}},
        {"scheme tours", [] { return std::make_unique<CCameraSchemeLoopDlg>(); }, {}},
        {"scheme save",
         [] {
             auto dialog = std::make_unique<CSchemeSaveDlg>();
             dialog->OnInitDialog();
             return dialog;
         },
         {}},
        {"scheme list", [] { return std::make_unique<CSchemeList>(); }, {}},
        {"outside tools",
         [] {
             auto box = std::make_unique<CExPlatformToolBox>();
             box->m_vecTools = {{1, QStringLiteral("Viewer"), QStringLiteral("/opt/viewer")}};
             box->OnInitDialog();
             return box;
         },
         {}},
        {"find camera pad",
         [&] {
             auto pad = std::make_unique<CFindCameraDlg>();
             pad->Create(&host);
             // The navigation bar shows its pages in the bars' font.
             pad->setFont(GetBarsRegularFont());
             pad->UpdateCaptions();
             return pad;
         },
         {}},
        // The inputs are listed by the names the operator gave them.
        {"find input",
         [] {
             return std::make_unique<CFindInputImageByContent>(
                 std::vector<std::pair<int, QString>>{{1, QStringLiteral("大屏 1")}, {2, QStringLiteral("DVD")}});
         },
         {QStringLiteral("大屏 1")}},
        {"enlarged preview",
         [] {
             auto view = std::make_unique<CJpegImageShow>();
             view->nChannel = 3;
             view->show();
             return view;
         },
         {}},
        {"preview tile", [] { return std::make_unique<CImageDisplayEx>(); }, {}},
        {"preview strip",
         [&] {
             auto strip = std::make_unique<CInput64Image>();
             strip->Create(&host);
             strip->SetNoPictures();
             return strip;
         },
         {}},
        {"local platform settings", [&] { return std::make_unique<CLocalPlatformConfig>(platform); }, {}},
        {"local platform camera",
         [&] {
             auto dialog = std::make_unique<CLocalplatformAddCamara>(platform);
             dialog->SetIds(7, 12);
             dialog->OnInitDialog();
             return dialog;
         },
         // The camera's name and user as the camera list holds them.
         {QStringLiteral("大厅 东门"), QStringLiteral("管理员")}},
        {"MEbell web services", [] { return std::make_unique<CMebellServerConfig>(); }, {}},
        {"protocol platform", [] { return std::make_unique<CMonitorTopPlantDlg>(); }, {}},
        {"PTZ pad",
         [] {
             auto pad = std::make_unique<CPTZDialog>();
             pad->OnInitDialog();
             // The pad shows in the camera page of the navigation bar, in the bars' font.
             pad->setFont(GetBarsRegularFont());
             return pad;
         },
         {}},
        {"preview card settings",
         [] {
             auto dialog = std::make_unique<CPreViewCardSetting>();
             dialog->SetCard(1, 2);
             dialog->OnInitDialog();
             return dialog;
         },
         {}},
        {"upper platform camera", [] { return std::make_unique<CRedaduzuCameraUrl>(); }, {}},
        {"find network camera",
         [&] {
             tagCameraSearchSources sources;
             sources.pLocal = &platform;
             return std::make_unique<CRedaduzuFindCameraDlg>(sources, nullptr);
         },
         {}},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<QWidget> window = c.build();
        if (englishcheck::ForChinese()) {
            EXPECT_EQ(Lines(testsupport::CjkTexts(window.get(), c.data)), "");
        } else {
            englishcheck::CheckWindow(*window, c.data, c.name);
        }
    }
}

TEST(englishEverywhere, CamerasDialogs) { CamerasDialogs(); }
TEST(textsFit, CamerasDialogs) { englishcheck::InEveryLanguage(CamerasDialogs); }

void CamerasTrees()
{
    CameraRoom room;
    ASSERT_TRUE(room.bLoaded);
    CLocalCameraTreeContext& ctx = room.ctx;
    QWidget& host = room.host;
    CLocalCameraPlatformTree& local = room.local;
    englishcheck::CheckWindow(local, kCameraListNames, "local camera tree");
    // Without a name of its own the list's root says what it is.
    room.platform.SetRootName(QString());
    local.RebuildGroupTree(1);
    if (englishcheck::ForChinese()) {
        EXPECT_EQ(local.topLevelItem(0)->text(0), QStringLiteral("Camera List"));
    }
    local.RebuildDeviceTree();
    local.expandAll();
    englishcheck::CheckWindow(local, kCameraListNames, "local camera tree, by device");

    CMingSoftSourceTree mingsoft;
    mingsoft.SetContext(&ctx);
    ASSERT_EQ(mingsoft.Create(&host, CMingSoftSourceTree::kTreeId), 1);
    mingsoft.BuildTree();
    englishcheck::CheckWindow(mingsoft, {}, "MingSoft camera tree");
    ASSERT_EQ(mingsoft.topLevelItemCount(), 1);
    if (englishcheck::ForChinese()) {
        EXPECT_EQ(mingsoft.topLevelItem(0)->text(0), QStringLiteral("Camera List"));
    }
}

void CamerasMenus()
{
    CameraRoom room;
    ASSERT_TRUE(room.bLoaded);
    CLocalCameraTreeContext& ctx = room.ctx;
    QWidget& host = room.host;
    CLocalCameraPlatformTree& local = room.local;
    const quint32 items[] = {CLocalCameraPlatformTree::kRootData, 0x80000003u, 12};
    for (const quint32 data : items) {
        SCOPED_TRACE(data);
        const std::unique_ptr<QMenu> menu = local.BuildContextMenu(data);
        ASSERT_NE(menu, nullptr);
        EXPECT_FALSE(menu->actions().isEmpty());
        englishcheck::CheckMenu(*menu, {}, "local camera tree menu");
    }

    CRedaduzuCameraSourceTree upper;
    upper.SetContext(&ctx);
    ASSERT_EQ(upper.Create(&host, CRedaduzuCameraSourceTree::kTreeId), 1);
    QTreeWidgetItem* group = upper.InsertRootItem(QStringLiteral("一号楼"), 1u << 16, true);
    QTreeWidgetItem* camera = upper.InsertCameraItem(group, QStringLiteral("大厅 东门"), (1u << 16) + 12,
                                                     COutsideCameraTree::kImageBullet, 12, 1);
    const std::unique_ptr<QMenu> menu = upper.BuildContextMenu(camera);
    ASSERT_NE(menu, nullptr);
    englishcheck::CheckMenu(*menu, {}, "upper platform camera menu");
}

TEST(englishEverywhere, CamerasTrees) { CamerasTrees(); }
TEST(englishEverywhere, CamerasMenus) { CamerasMenus(); }
TEST(textsFit, CamerasTrees) { englishcheck::InEveryLanguage(CamerasTrees); }
TEST(textsFit, CamerasMenus) { englishcheck::InEveryLanguage(CamerasMenus); }

// The windows that stay open while the operator changes the language: built in Chinese, they
// show English after the change and Chinese again after the change back.
TEST(englishEverywhere, CamerasOpenWindowsFollowTheLanguage)
{
    testsupport::ScopedInterfaceLanguage language(0);
    QWidget host;
    CCameraSceneLoopDlg polling;
    CCameraSchemeLoopDlg tours;
    CFindInputImageByContent finder({{1, QStringLiteral("DVD")}});
    CInput64Image strip;
    strip.Create(&host);
    strip.SetNoPictures();
    CLocalPlatform platform;
    CLocalCameraTreeContext ctx{platform};
    CMingSoftSourceTree mingsoft;
    mingsoft.SetContext(&ctx);
    ASSERT_EQ(mingsoft.Create(&host, CMingSoftSourceTree::kTreeId), 1);
    mingsoft.BuildTree();
    const QWidget* windows[] = {&polling, &tours, &finder, &strip, &mingsoft};
    const QString chineseCaption = polling.windowTitle();
    for (const QWidget* window : windows)
        EXPECT_NE(Lines(testsupport::CjkTexts(window)), "") << window->metaObject()->className();

    language.Switch(2);
    for (const QWidget* window : windows)
        EXPECT_EQ(Lines(testsupport::CjkTexts(window)), "") << window->metaObject()->className();
    EXPECT_EQ(strip.NoPicturesText(), QStringLiteral("This preview card shows no inputs"));

    language.Switch(0);
    EXPECT_EQ(polling.windowTitle(), chineseCaption);
    EXPECT_EQ(mingsoft.topLevelItem(0)->text(0), QStringLiteral("摄像机列表"));
    EXPECT_EQ(finder.windowTitle(), QStringLiteral("查找输入通道"));
}

}  // namespace englishcameras
