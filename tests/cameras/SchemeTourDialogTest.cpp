// The scheme-tour dialog against the simulated platform, its two lists, and the save-scheme
// dialog.
#include "app/Globals.h"
#include "app/TessalyApp.h"
#include "cameras/CameraSchemeLoopDlg.h"
#include "cameras/SchemeList.h"
#include "cameras/SchemeSaveDlg.h"
#include "devices/clientsdk/ClientSdkSchemes.h"
#include "platform/CodePage.h"
#include "support/PlatformMode.h"
#include "support/PromptRecorder.h"
#include "support/SimProcess.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace ClientSDK;

namespace {

// Converts text to the byte form in which the table keeps its names. Expectations on table names
// with Chinese text have to pass through here, while plain ASCII names can be written as literals.
std::string Gbk(const QString& text)
{
    return platform::ToAnsi(text);
}

// Takes the name as Qt text and converts it for the table, so a test can use the same text for the
// stored name and for what the dialog shows.
tagSchemeTour DialogTour(int id, const QString& name, int seconds, std::list<int> schemes)
{
    tagSchemeTour t;
    t.nId = id;
    t.strName = Gbk(name);
    t.nLoopSeconds = seconds;
    t.lstSchemeIds = std::move(schemes);
    return t;
}

// Reads the ids behind the rows from top to bottom, so order is checked without depending on the
// displayed text.
std::vector<int> RowData(const CSchemeList* list)
{
    std::vector<int> data;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        data.push_back(list->GetRowData(row));
    return data;
}

class scheme_tour_dialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario(QStringLiteral("platform-basic.json"))));
        ASSERT_TRUE(testsupport::EnterPlatformMode(m_sim, "P-001"));  // which runs tours 11 and 12
        g_nPanel = 0;
        CSchemeListTable* table = GetSchemeListTable();
        // The table is shared by the whole process, so anything in it is removed before the
        // dialog's data goes in.
        table->Clear();
        table->SetSchemeMap(0, {{7, {{1, Gbk(QStringLiteral("大门"))}, {2, "Yard"}, {3, "Hall"}}}});
        // The empty list matters. Without an entry for scene 7, SaveTour would answer 0 and an
        // added tour would never reach the table.
        table->SetTourMap(0, {{7, {}}});
    }

    void TearDown() override
    {
        testsupport::LeavePlatformMode();
        GetSchemeListTable()->Clear();
        g_nPanel = 0;
    }

    // The tours the simulated processor keeps, by id.
    QJsonObject SimTour(int id)
    {
        // Reads the simulator's own record, which tells what the platform received and not what
        // the dialog shows. An empty object means that device P-001 has no such tour.
        for (const QJsonValue& d : m_sim.Platform().value(QStringLiteral("devices")).toArray()) {
            if (d.toObject().value(QStringLiteral("id")).toString() != QLatin1String("P-001"))
                continue;
            for (const QJsonValue& t : d.toObject().value(QStringLiteral("tours")).toArray())
                if (t.toObject().value(QStringLiteral("tour")).toInt() == id)
                    return t.toObject();
        }
        return {};
    }
    // Tours 11 and 12 run from the start, so they appear in the expected lists next to a tour
    // started by a test. The check is an EXPECT because a fatal assertion cannot be used in a
    // function that returns a value.
    std::vector<int> Running()
    {
        std::list<int> tours;
        EXPECT_EQ(client_query_poll_status(g_nClientSdkHandle, "P-001", tours), CLIENT_SUCCESS);
        return std::vector<int>(tours.begin(), tours.end());
    }
    // A missing array gives an empty vector, and an entry that is not a number reads as 0.
    static std::vector<int> Ints(const QJsonValue& value)
    {
        std::vector<int> out;
        for (const QJsonValue& v : value.toArray())
            out.push_back(v.toInt());
        return out;
    }
    // When scene 7 has no entry, GetTourList answers 0 and leaves the list alone, so the result is
    // empty.
    std::list<tagSchemeTour> TableTours()
    {
        std::list<tagSchemeTour> tours;
        GetSchemeListTable()->GetTourList(0, 7, &tours);
        return tours;
    }
    // Shows scene 7 with one scheme listed and adds a tour of it; the tour's id.
    int AddTour(const QString& name = QStringLiteral("夜间"), const QString& seconds = QStringLiteral("45"))
    {
        // Loading an empty list removes the rows of an earlier call. A row present after OnAdd is
        // therefore the new one, and no row means the add was refused, which is reported as -1.
        dlg.LoadTours(7, {});
        dlg.AddScheme(7, 2, QStringLiteral("Yard"));
        dlg.NameEdit()->setText(name);
        dlg.TimeEdit()->setText(seconds);
        dlg.OnAdd();
        const int rows = dlg.TourList()->topLevelItemCount();
        return rows ? dlg.TourList()->GetRowData(rows - 1) : -1;
    }
    // Clears first, so that exactly this row is selected, whatever was selected before.
    void SelectTour(int row)
    {
        dlg.TourList()->clearSelection();
        dlg.TourList()->topLevelItem(row)->setSelected(true);
    }

    // The order matters: the simulator and the prompt recorder exist before the dialog is built,
    // and both outlive it.
    testsupport::SimProcess m_sim;
    testsupport::PromptRecorder prompts;
    CCameraSchemeLoopDlg dlg;
};

}  // namespace

