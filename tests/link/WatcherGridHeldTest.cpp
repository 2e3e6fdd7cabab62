// The grid and resolution the connection watcher reads of a group when the link is back remake the
// panel as its window list does: while the operator works on the panel (a press, a menu, a dialog)
// both wait, and both are taken once that work ends. Against the simulated processor, with the
// whole frame; the watcher polls every 12 ms.
#include "link/ConnectFixture.h"

#include "link/ConnectionWatcher.h"
#include "link/WallReadSupport.h"
#include "wall/commands/UnreadRetry.h"
#include "wall/commands/WallChanges.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

namespace watchergridheldtest {

constexpr int kWaitMs = 20000;

class watcherGridHeld : public QuickLinkViewTest {
protected:
    void SetUp() override
    {
        // The retry reads nothing while the test runs: what is read is the watcher's.
        SetUpQuickLink(60000);
        UseSimController(4);
        g_nPanel = 0;
        ShowWall();
    }
    // processor-basic.json with group 0 laid out in two columns of two rows, its windows cut to them.
    static QByteArray TwoColumnWorld()
    {
        QJsonObject root = QJsonDocument::fromJson(wallreads::BasicWorld()).object();
        QJsonObject processor = root.value(QStringLiteral("processor")).toObject();
        QJsonArray groups = processor.value(QStringLiteral("groups")).toArray();
        QJsonObject group0 = groups[0].toObject();
        group0[QStringLiteral("cols")] = 2;
        QJsonArray windows = group0.value(QStringLiteral("windows")).toArray();
        for (qsizetype i = 0; i < windows.size(); ++i) {
            QJsonObject w = windows[i].toObject();
            QJsonArray rect = w.value(QStringLiteral("rect")).toArray();
            if (rect.size() == 4 && rect[2].toInt() > 3839)
                rect[2] = 3839;
            w[QStringLiteral("rect")] = rect;
            windows[i] = w;
        }
        group0[QStringLiteral("windows")] = windows;
        groups[0] = group0;
        processor[QStringLiteral("groups")] = groups;
        root[QStringLiteral("processor")] = processor;
        return QJsonDocument(root).toJson();
    }
};

TEST_F(watcherGridHeld, TheGridReadAtTheReturnWaitsForTheOperatorsWork)
{
    ASSERT_NO_FATAL_FAILURE(LoadScenario(wallreads::BasicWorld()));
    m_frame->m_bAutoCheckSourceList = 1;
    ASSERT_EQ(Connect(), 1);
    ASSERT_EQ(m_frame->m_PanelConfig[0].nCols, 3);

    ASSERT_TRUE(m_sim.Silence());
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_frame->m_bOnline == 0; }, kLinkWaitMs));
    ASSERT_NO_FATAL_FAILURE(LoadScenario(TwoColumnWorld()));
    // The operator's hand is on the panel as the link comes back and the watcher reads the group.
    std::shared_ptr<void> hold = m_view->HoldForOperator();
    ASSERT_TRUE(m_sim.Resume());
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_view->HoldsReadOf(0); }, kWaitMs)) << "the watcher read no list";
    EXPECT_EQ(m_frame->m_PanelConfig[0].nCols, 3) << "the grid was taken under the operator's hand";
    hold.reset();
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_frame->m_PanelConfig[0].nCols == 2 && !m_view->HoldsReadOf(0); },
                                kWaitMs));
    EXPECT_EQ(wallreads::ViewWindows(*m_view, 0), m_sim.WindowsById(0));
}

}  // namespace watchergridheldtest
