// The background dialog's OK against a simulated processor that refuses a wall's setting (a
// wall group it does not have) or does not answer: the operator is told which wall did not take
// its background, the daily log keeps a line, the dialog stays open and nothing of that wall is
// kept; the wall's notice goes once the processor takes its setting. A row of a wall the processor
// gave no setting for when the dialog opened goes only once the operator changed it.
#include "app/Globals.h"
#include "app/Log.h"
#include "app/OperatorNotice.h"
#include "platform/Profile.h"
#include "settings/CustomedTimeCtl.h"
#include "support/ProcessorLink.h"
#include "support/PromptRecorder.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"
#include "ui/XListCtrl.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace backgroundrefusalstest {

class RefusalBackgroundContext : public IBackgroundContext {
public:
    const tagPanelConfig* PanelConfigs() const override { return records; }
    QString BkmapFile() const override { return file; }
    bool PlatformMode() const override { return false; }
    bool NetworkController() const override { return true; }
    void StoreWallBackground(int nWall, const tagWallBackground& record) override { stored[nWall] = record; }
    void MarkOffline() override {}

    tagPanelConfig records[4] = {};
    QString file;
    std::map<int, tagWallBackground> stored;
};

// One picture in the memory; groups 0 and 1 of 2 x 2 screens. Group 2 is not there, until the
// world with it is loaded.
constexpr char kRefusalScenario[] = R"({"processor": {"machine": "dual_mode",
    "pictureMemory": {"pictures": [{"name": "one.bmp", "width": 1920, "height": 1080}]},
    "groups": [{"group": 0, "cols": 2, "rows": 2}, {"group": 1, "cols": 2, "rows": 2}]}})";
constexpr char kThreeGroupsScenario[] = R"({"processor": {"machine": "dual_mode",
    "pictureMemory": {"pictures": [{"name": "one.bmp", "width": 1920, "height": 1080}]},
    "groups": [{"group": 0, "cols": 2, "rows": 2}, {"group": 1, "cols": 2, "rows": 2},
               {"group": 2, "cols": 2, "rows": 2}]}})";

class backgroundRefusals : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SetLogDir(m_folder.Path() + "Log"));
        g_nProcessorType = 4;
        for (tagPanelConfig& r : m_context.records)
            r.nCols = r.nRows = 2;
        m_context.file = m_folder.File("Controllers/1/Config/Bkmap.ini");
        m_handlerBefore = SetOperatorNoticeHandler([this](const tagOperatorNotice& notice, bool bSucceeded) {
            if (bSucceeded) {
                m_standing.Clear(NoticeDevice(notice.failure, notice.args));
                return;
            }
            m_told << DeviceFailureText(notice, 0);
            m_standing.Tell(notice);
        });
        ASSERT_TRUE(m_folder.Write("world.json", Scenario()));
        ASSERT_TRUE(m_folder.Write("three.json", kThreeGroupsScenario));
        ASSERT_TRUE(m_sim.Start(m_folder.File("world.json")));
        m_link = std::make_unique<testsupport::ProcessorLink>(m_sim.Port());
        ASSERT_TRUE(m_link->Connected());
    }
    void TearDown() override
    {
        m_link.reset();
        SetOperatorNoticeHandler(std::move(m_handlerBefore));
        g_nProcessorType = m_nProcessorType;
    }

    virtual const char* Scenario() const { return kRefusalScenario; }

    // Walls 1 and 3 (rows 0 and 2) set to picture 1 over the group's top-left screen.
    static void SetWallsOneAndThree(CCustomedTimeCtl& dialog)
    {
        for (const int row : {0, 2}) {
            dialog.List()->SetCheckbox(row, 0, 1);
            dialog.List()->SetItemText(row, 5, "1");
            dialog.List()->SetItemText(row, 6, "1");
        }
    }
    QString Index(int wall) const
    {
        return platform::GetPrivateProfileString("setting", QStringLiteral("scr_%1_index").arg(wall), "(none)",
                                                 m_context.file);
    }

    testsupport::TempFolder m_folder;
    testsupport::SimProcess m_sim;
    std::unique_ptr<testsupport::ProcessorLink> m_link;
    RefusalBackgroundContext m_context;
    testsupport::PromptRecorder m_prompts;
    QStringList m_told;
    COperatorNotices m_standing;

private:
    OperatorNoticeHandler m_handlerBefore;
    int m_nProcessorType = g_nProcessorType;
};