TEST_F(scheme_tour_dialog, LoopTimesUpToThirtySecondsAreRefused)
{
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("预案轮巡设置"));
    EXPECT_EQ(dlg.TimeEdit()->text(), QStringLiteral("60"));
    // -1 means that the dialog has neither started a tour nor found one running.
    EXPECT_EQ(dlg.m_nPollScene, -1);
    EXPECT_EQ(dlg.m_nPollTour, -1);
    const struct {
        const char* time;
        // The limit is exclusive: 30 is refused and 31 accepted. An empty field, "abc" and a
        // negative time are refused with the same message, while "45s" passes in spite of its
        // trailing letter.
        bool accepted;
    } cases[] = {{"30", false}, {"", false}, {"abc", false}, {"-45", false}, {"31", true}, {"45s", true}};
    for (const auto& c : cases) {
        // Prompts and call counts are cleared for each case, so a 0 or 1 below belongs to this
        // case alone.
        prompts.Forget();
        ASSERT_TRUE(m_sim.ResetCalls());
        AddTour(QStringLiteral("t"), QString::fromLatin1(c.time));
        // A refused time must be caught in the dialog: the platform gets no save call for it.
        EXPECT_EQ(m_sim.CallCount(QStringLiteral("client_save_scheme_poll")), c.accepted ? 1 : 0) << c.time;
        EXPECT_EQ(prompts.Texts(), c.accepted ? QStringList() : QStringList{QStringLiteral("轮巡时间应该大于 30 秒")})
            << c.time;
    }
    // Two of the six times were accepted, 31 and 45s, and each added one tour.
    EXPECT_EQ(TableTours().size(), 2u);
}

