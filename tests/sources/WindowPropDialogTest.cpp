// The window-properties dialog against a processor held by the simulator: what it shows, what
// "应用" and "确定" send for the first selected window, and what the wall or the processor refuses.
#include "wall/commands/CommandsFixture.h"
#include "wall/commands/WindowProp.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

using namespace walltest;

namespace {

class windowPropDialog : public CommandsFixture {
protected:
    // A splicing processor: group 0 of 4 x 1 screens of 1920 x 1080 with a 10-pixel gap between
    // columns, holding windows 0 and 1 (1 in the second column); window 1 is selected.
    void UseSplicingProcessor()
    {
        StartProcessor("dual_mode",
                       {Group(0, 4, 1, 10, 0, {{0, 1, {0, 0, 1919, 1079}}, {1, 1, {1930, 0, 3849, 1079}}})});
        UsePanel(0, 4, 1, 10);
        AddWindow(0, {0, 0, 1919, 1079});
        AddWindow(1, {1920, 0, 3839, 1079});
        view.m_wall.windows[0][1].bSelected = 1;
        ASSERT_TRUE(m_sim.ResetCalls());
    }

    // The dialog shown on window 1 as the wall view hands it over (rectangle without the gaps).
    std::unique_ptr<CWindowProp> Open()
    {
        tagWindowPropRecord record{};
        record[CWindowProp::kWindow] = 1;
        record[CWindowProp::kInput] = 1;
        const int values[8] = {0, 1920, 0, 1080, 1920, 0, 3839, 1079};
        std::copy(values, values + 8, record.begin() + CWindowProp::kCut);
        auto dialog = std::make_unique<CWindowProp>(&view);
        dialog->SetWindowInfo(record);
        dialog->show();
        return dialog;
    }
    static QLineEdit* Edit(const CWindowProp& d, int id) { return qobject_cast<QLineEdit*>(d.GetDlgItem(id)); }
    static void Click(const CWindowProp& d, int id) { qobject_cast<QPushButton*>(d.GetDlgItem(id))->click(); }
    // left, top, width, height
    static void EnterPlace(const CWindowProp& d, const QString& left, const QString& top, const QString& width,
                           const QString& height)
    {
        Edit(d, 1201)->setText(left);
        Edit(d, 1202)->setText(top);
        Edit(d, 1204)->setText(width);
        Edit(d, 1203)->setText(height);
    }
    // horizontal start, width, vertical start, height
    static void EnterCut(const CWindowProp& d, int x, int width, int y, int height)
    {
        Edit(d, 1206)->setText(QString::number(x));
        Edit(d, 1208)->setText(QString::number(width));
        Edit(d, 1207)->setText(QString::number(y));
        Edit(d, 1209)->setText(QString::number(height));
    }
    std::vector<int> DeviceCut(int id)
    {
        std::vector<int> cut;
        for (const QJsonValue& v : m_sim.Window(id).value(QStringLiteral("cut")).toArray())
            cut.push_back(v.toInt());
        return cut;
    }
    int Moves() { return m_sim.CallCount(QStringLiteral("HT_MoveWindowEx")); }
    tagWallWindow& Selected(int index = 1) { return view.m_wall.windows[0][index]; }
    static std::vector<int> Four(const int* values) { return {values, values + 4}; }
};

}  // namespace