TEST_F(backgroundRefusals, AWallGroupTheProcessorLacksIsNamedAndItsNoticeGoesOnceTaken)
{
    CCustomedTimeCtl dialog(m_context);
    SetWallsOneAndThree(dialog);
    dialog.OnOK();
    EXPECT_EQ(m_told, QStringList{QString::fromUtf8("拼接墙3未能设置底图")});
    EXPECT_EQ(m_standing.Text(1), QString::fromUtf8("拼接牆3未能設置底圖"));
    EXPECT_EQ(m_standing.Text(2), QStringLiteral("Wall 3 did not take its background picture"));
    EXPECT_TRUE(testsupport::DailyLogs(m_folder.Path() + "Log").contains(QString::fromUtf8("拼接墙3底图设置失败")));
    EXPECT_NE(QDialog::Accepted, dialog.result()) << "the dialog stays open";
    EXPECT_EQ(m_context.stored.count(2), 0u);
    EXPECT_EQ("(none)", Index(2));
    EXPECT_EQ("1,1,0,0,1,1", Index(0)) << "the wall before it was taken";
    EXPECT_TRUE(m_prompts.Texts().isEmpty()) << "told in the status bar, not in a box";

    // The processor now has the group: the wall's setting is taken and its notice goes. Wall 4,
    // whose group the processor did not give when the dialog opened and which the operator left
    // alone, is not sent: the dialog closes.
    ASSERT_TRUE(m_sim.Load(m_folder.File("three.json")));
    m_told.clear();
    dialog.OnOK();
    EXPECT_EQ("1,1,0,0,1,1", Index(2));
    EXPECT_FALSE(m_standing.Has(NoticeDevice(DeviceFailure::BackgroundNotSet, {"3"})));
    EXPECT_TRUE(m_told.isEmpty());
    EXPECT_EQ("(none)", Index(3));
    EXPECT_EQ(QDialog::Accepted, dialog.result());
}

TEST_F(backgroundRefusals, ASilentProcessorIsToldForTheFirstWall)
{
    CCustomedTimeCtl dialog(m_context);
    SetWallsOneAndThree(dialog);
    ASSERT_TRUE(m_sim.Silence());
    dialog.OnOK();
    EXPECT_EQ(m_told, QStringList{QString::fromUtf8("拼接墙1未能设置底图")});
    EXPECT_NE(QDialog::Accepted, dialog.result());
    EXPECT_TRUE(m_context.stored.empty());
    EXPECT_EQ("(none)", Index(0));
}

// The demo's processor: one wall group of 2 x 2 screens, two pictures in the memory. The dialog's
// other three rows are walls the processor lacks.
constexpr char kOneGroupScenario[] = R"({"processor": {"machine": "dual_mode",
    "pictureMemory": {"pictures": [{"name": "one.bmp", "width": 1920, "height": 1080},
                                   {"name": "two.bmp", "width": 1920, "height": 1080}]},
    "groups": [{"group": 0, "cols": 2, "rows": 2}]}})";

class backgroundRows : public backgroundRefusals {
protected:
    const char* Scenario() const override { return kOneGroupScenario; }
};

TEST_F(backgroundRows, OkWithWallOneSetClosesAndSendsNothingForTheUntouchedWalls)
{
    CCustomedTimeCtl dialog(m_context);
    dialog.List()->SetCheckbox(0, 0, 1);
    dialog.List()->SetItemText(0, 5, "2");
    dialog.List()->SetItemText(0, 6, "2");
    ASSERT_TRUE(m_sim.ResetCalls());
    dialog.OnOK();
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    EXPECT_TRUE(m_told.isEmpty());
    EXPECT_EQ(m_sim.CallCount("HT_SetBackgroundPicture"), 1) << "wall 1 only";
    const QJsonObject shown = m_sim.Processor().value("groups").toArray()[0].toObject().value("background").toObject();
    EXPECT_EQ(shown.value("enable").toInt(), 1);
    EXPECT_EQ(shown.value("width").toInt(), 2);
    EXPECT_EQ("1,1,0,0,2,2", Index(0));
    for (const int wall : {1, 2, 3})
        EXPECT_EQ("(none)", Index(wall)) << wall;
    EXPECT_EQ(m_context.stored.size(), 1u);
}

// Any cell the operator changes on the row of a wall the processor lacks makes the row go: the
// processor refuses it, the operator is told, and the dialog stays open.
TEST_F(backgroundRows, AChangedRowOfAMissingWallIsSentAndItsRefusalTold)
{
    const struct {
        const char* name;
        std::function<void(CXListCtrl*)> change;
    } changes[] = {
        {"enable", [](CXListCtrl* list) { list->SetCheckbox(1, 0, 1); }},
        {"picture", [](CXListCtrl* list) { list->SetCurSel(1, 2, 1); }},
        {"start row", [](CXListCtrl* list) { list->SetItemText(1, 3, "1"); }},
        {"start column", [](CXListCtrl* list) { list->SetItemText(1, 4, "1"); }},
        {"height", [](CXListCtrl* list) { list->SetItemText(1, 5, "1"); }},
        {"width", [](CXListCtrl* list) { list->SetItemText(1, 6, "1"); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        m_told.clear();
        CCustomedTimeCtl dialog(m_context);
        c.change(dialog.List());
        ASSERT_TRUE(m_sim.ResetCalls());
        dialog.OnOK();
        EXPECT_EQ(m_told, QStringList{QString::fromUtf8("拼接墙2未能设置底图")});
        EXPECT_NE(QDialog::Accepted, dialog.result());
        EXPECT_EQ(m_sim.CallCount("HT_SetBackgroundPicture"), 2) << "wall 1, as it was read, then wall 2";
        EXPECT_EQ("(none)", Index(1));
    }
}

}  // namespace backgroundrefusalstest