TEST_F(scheme_tour_dialog, AddNeedsSchemesAndKeepsTheTourUnderThePlatformsId)
{
    dlg.LoadTours(7, {});
    ASSERT_TRUE(m_sim.ResetCalls());
    dlg.OnAdd();
    EXPECT_EQ(prompts.Texts(), QStringList{QStringLiteral("预案列表项不能为 0")});
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("client_save_scheme_poll")), 0);

    prompts.Forget();
    // Scheme 3 is added before scheme 1, so a step that sorted the ids would show. Both the table
    // and the platform must keep {3, 1}.
    dlg.AddScheme(7, 3, QStringLiteral("Hall"));
    dlg.AddScheme(7, 1, QStringLiteral("大门"));
    dlg.NameEdit()->setText(QStringLiteral("夜间"));
    dlg.TimeEdit()->setText(QStringLiteral("45"));
    dlg.OnAdd();
    EXPECT_TRUE(prompts.Texts().isEmpty());

    // The platform numbers its tours; 11 and 12 are taken, so this one is 1.
    ASSERT_EQ(RowData(dlg.TourList()), std::vector<int>{1});
    EXPECT_EQ(dlg.TourList()->topLevelItem(0)->text(1), QStringLiteral("夜间"));
    const std::list<tagSchemeTour> tours = TableTours();
    ASSERT_EQ(tours.size(), 1u);
    EXPECT_EQ(tours.front().nId, 1);
    EXPECT_EQ(tours.front().strName, Gbk(QStringLiteral("夜间")));
    EXPECT_EQ(tours.front().nLoopSeconds, 45);
    EXPECT_EQ(tours.front().lstSchemeIds, (std::list<int>{3, 1}));
    // Checks the platform's own copy as well, since the table could be right while the request
    // carried a wrong scene, wall or order.
    const QJsonObject kept = SimTour(1);
    EXPECT_EQ(kept.value(QStringLiteral("scene")).toInt(), 7);
    EXPECT_EQ(kept.value(QStringLiteral("wall")).toInt(), 0);
    EXPECT_EQ(kept.value(QStringLiteral("name")).toString(), QStringLiteral("夜间"));
    EXPECT_EQ(Ints(kept.value(QStringLiteral("schemes"))), (std::vector<int>{3, 1}));

    // A scene without tours in the table still shows the new row; the table adds nothing.
    GetSchemeListTable()->SetTourMap(0, {});
    AddTour(QStringLiteral("b"));
    EXPECT_EQ(dlg.TourList()->topLevelItemCount(), 1);
    EXPECT_TRUE(TableTours().empty());
}

TEST_F(scheme_tour_dialog, UpdateNeedsASelectedTourAndSendsTheSchemesAsListed)
{
    const int tour = AddTour();
    ASSERT_GT(tour, 0);
    // AddTour listed scheme 2 alone, so removing row 0 leaves the scheme list empty for the update
    // below.
    dlg.SchemeList()->topLevelItem(0)->setSelected(true);
    dlg.OnRemoveScheme();
    ASSERT_EQ(dlg.SchemeList()->topLevelItemCount(), 0);
    EXPECT_EQ(TableTours().front().lstSchemeIds, std::list<int>{2}) << "removing a row leaves the table";

    prompts.Forget();
    // With no row selected the update has no target and must ask for one, even though the list
    // holds a tour.
    dlg.TourList()->clearSelection();
    dlg.OnUpdate();
    EXPECT_EQ(prompts.Texts(), QStringList{QStringLiteral("选择要更新的预案轮巡项")});

    prompts.Forget();
    SelectTour(0);
    dlg.NameEdit()->setText(QStringLiteral("白天"));
    dlg.TimeEdit()->setText(QStringLiteral("90"));
    dlg.OnUpdate();
    EXPECT_EQ(prompts.Texts(), QStringList{QStringLiteral("更新成功")});
    EXPECT_TRUE(Ints(SimTour(tour).value(QStringLiteral("schemes"))).empty()) << "an empty list is sent as it is";
    EXPECT_EQ(SimTour(tour).value(QStringLiteral("loop")).toInt(), 90);
    EXPECT_EQ(dlg.TourList()->topLevelItem(0)->text(1), QStringLiteral("白天"));
    EXPECT_TRUE(TableTours().front().lstSchemeIds.empty());
    EXPECT_EQ(TableTours().front().strName, Gbk(QStringLiteral("白天")));

    // A tour the platform no longer has: its refusal is told and the table stays.
    ASSERT_EQ(client_delete_scheme_poll(g_nClientSdkHandle, "P-001", 7, tour), CLIENT_SUCCESS);
    prompts.Forget();
    dlg.NameEdit()->setText(QStringLiteral("x"));
    dlg.OnUpdate();
    EXPECT_EQ(prompts.Texts(), QStringList{QStringLiteral("用户操作失败 , 代码=-6")});
    EXPECT_EQ(TableTours().front().strName, Gbk(QStringLiteral("白天")));
}

