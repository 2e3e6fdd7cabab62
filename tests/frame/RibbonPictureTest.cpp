// Writes pictures of the main frame with its ribbon in Simplified Chinese, the scene buttons and
// the status bar, rendered offscreen, for a look by eye: <build>/frame-ribbon.png (the first
// category with the logo), frame-ribbon-basic.png (the second, with the power-off countdown) and
// frame-ribbon-tools.png.
#include "RibbonFrameSupport.h"

#include "scenes/SceneStore.h"
#include "ui/RibbonProgressBar.h"
#include "ui/RibbonStatusPane.h"

#include <QCoreApplication>
#include <QLinearGradient>
#include <QPainter>

#include <gtest/gtest.h>

using namespace frametest;

namespace {

// The owner's logo as an installation supplies it.
void WriteLogo(const QString& path)
{
    QImage logo(150, 44, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels; clearing it also keeps the corners outside the rounded
    // shape transparent.
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, 44);
    fill.setColorAt(0, QColor(0x2b, 0x6c, 0xb0));
    fill.setColorAt(1, QColor(0x17, 0x3f, 0x6e));
    painter.setBrush(fill);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(0.5, 0.5, 149, 43), 8, 8);
    QFont font = painter.font();
    font.setPixelSize(22);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(logo.rect(), Qt::AlignCenter, QStringLiteral("TESSALY"));
    // Painting has to be finished before the image is saved.
    painter.end();
    logo.save(path, "PNG");
}

TEST(ribbonpicture, WritesPicturesOfTheFrameWithTheRibbonInChinese)
{
    ScopedLayoutInputs inputs;
    // All modules are on, so the pictures include the screen control and version panels; the final
    // 0 selects Simplified Chinese.
    inputs.Set({0, 4, false, true, true, true, true, 0});
    testsupport::TempFolder folder;
    WriteLogo(folder.File("embededlogo.png"));
    // The logo, not the owner's banner, in the picture.
    ASSERT_TRUE(folder.Write("Controllers/Config/setting.ini", "[RunStatus]\r\nShowed=0\r\n"));
    ScopedDeviceList devices(DeviceXml(1, 1, "主控制器", 4) + DeviceXml(2, 1, "备用控制器", 4), 1);
    // Saved because this is a process-wide value that no scope object here restores. 60 gives the
    // countdown below more room than the 53 ticks it is sent.
    const int savedLockTime = g_nPowerLockTime;
    g_nPowerLockTime = 60;
    CSceneStore::GetInstance()->SetDeviceVersion(0x0010, 0x130501);

    // Declared outside the block so that the frame outlives the temporary application folder,
    // which is in force during construction, after the logo and settings have been written.
    std::unique_ptr<CMainFrame> frame;
    {
        testsupport::ScopedAppDir appDir(folder.Path());
        frame = BuildFrame();
    }
    // The commands' handlers are other rooms'; stand-ins show the elements enabled.
    CCommandRouter* router = frame->GetCommandRouter();
    for (CRibbonCategory* category : {frame->m_pCategories[0], frame->m_pCategories[1], frame->m_pCategories[2]}) {
        for (int p = 0; p < category->GetPanelCount(); ++p) {
            const CRibbonPanel* panel = category->GetPanel(p);
            for (int e = 0; e < panel->GetCount(); ++e) {
                const uint id = panel->GetElement(e)->GetID();
                // Commands that already have a handler keep it; an empty one is added just where
                // none exists.
                if (!router->HasCommandHandler(id))
                    router->AddCommand(id, [] {});
            }
        }
    }
    // Two states are forced for the picture, one button checked and one disabled. They must be
    // registered before the idle update below, which applies them.
    router->AddUpdate(33329, [](CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); });
    router->AddUpdate(33221, [](CCmdUI* pCmdUI) { pCmdUI->Enable(false); });

    CMyRibbonStatusBar& status = frame->m_wndStatusBar;
    status.AddElement(new CRibbonStatusPane(59142, "就绪"), "Status");
    auto* progress = new CRibbonProgressBar(32956, 200, 20);
    status.AddExtendedElement(progress, "Process");
    progress->SetRange(0, 100);
    progress->SetPos(60);

    auto* wall = new QWidget;
    // Without this a plain widget would not paint the palette's window colour.
    wall->setAutoFillBackground(true);
    QPalette colours = wall->palette();
    colours.setColor(QPalette::Window, QColor(0x4a, 0x50, 0x5a));
    wall->setPalette(colours);
    frame->setCentralWidget(wall);

    frame->m_wndSceneCaptionBar.SetActiveButton(3);
    frame->resize(1366, 520);
    frame->show();
    frame->m_wndRibbonBar.SetActiveCategory(frame->m_pCategories[0]);
    // Brings the buttons to their enabled and checked states before the events are processed and
    // the picture is taken.
    router->RunIdleUpdate();
    QCoreApplication::processEvents();
    // An empty rectangle would mean that the ribbon shows no logo, and the picture would miss its
    // purpose.
    EXPECT_FALSE(frame->m_wndRibbonBar.GetLogoRect().isEmpty());
    testsupport::WriteWindowPicture(*frame, "frame-ribbon.png");

    frame->m_wndRibbonBar.SetActiveCategory(frame->m_pCategories[1]);
    frame->m_wndRibbonBar.StartPowerOffCountdown();
    // Ticks are sent by hand, so the countdown is well advanced without waiting for a real timer.
    // The check below confirms it is still showing after 53 of them.
    for (int i = 0; i < 53; ++i)
        frame->m_wndRibbonBar.OnTimer(CQuorlinMainToolsBar::kCountdownTimer);
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame->m_wndRibbonBar.GetCountdownRect().isEmpty());
    testsupport::WriteWindowPicture(*frame, "frame-ribbon-basic.png");

    frame->m_wndRibbonBar.SetActiveCategory(frame->m_pCategories[2]);
    QCoreApplication::processEvents();
    testsupport::WriteWindowPicture(*frame, "frame-ribbon-tools.png");

    // Destroys the frame while the lock time and device version it ran with are still in force;
    // they are reset afterwards.
    frame.reset();
    g_nPowerLockTime = savedLockTime;
    CSceneStore::GetInstance()->SetDeviceVersion(0x0000, 0x130501);
}

}  // namespace
