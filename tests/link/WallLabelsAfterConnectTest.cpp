// The wall after a connect to the simulator: the processor's windows in the view with their
// captions and label lines, rendered offscreen to <build>/wall-after-connect.png for a look by eye.
#include "ConnectFixture.h"

#include "app/LockWinTable.h"
#include "wall/view/ExampleView.h"

#include <QCoreApplication>
#include <QRegion>

namespace {

const QByteArray kScenario =
    R"({"processor": {"machine": "dual_mode", "models": {"ostrel": 1},
        "inputCards": [{"slot": 1, "name": "DVI-1", "type": 2, "mask": 1},
                       {"slot": 65, "name": "VGA", "type": 3, "mask": 1}],
        "groups": [{"group": 0, "enabled": 1, "cols": 3, "rows": 2, "gapH": 0, "gapV": 0,
          "resolution": {"mode": 3, "lineRate": 1125, "pixelRate": 2200, "refreshRate": 60, "hFrontPorch": 88,
                         "vFrontPorch": 4, "height": 1080, "width": 1920, "hSyncWidth": 44, "vSyncWidth": 5,
                         "hPolarity": 1, "vPolarity": 1},
          "windows": [
            {"id": 0, "card": 1, "channel": 1, "cut": [0, 1920, 0, 1080], "rect": [0, 0, 1919, 1079]},
            {"id": 3, "card": 65, "channel": 1, "cut": [0, 1920, 0, 1080], "rect": [1920, 1080, 5759, 2159]}]}]}})";

class wallLabelsAfterConnect : public ConnectViewTest {};

}  // namespace

TEST_F(wallLabelsAfterConnect, TheProcessorsWindowsShowTheirCaptionsAndLabels)
{
    LoadScenario(kScenario);
    UseSimController(4);
    ASSERT_EQ(Connect(), 1);
    ASSERT_EQ(m_view->m_wall.windows[0].size(), 2u);

    // Windows read back from the processor are coloured like opened ones, never black under
    // the black label text.
    for (size_t n = 0; n < m_view->m_wall.windows[0].size(); ++n) {
        const tagWallWindow& w = m_view->m_wall.windows[0][n];
        EXPECT_EQ(w.clrFill, m_view->MakeWindowColor(static_cast<int>(n))) << n;
        EXPECT_EQ(w.clrCaption, 0xFF6464u) << n;
    }
    m_view->resize(1000, 700);
    m_view->show();
    QCoreApplication::processEvents();
    m_view->OnInitialUpdate();
    m_view->PaintWall(QRegion(m_view->viewport()->rect()));

    EXPECT_EQ(m_view->m_wall.windows[0][0].Name(), QStringLiteral("Win-0"));
    EXPECT_EQ(m_view->m_wall.windows[0][1].Name(), QStringLiteral("Win-3"));
    // Label ink under the caption of the first window.
    const CRect rc = m_view->m_wall.windows[0][0].rcWindow;
    const CPoint scroll = m_view->GetScrollPosition();
    int ink = 0;
    for (int y = rc.top + 16; y < rc.top + 48; ++y)
        for (int x = rc.left + 3; x < rc.right - 2; ++x)
            ink += m_view->BackBuffer().pixelColor(x - scroll.x, y - scroll.y) == QColor(0, 0, 0) ? 1 : 0;
    EXPECT_GT(ink, 0);
    ASSERT_TRUE(m_view->BackBuffer().save(QStringLiteral(TESSALY_BINARY_DIR "/wall-after-connect.png"), "PNG"));
}