TEST_F(scheme_tour_dialog, StartNeedsACheckedTourAndStopEndsOnlyWhatRuns)
{
    // Nothing started or found running: stop calls nothing at all.
    ASSERT_TRUE(m_sim.ResetCalls());
    dlg.OnStop();
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("client_enable_scheme_poll")), 0);
    EXPECT_TRUE(prompts.Texts().isEmpty());

    const int tour = AddTour();
    prompts.Forget();
    // The new row is listed but not checked, so start must ask for a choice and call nothing.
    dlg.OnStart();
    EXPECT_EQ(prompts.Texts(), QStringList{QStringLiteral("请选择预案轮巡项 ")});
    EXPECT_EQ(m_sim.CallCount(QStringLiteral("client_enable_scheme_poll")), 0);

    dlg.TourList()->SetRowChecked(0, true);
    dlg.OnStart();
    // The new tour joins 11 and 12 and does not replace them, so a start leaves other running
    // tours alone.
    EXPECT_EQ(Running(), (std::vector<int>{11, 12, tour}));
    EXPECT_FALSE(dlg.StartButton()->isEnabled());
    EXPECT_TRUE(dlg.StopButton()->isEnabled());
    EXPECT_EQ(dlg.m_nPollScene, 7);
    EXPECT_EQ(dlg.m_nPollTour, tour);

    dlg.OnStop();
    // Stop ends the tour held in m_nPollTour. Tours 11 and 12, which this dialog did not start, go
    // on running.
    EXPECT_EQ(Running(), (std::vector<int>{11, 12}));
    EXPECT_TRUE(dlg.StartButton()->isEnabled());
    EXPECT_FALSE(dlg.StopButton()->isEnabled());
    EXPECT_EQ(dlg.m_nPollTour, tour) << "the members keep what was stopped";

    // A refused start leaves the buttons as they were.
    ASSERT_TRUE(m_sim.Command(QStringLiteral("platform answer client_enable_scheme_poll -1")));
    prompts.Forget();
    dlg.OnStart();
    EXPECT_EQ(prompts.Texts(), QStringList{QStringLiteral("用户操作失败 , 代码=-1")});
    // The start button has to stay usable, because nothing was started and the user may want to
    // try again.
    EXPECT_TRUE(dlg.StartButton()->isEnabled());
}

TEST_F(scheme_tour_dialog, ADeleteRefusedKeepsRowAndTable)
{
    const int tour = AddTour();
    SelectTour(0);
    ASSERT_TRUE(m_sim.Command(QStringLiteral("platform answer client_delete_scheme_poll 403")));
    prompts.Forget();
    dlg.OnDelete();
    // 403 has a message of its own, whereas -1, -3 and -6 share the general failure text with the
    // code added.
    EXPECT_EQ(prompts.Texts(), QStringList{QStringLiteral("用户没有该项权限操作 , 代码=403")});
    EXPECT_EQ(RowData(dlg.TourList()), std::vector<int>{tour});
    EXPECT_EQ(TableTours().size(), 1u);

    // A platform that does not answer fails the call within the SDK's time-out.
    ASSERT_TRUE(m_sim.Command(QStringLiteral("platform answer client_delete_scheme_poll 0")));
    ASSERT_TRUE(m_sim.Silence());
    prompts.Forget();
    dlg.OnDelete();
    EXPECT_EQ(prompts.Texts(), QStringList{QStringLiteral("用户操作失败 , 代码=-3")});
    EXPECT_EQ(TableTours().size(), 1u);
    ASSERT_TRUE(m_sim.Resume());

    // Logged in again, the delete goes through: row, table entry and the platform's tour go.
    theApp.LogoutClientSdk();
    ASSERT_GE(theApp.LoginClientSdk(QStringLiteral("127.0.0.1"), m_sim.Port(), QStringLiteral("op"),
                                    QStringLiteral("secret")),
              0);
    prompts.Forget();
    // The row chosen by SelectTour is still selected after two failed deletes, so the same request
    // can simply be repeated.
    dlg.OnDelete();
    EXPECT_TRUE(prompts.Texts().isEmpty());
    EXPECT_EQ(dlg.TourList()->topLevelItemCount(), 0);
    EXPECT_TRUE(TableTours().empty());
    EXPECT_TRUE(SimTour(tour).isEmpty());

    dlg.OnDelete();  // nothing selected: nothing happens
    EXPECT_TRUE(prompts.Texts().isEmpty());
}

