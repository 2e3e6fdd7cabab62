// The frame's PTZ pad.
#include "frame/MainFrame.h"

CPTZDialog* CMainFrame::GetPtzPad()
{
    // A child of the frame, so it goes with the frame; hidden until a page shows it.
    auto* pad = findChild<CPTZDialog*>(QStringLiteral("ptzPad"), Qt::FindDirectChildrenOnly);
    if (!pad) {
        pad = new CPTZDialog(this);
        pad->setObjectName(QStringLiteral("ptzPad"));
        pad->hide();
    }
    return pad;
}