// 4 x 1920 + 3 x 10 = 7710 pixels: the last column ends at 7709.
TEST_F(windowPropDialog, SplicingWindowsMoveWithTheGapsAndStayOnTheWall)
{
    UseSplicingProcessor();
    auto dialog = Open();
    EXPECT_EQ(Edit(*dialog, 1204)->text(), "1920");
    EXPECT_TRUE(Edit(*dialog, 1201)->isEnabled());

    EnterPlace(*dialog, "5760", "0", "1921", "1080");  // right 7680: 7720 with the gaps
    EnterCut(*dialog, 8, 1900, 4, 1000);
    Click(*dialog, 1288);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Moves(), 0);
    EXPECT_EQ(Selected().rcWall, (CRect{1920, 0, 3839, 1079}));

    // Unreadable entries read 0: an empty window, refused the same way.
    for (const auto& [left, width] : {std::pair<QString, QString>{"-1", "100"}, {"abc", "x"}}) {
        EnterPlace(*dialog, left, "0", width, "1080");
        Click(*dialog, 1289);
        EXPECT_EQ(Moves(), 0) << left.toStdString();
    }

    // A processor that refuses leaves the item as it was.
    EnterPlace(*dialog, "5760", "0", "1920", "1080");
    ASSERT_TRUE(m_sim.Refuse(QStringLiteral("HT_MoveWindowEx")));
    Click(*dialog, 1288);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Selected().rcWall, (CRect{1920, 0, 3839, 1079}));
    EXPECT_EQ(Four(Selected().rcSourceCut), (std::vector<int>{0, 0, 0, 0}));

    Click(*dialog, 1289);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(DeviceRect(1), (CRect{5790, 0, 7709, 1079}));
    EXPECT_EQ(DeviceCut(1), (std::vector<int>{8, 1900, 4, 1000}));
    // The item keeps the entered rectangle and the cut, each in both copies, and is placed anew.
    EXPECT_EQ(Selected().rcWall, (CRect{5760, 0, 7679, 1079}));
    EXPECT_EQ(Selected().rcWallSaved, Selected().rcWall);
    EXPECT_EQ(Four(Selected().rcSourceCut), (std::vector<int>{8, 1900, 4, 1000}));
    EXPECT_EQ(Four(Selected().devSaved), (std::vector<int>{8, 1900, 4, 1000}));
    EXPECT_EQ(Selected().rcWindow.left, kLeft + 3 * kCell);

    Click(*dialog, 1288);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(windowPropDialog, TheSplicingMatrixChangesOnlyTheCut)
{
    UseSplicingProcessor();
    // The matrix holds window 0 where the view has it.
    context.nProcessorType = 2;
    Selected().bSelected = 0;
    view.m_wall.windows[0][0].bSelected = 1;
    auto dialog = Open();
    for (int id : {1201, 1202, 1203, 1204})
        EXPECT_FALSE(Edit(*dialog, id)->isEnabled()) << id;
    EXPECT_TRUE(Edit(*dialog, 1206)->isEnabled());

    EnterCut(*dialog, 100, 1700, 50, 900);
    Click(*dialog, 1289);
    EXPECT_EQ(Moves(), 1);
    EXPECT_EQ(DeviceCut(0), (std::vector<int>{100, 1700, 50, 900}));
    EXPECT_EQ(DeviceRect(0), (CRect{0, 0, 1919, 1079}));
    const tagWallWindow& item = view.m_wall.windows[0][0];
    EXPECT_EQ(Four(item.rcSourceCut), (std::vector<int>{100, 1700, 50, 900}));
    EXPECT_EQ(Four(item.devSaved), (std::vector<int>{100, 1700, 50, 900}));
    EXPECT_EQ(item.rcWall, (CRect{0, 0, 1919, 1079}));
    EXPECT_EQ(DeviceCut(1), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(windowPropDialog, WithoutASelectedWindowOrInDesignModeNothingIsSent)
{
    UseSplicingProcessor();
    Selected().bSelected = 0;
    {
        auto dialog = Open();
        EnterCut(*dialog, 100, 1700, 50, 900);
        Click(*dialog, 1289);
        EXPECT_EQ(Moves(), 0);
        EXPECT_EQ(DeviceCut(1), (std::vector<int>{0, 0, 0, 0}));
    }

    // Design mode: the rectangle with the gaps waits for the opener, inside the wall only.
    context.panelMode[0] = 4;
    auto dialog = Open();
    EnterPlace(*dialog, "5760", "0", "1921", "1080");
    Click(*dialog, 1288);
    EXPECT_TRUE(dialog->isVisible());
    EnterPlace(*dialog, "3840", "0", "1920", "1080");
    EnterCut(*dialog, 1, 2, 3, 4);
    Click(*dialog, 1288);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    int cut[4];
    int rect[4];
    dialog->GetRects(&cut, &rect);
    EXPECT_EQ(Four(rect), (std::vector<int>{3860, 0, 5779, 1079}));
    EXPECT_EQ(Four(cut), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Moves(), 0);
}

// Through the upper platform the window's new place goes out as its wall's window (processor
// "P-001" of the platform scenario shows window 7 on wall 0).
TEST_F(windowPropDialog, ThroughThePlatformTheWindowIsModifiedOnItsWall)
{
    JoinPlatform(QStringLiteral("op"), QStringLiteral("secret"));
    UsePanel(0, 3, 2);
    AddWindow(7, {100, 1080, 900, 2000});
    Selected(0).bSelected = 1;
    auto dialog = Open();
    EnterPlace(*dialog, "200", "1080", "800", "900");
    EnterCut(*dialog, 0, 960, 0, 540);
    Click(*dialog, 1288);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Selected(0).rcWall, CRect(200, 1080, 999, 1979));
    QJsonArray rect;
    for (const QJsonValue& w : m_sim.PlatformWindows(QStringLiteral("P-001"), 0))
        if (w.toObject().value(QStringLiteral("id")).toInt() == 7)
            rect = w.toObject().value(QStringLiteral("rect")).toArray();
    EXPECT_EQ(rect, (QJsonArray{200, 1080, 999, 1979}));
}