TEST_F(scheme_tour_dialog, DroppedSchemesComeOnlyFromTheSceneShownAndOnlyOnce)
{
    dlg.LoadTours(7, {});
    // Scene 7 is shown, so a scheme of scene 8 is ignored even though scheme 1 also exists in
    // scene 7. The third call repeats scheme 1, and the first name stays.
    dlg.AddScheme(8, 1, QStringLiteral("other scene"));
    dlg.AddScheme(7, 1, QStringLiteral("大门"));
    dlg.AddScheme(7, 1, QStringLiteral("again"));
    EXPECT_EQ(RowData(dlg.SchemeList()), std::vector<int>{1});
    EXPECT_EQ(dlg.SchemeList()->topLevelItem(0)->text(1), QStringLiteral("大门"));

    QRect rect;
    EXPECT_EQ(dlg.GetSchemeListRect(&rect), 0) << "hidden: no drop target";
    dlg.show();
    ASSERT_EQ(dlg.GetSchemeListRect(&rect), 1);
    EXPECT_EQ(rect.size(), dlg.SchemeList()->size());
    // The rectangle is in screen coordinates: its corner is the list's own origin mapped to the
    // screen.
    EXPECT_EQ(rect.topLeft(), dlg.SchemeList()->mapToGlobal(QPoint(0, 0)));
}

TEST_F(scheme_tour_dialog, LoadToursShowsTheFirstToursSchemesAndChecksTheRunningTour)
{
    // Tour 11 names scheme 9, which scene 7 lacks, and it is also one of the tours running on the
    // platform. Tour 5 is neither running nor first.
    const std::list<tagSchemeTour> tours = {DialogTour(11, QStringLiteral("早班"), 75, {2, 9, 1}),
                                            DialogTour(5, QStringLiteral("Late"), 40, {3})};
    GetSchemeListTable()->SetTourMap(0, {{7, tours}});
    dlg.LoadTours(7, tours);
    EXPECT_EQ(dlg.m_nScene, 7);
    EXPECT_EQ(RowData(dlg.TourList()), (std::vector<int>{11, 5}));
    // The ids {2, 9, 1} become the rows 2 and 1: the unknown scheme is left out and the order of
    // the rest is kept.
    EXPECT_EQ(RowData(dlg.SchemeList()), (std::vector<int>{2, 1})) << "scheme 9 is not in the scene";
    EXPECT_EQ(dlg.SchemeList()->topLevelItem(1)->text(1), QStringLiteral("大门"));
    EXPECT_EQ(dlg.TimeEdit()->text(), QStringLiteral("75"));
    EXPECT_EQ(dlg.NameEdit()->text(), QStringLiteral("早班"));

    // The platform runs tour 11: it is checked, and only "停止" is offered.
    EXPECT_TRUE(dlg.TourList()->IsRowChecked(0));
    EXPECT_FALSE(dlg.TourList()->IsRowChecked(1));
    EXPECT_FALSE(dlg.StartButton()->isEnabled());
    EXPECT_TRUE(dlg.StopButton()->isEnabled());
    // The running tours are 11 and 12 and the rows are 11 and 5, so 11 is the match. The dialog
    // takes it over as if it had started it.
    EXPECT_EQ(dlg.m_nPollScene, 7);
    EXPECT_EQ(dlg.m_nPollTour, 11);

    // Stopped, nothing runs: no check, only "开始".
    dlg.OnStop();
    // Stop works on a tour that was found running and not started here, and it leaves tour 12
    // alone.
    EXPECT_EQ(Running(), std::vector<int>{12});
    // Tour 12 still runs but is not among the rows 11 and 5, so this load finds nothing to check
    // or to stop.
    dlg.LoadTours(7, tours);
    EXPECT_FALSE(dlg.TourList()->IsRowChecked(0));
    EXPECT_TRUE(dlg.StartButton()->isEnabled());
    EXPECT_FALSE(dlg.StopButton()->isEnabled());
}

