// A busy wall for the view's benchmarks: a panel of 8 x 8 screens of 1920 x 1080 (two placement
// cells each way) with 256 windows, one per placement cell, in a 1600 x 900 view; on request a
// bank of 4 x 4 monitors on each side, one monitor highlighted and one under the cursor.
#pragma once

#include "BusyPanel.h"
#include "frame/wall/FrameWallView.h"

#include <QApplication>

struct BusyWall {
    CWallViewContext context;
    CWallPaintContext paint;
    CFrameWallView view{nullptr, &context};

    // varied: some windows selected, locked or of another kind, and screen names shown, as a
    // real wall has; topLevel: zoomed in as far as the ladder goes; banks: two monitor banks.
    explicit BusyWall(bool varied = false, bool topLevel = false, bool banks = false)
    {
        context.nProcessorType = 4;
        for (tagPanelConfig& cfg : context.panelConfig) {
            MakeBusyPanel(cfg);
            if (banks) {
                cfg.nBank1Cols() = cfg.nBank1Rows() = 4;
                cfg.nBank2Cols() = cfg.nBank2Rows() = 4;
                cfg.bBank1 = cfg.bBank2 = 1;
            }
        }
        if (varied)
            paint.bShowScreenNames[0] = 1;
        view.SetPaintContext(&paint);
        view.resize(1600, 900);
        view.show();
        QApplication::processEvents();
        view.OnInitialUpdate();

        const int cellW = 960;
        const int cellH = 540;
        for (int i = 0; i < 256; ++i) {
            tagWallWindow w;
            w.nPos = i;
            w.nGroup = 0;
            w.rcWall = {(i % 16) * cellW, (i / 16) * cellH, (i % 16 + 1) * cellW - 1, (i / 16 + 1) * cellH - 1};
            w.clrFill = 0x00C08040u + static_cast<unsigned>(i);
            if (varied) {
                w.clrCaption = 0xFF6464;
                w.bSelected = i % 7 == 0;
                w.bLocked = i % 11 == 0;
                w.nKind = i % 13 == 0 ? 6 : 1;
            }
            w.SetName(QStringLiteral("Win-%1").arg(i));
            view.m_wall.PlaceFromWallRect(w, 0);
            view.m_wall.windows[0].push_back(w);
        }
        view.m_wall.RelayoutWindows(0);
        if (topLevel) {
            const tagZoomSteps& zoom = view.m_layout.ZoomSteps(0, CWallLayout::LayoutKind(context.panelConfig[0]));
            for (int k = 0; k < CWallLayout::kMaxZoomLevels; ++k) {
                const int before = zoom.nCurrent;
                view.OnMouseWheel(120);
                if (zoom.nCurrent == before)
                    break;
            }
        }
        if (banks && !view.m_wall.bank1[0].monitors.empty()) {
            view.m_wall.bank2[0].monitors.front().bHighlight = 1;
            tagMonitorProp& hovered = view.m_wall.bank1[0].monitors.front();
            hovered.bHover = 1;
            const CPoint scroll = view.GetScrollPosition();
            const QPoint client((hovered.rc.left + hovered.rc.right) / 2 - scroll.x,
                                (hovered.rc.top + hovered.rc.bottom) / 2 - scroll.y);
            const QPoint global = view.viewport()->mapToGlobal(client);
            view.SetCursorSource([global] { return global; });
        }
        QApplication::processEvents();
    }
};
