// The outside programs and documents the frame starts (frame/OutsideTools.h) and the edit of the
// tool list.
#include "frame/MainFrame.h"

#include "app/DialogResult.h"
#include "app/TessalyApp.h"
#include "frame/OutsideTools.h"

void CMainFrame::OpenEdidEditor()
{
    COutsideTools::StartEditor(theApp.g_strAppDir, QString::fromLatin1(COutsideTools::kEdidEditor),
                               QString::fromLatin1(COutsideTools::kEdidEditor));
}

void CMainFrame::OpenEEdit()
{
    COutsideTools::StartEditor(theApp.g_strAppDir,
                               QString::fromLatin1(COutsideTools::kEEditFolder) + QLatin1String(COutsideTools::kEEdit),
                               QString::fromLatin1(COutsideTools::kEEdit));
}

void CMainFrame::OpenToolByIndex(int n)
{
    COutsideTools::StartTool(theApp.m_arrExtPlatforms, n);
}

void CMainFrame::SetOutsideToolButtons()
{
    tagFrameDialogIo io{theApp.m_arrExtPlatforms, {}};
    if (RunFrameDialog(QStringLiteral("CExPlatformToolBox"), this, &io) != IDOK)
        return;
    // The tool list keeps what it took at its OK; a list handed back is still to be taken.
    if (const auto* tools = std::any_cast<std::vector<tagExtPlatform>>(&io.output))
        theApp.TakeExtPlatforms(*tools);
    RebuildRibbon(2);
}

void CMainFrame::OpenDocFolderFiles()
{
    // The documents' windows must be able to come over the frame.
    if (windowFlags() & Qt::WindowStaysOnTopHint) {
        const bool visible = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, false);
        if (visible)
            show();  // a change of the flags hides the window
    }
    COutsideTools::OpenDocuments(theApp.g_strAppDir + QStringLiteral("Doc\\"));
}