TEST_F(scheme_tour_dialog, ClicksOnATourRowShowItsSchemesOrKeepOneCheck)
{
    const std::list<tagSchemeTour> tours = {DialogTour(21, QStringLiteral("A"), 40, {1}),
                                            DialogTour(22, QStringLiteral("B"), 50, {3, 2})};
    GetSchemeListTable()->SetTourMap(0, {{7, tours}});
    dlg.LoadTours(7, tours);
    dlg.resize(800, 600);
    dlg.show();
    // The click below is aimed by a row's rectangle, so the window has to be exposed and laid out
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));

    // A click right of the check-box zone shows that tour.
    CSchemeList* list = dlg.TourList();
    const QRect second = list->visualItemRect(list->topLevelItem(1));
    // Item views take mouse events on their viewport, not on the outer widget. The click lies 60
    // pixels right of the row's left edge, beyond the check-box zone, while the 10 passed to
    // OnTourClick further down is inside it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(second.left() + 60, second.center().y()));
    EXPECT_EQ(dlg.NameEdit()->text(), QStringLiteral("B"));
    EXPECT_EQ(dlg.TimeEdit()->text(), QStringLiteral("50"));
    EXPECT_EQ(RowData(dlg.SchemeList()), (std::vector<int>{3, 2}));

    // Checking one tour unchecks the other; a click in the zone unchecks every other row.
    list->SetRowChecked(0, true);
    list->SetRowChecked(1, true);
    EXPECT_FALSE(list->IsRowChecked(0));
    EXPECT_TRUE(list->IsRowChecked(1));
    // Changes the check state on the item itself and not through SetRowChecked. The other row must
    // lose its check this way too.
    list->topLevelItem(0)->setData(0, Qt::CheckStateRole, Qt::Checked);
    EXPECT_FALSE(list->IsRowChecked(1));
    // Row 1 is clicked inside the zone, so row 0, checked just before, loses its check.
    dlg.OnTourClick(1, 10);
    EXPECT_FALSE(list->IsRowChecked(0));
    EXPECT_EQ(RowData(dlg.SchemeList()), (std::vector<int>{3, 2})) << "a click in the zone shows nothing new";

    // A left click on the dialog's background is taken and goes no further.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), dlg.mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // A new QMouseEvent counts as accepted. Without this call the check below would pass even if
    // the dialog did nothing with the event.
    press.ignore();
    QApplication::sendEvent(&dlg, &press);
    EXPECT_TRUE(press.isAccepted());
}

// ---- The lists ------------------------------------------------------------------------------------

namespace {

class scheme_list : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.setHeaderLabels({QStringLiteral("ID"), QStringLiteral("名称")});
        // The rows go in as 3, 1, 2. By code point the names sort "B", "a", "b", which gives 1, 2,
        // 3; a comparison that ignored case would put 2 first.
        for (const auto& [id, name] : std::vector<std::pair<int, const char*>>{{3, "b"}, {1, "B"}, {2, "a"}})
            list.AddRow(id, QString::fromLatin1(name));
    }
    // Sends the event to the viewport, aimed at the middle of a row. The buttons argument is the
    // held state, which Qt keeps apart from the button that caused the event: left for a press or
    // a drag, none once it is released.
    void Send(QEvent::Type type, int row, Qt::MouseButtons buttons, QPoint offset = {})
    {
        const QRect rect = list.visualItemRect(list.topLevelItem(row));
        const QPoint at = rect.center() + offset;
        QMouseEvent e(type, at, list.viewport()->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &e);
    }
    std::vector<QString> Texts(int column) const
    {
        std::vector<QString> texts;
        for (int row = 0; row < list.topLevelItemCount(); ++row)
            texts.push_back(list.topLevelItem(row)->text(column));
        return texts;
    }

    CSchemeList list;
};

}  // namespace

TEST_F(scheme_list, RowsCompareByIdOrCaseSensitiveName)
{
    const struct {
        // a and b are scheme ids, not row numbers. A column the list does not have compares as
        // equal, and id 99 reads as an empty name, so "B" comes after it.
        int a, b, column, result;
    } cases[] = {{1, 3, 0, -1}, {3, 1, 0, 1}, {2, 2, 0, 0}, {3, 1, 1, 1},  // "b" after "B"
                 {2, 3, 1, -1}, {1, 1, 1, 0}, {1, 3, 2, 0}, {1, 99, 1, 1}};   // a missing row reads empty
    for (const auto& c : cases)
        EXPECT_EQ(list.OnCompareItems(c.a, c.b, c.column), c.result) << c.a << " " << c.b << " " << c.column;
    // The first click on the name header sorts upwards, and the second on the same header turns
    // the order round.
    list.OnHeaderClicked(1);
    EXPECT_EQ(RowData(&list), (std::vector<int>{1, 2, 3}));
    list.OnHeaderClicked(1);
    EXPECT_EQ(RowData(&list), (std::vector<int>{3, 2, 1}));
}

TEST_F(scheme_list, ADragSwapsTheTwoRowsAndTheSelectionStays)
{
    list.resize(300, 200);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    Send(QEvent::MouseButtonPress, 0, Qt::LeftButton);
    ASSERT_TRUE(list.topLevelItem(0)->isSelected());
    // Moving with the left button held is what starts the drag, and m_nDragItem then keeps the row
    // where it began.
    Send(QEvent::MouseMove, 2, Qt::LeftButton);
    EXPECT_TRUE(list.IsDragging());
    EXPECT_EQ(list.m_nDragItem, 0);
    EXPECT_TRUE(list.topLevelItem(0)->isSelected()) << "the held button does not sweep the selection";
    Send(QEvent::MouseButtonRelease, 2, Qt::NoButton);
    EXPECT_FALSE(list.IsDragging());
    // Rows 0 and 2 change places, so 3, 1, 2 becomes 2, 1, 3. Moving the dragged row in behind the
    // others would have given 1, 2, 3.
    EXPECT_EQ(RowData(&list), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(Texts(0), (std::vector<QString>{"2", "1", "3"}));
    EXPECT_EQ(Texts(1), (std::vector<QString>{"a", "B", "b"}));
    // The selection stays at the position and does not follow the dragged scheme: row 0 is still
    // selected but now shows scheme 2.
    EXPECT_TRUE(list.topLevelItem(0)->isSelected());

    // Dropped on the selected row or outside the list: nothing changes.
    list.OnBeginDrag(0, list.viewport()->mapToGlobal(QPoint(5, 5)));
    list.OnDragEnd(list.viewport()->mapToGlobal(list.visualItemRect(list.topLevelItem(0)).center()));
    list.OnBeginDrag(0, list.viewport()->mapToGlobal(QPoint(5, 5)));
    // The point is 50 pixels left of the list, so no row lies under it and there is nothing to
    // swap with.
    list.OnDragEnd(list.mapToGlobal(QPoint(-50, 10)));
    EXPECT_EQ(RowData(&list), (std::vector<int>{2, 1, 3}));
}

TEST_F(scheme_list, TheSelectedRowShowsImageZeroAndGetsItsOwnBack)
{
    list.SetRowImage(1, 5);
    list.SetRowImage(2, 7);
    list.topLevelItem(1)->setSelected(true);
    EXPECT_EQ(list.GetRowImage(1), 0);
    // The selected row shows image 0, so its own image 5 has to be remembered here until the
    // selection leaves it.
    EXPECT_EQ(list.m_nSavedImage, 5);
    list.clearSelection();
    list.topLevelItem(2)->setSelected(true);
    EXPECT_EQ(list.GetRowImage(1), 5);
    EXPECT_EQ(list.GetRowImage(2), 0);
    // There is one place for a saved image. Row 1 must have its 5 back before the 7 of row 2 takes
    // that place.
    EXPECT_EQ(list.m_nSavedImage, 7);

    // The list's own creation, which the dialog's form does not use.
    QWidget parent;
    CSchemeList made;
    ASSERT_TRUE(made.CreateList(&parent, 1898, QRect(0, 0, 300, 200)));
    EXPECT_EQ(made.objectName(), QStringLiteral("id1898"));
    EXPECT_EQ(made.headerItem()->text(0), QStringLiteral("序号"));
    EXPECT_EQ(made.headerItem()->text(1), QStringLiteral("摄像机预案名称"));
    EXPECT_EQ(made.header()->sectionSize(0), 60);
    EXPECT_EQ(made.header()->sectionSize(1), 180);
    // Detached while both objects exist, so the parent has no part in deleting a list that lives
    // on the stack.
    made.setParent(nullptr);
}

// ---- The save-scheme dialog -----------------------------------------------------------------------

namespace {

class scheme_save_dialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The dialog offers the scenes of the current wall, so the data that matters is on wall 1.
        // Scene 9 on wall 0 is there to show that another wall's scenes stay out.
        g_nPanel = 1;
        CSchemeListTable* table = GetSchemeListTable();
        table->Clear();
        tagWallSchemeLists scenes;
        scenes[0] = {tagSchemeScene{9, 0, "other wall"}};
        scenes[1] = {tagSchemeScene{4, 0, Gbk(QStringLiteral("大厅"))}, tagSchemeScene{6, 0, "Gate"},
                     tagSchemeScene{8, 0, "Empty"}};
        table->Assign(scenes);
        // Scene 4 has two schemes, scene 8 an empty list and scene 6 no list at all, which covers
        // the three ways a scheme count can come about.
        table->SetSchemeMap(1, {{4, {{1, "a"}, {2, "b"}}}, {8, {}}});
    }
    void TearDown() override
    {
        GetSchemeListTable()->Clear();
        g_nPanel = 0;
    }
};

}  // namespace

TEST_F(scheme_save_dialog, ProposesOneAboveTheScenesSchemeCountAndNeedsAScene)
{
    CSchemeSaveDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("保存摄像机预案"));
    // Set before OnInitDialog, which fills the combo box and selects this scene in it.
    dlg.m_nSceneId = 4;
    dlg.OnInitDialog();
    ASSERT_EQ(dlg.SceneCombo()->count(), 3) << "the current wall's scenes only";
    EXPECT_EQ(dlg.SceneCombo()->itemText(0), QStringLiteral("[4] 大厅"));
    EXPECT_EQ(dlg.SceneCombo()->currentIndex(), 0);
    // Scene 4 has two schemes, so the proposed id is 2 + 1 = 3.
    EXPECT_EQ(dlg.SchemeIdEdit()->text(), QStringLiteral("3"));
    EXPECT_TRUE(dlg.SchemeIdEdit()->isReadOnly());

    const struct {
        int index;
        const char* proposal;
    } cases[] = {{1, "1"}, {2, "1"}, {0, "3"}};  // no scheme list, an empty one, two schemes
    for (const auto& c : cases) {
        // A combo box signals a change only when its index really changes. The dialog starts at
        // index 0, so the order 1, 2, 0 makes every step a change.
        dlg.SceneCombo()->setCurrentIndex(c.index);
        EXPECT_EQ(dlg.SchemeIdEdit()->text(), QString::fromLatin1(c.proposal)) << c.index;
    }

    // No scene chosen: OK does nothing and the dialog stays.
    dlg.show();
    dlg.SceneCombo()->setCurrentIndex(-1);
    dlg.findChild<QPushButton*>(QStringLiteral("id1"))->click();
    EXPECT_TRUE(dlg.isVisible());
    // Moving through the combo box has not touched the member. It still holds the scene from
    // before, and it is written once OK succeeds.
    EXPECT_EQ(dlg.m_nSceneId, 4);

    dlg.SceneCombo()->setCurrentIndex(2);
    dlg.SchemeNameEdit()->setText(QStringLiteral("早班"));
    dlg.findChild<QPushButton*>(QStringLiteral("id1"))->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // Index 2 is scene 8, whose scheme list is empty, so the accepted id is 0 + 1 = 1.
    EXPECT_EQ(dlg.m_nSceneId, 8);
    EXPECT_EQ(dlg.m_nSchemeId, 1);
    EXPECT_EQ(dlg.m_strSchemeName, QStringLiteral("早班"));

    // A scene the wall lacks selects nothing; its proposal is 1.
    CSchemeSaveDlg other;
    // Scene 9 exists on wall 0 but not on the current wall 1, so no entry of the combo box matches
    // it.
    other.m_nSceneId = 9;
    other.OnInitDialog();
    EXPECT_EQ(other.SceneCombo()->currentIndex(), -1);
    EXPECT_EQ(other.SchemeIdEdit()->text(), QStringLiteral("1"));
}
