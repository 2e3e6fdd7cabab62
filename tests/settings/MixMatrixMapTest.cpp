// The mixed matrix's logical ids bound to physical inputs, sent to a simulated Korvath 500, and
// the logical/physical record of one output.
#include "SettingsFixture.h"

#include "app/ConfigFileRecords.h"
#include "app/FixedText.h"
#include "settings/OutputChannelLogPhyMap.h"
#include "sources/MixMatrixChanMap.h"
#include "sources/SignalSourceMixMatrixTree.h"
#include "sources/SourceTreeContext.h"
#include "support/PromptRecorder.h"
#include "support/SimProcess.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

tagSourceRecord Source(int channel, int type, uint8_t mask = 0)
{
    tagSourceRecord record;
    record.nSlotId = channel;
    record.nCardType = type;
    record.nValid = 1;
    record.bySubChannelMask = mask;
    return record;
}

// Inputs 1 (HDMI), 3 (a quad input with its quarters and a mode 5) and 4 (audio) belong to the
// controller; the list also shows input 7, which the controller does not have.
class MixMapContext : public IMixMatrixChanMapContext {
public:
    MixMapContext()
    {
        sources = {Source(1, 2), Source(3, 9, 0x1), Source(4, 13)};
        // Each entry is logical id, physical input and value, so logical id 2 shows input 3 with
        // mode 2.
        map = {{1, 1, 0}, {2, 3, 2}};
        tagSourceRegions regions;
        // The ids have a gap on purpose of the checks below: mode 5 is the third entry, so its id
        // cannot be mistaken for its position.
        for (const int id : {1, 2, 5}) {
            tagSignalMode mode;
            mode.id = id;
            SetFixedText(mode.name, QStringLiteral("mode %1").arg(id));
            regions.vecModes.push_back(mode);
        }
        modes[3] = regions;
    }
    std::vector<tagSourceRecord> Sources() const override { return sources; }
    std::vector<tagMixOutput> LogPhyMap() const override
    {
        std::vector<tagMixOutput> out;
        for (const auto& [logical, physical, value] : map) {
            tagMixOutput entry;
            entry.nLogical = logical;
            entry.nPhysical = physical;
            entry.nValue = value;
            out.push_back(entry);
        }
        return out;
    }
    // Builds a new context on each call and hands it to the caller. Later changes to sources or
    // modes reach only contexts made afterwards.
    std::unique_ptr<ISourceTreeContext> MakeSourceTreeContext() override
    {
        auto context = std::make_unique<CSourceTreeContext>();
        context->nProcessorType = 5;
        context->sources[0] = sources;
        // Input 7 goes into the tree's list but not into Sources(), which makes it selectable and
        // yet unknown to the controller.
        context->sources[0].push_back(Source(7, 2));
        context->cutModes[0] = modes;
        for (const tagSourceRecord& record : context->sources[0])
            context->sourceNames[record.nSlotId] = QStringLiteral("input %1").arg(record.nSlotId);
        return context;
    }

    std::vector<tagSourceRecord> sources;
    std::vector<std::tuple<int, int, int>> map;
    std::map<int, tagSourceRegions> modes;
};

using Row = std::tuple<int, int, int>;

// Reduces the entries to the three compared numbers, so other fields such as the name do not
// affect the result.
std::vector<Row> RowsOf(const std::vector<tagMixOutput>& entries)
{
    std::vector<Row> rows;
    for (const tagMixOutput& e : entries)
        rows.emplace_back(e.nLogical, e.nPhysical, e.nValue);
    return rows;
}

class mix_matrix_map : public ::testing::Test {
protected:
    // The simulator has to run before the link is made, because the link needs its port. A failed
    // assertion here keeps the test body from running.
    void SetUp() override
    {
        SetLogDir(m_folder.Path() + "Log");
        ASSERT_TRUE(m_sim.Start(testsupport::SimScenario("processor-korvath.json")));
        m_link = std::make_unique<settingstest::ProcessorLink>(m_sim.TcpPort("processor"));
        ASSERT_TRUE(m_link->Connected());
    }

    // Selects the list item of the tree whose item data is data.
    static void Choose(CSignalSourceMixMatrixTree& tree, quint32 data)
    {
        // The iterator also visits child items, so the cut modes below an input are found.
        QTreeWidgetItemIterator it(&tree);
        for (; *it; ++it) {
            if (CTreeOptionsCtrl::GetItemData(*it) == data) {
                tree.setCurrentItem(*it);
                return;
            }
        }
        ADD_FAILURE() << "no item " << data;
    }
    // Reads the simulator's own state, so it shows what arrived at the processor and not what the
    // dialog holds.
    std::vector<Row> ProcessorMap()
    {
        std::vector<Row> rows;
        for (const QJsonValue& v : m_sim.Processor().value("korvath").toObject().value("logPhyMap").toArray()) {
            const QJsonObject o = v.toObject();
            rows.emplace_back(o.value("logical").toInt(), o.value("physical").toInt(), o.value("value").toInt());
        }
        return rows;
    }

    // Members are destroyed in reverse order: the link goes before the simulator it talks to, and
    // the folder goes last.
    testsupport::TempFolder m_folder;
    testsupport::SimProcess m_sim;
    std::unique_ptr<settingstest::ProcessorLink> m_link;
    testsupport::PromptRecorder m_prompts;
    MixMapContext m_context;
};

TEST_F(mix_matrix_map, RowsAreAddedAndReplacedOnlyForInputsOfTheController)
{
    CMixMatrixChanMap dialog(m_context);
    EXPECT_EQ((std::vector<Row>{{1, 1, 0}, {2, 3, 2}}), RowsOf(dialog.Rows()));
    for (const int hidden : {5, 6, 7})
        EXPECT_TRUE(dialog.GetDlgItem(hidden)->isHidden()) << hidden;
    // The quad input lists its quarters and mode 5; the audio input and input 7 are listed too.
    ASSERT_EQ(4, dialog.Tree()->topLevelItemCount());

    // An audio input and an input the controller does not have add nothing.
    for (const quint32 refused : {4u, 7u}) {
        // The audio input is in Sources() but has an unsuitable type; input 7 is missing there.
        Choose(*dialog.Tree(), refused);
        dialog.OnAdd();
    }
    EXPECT_EQ(2u, dialog.Rows().size());

    Choose(*dialog.Tree(), 1);
    dialog.OnAdd();
    // Item data of a cut mode is input * 256 + mode: 3 * 256 + 5 = 773, which splits back into
    // input 3 and mode 5. A plain input carries just its number.
    Choose(*dialog.Tree(), 3 * 256 + 5);  // a cut mode: its input and the mode
    dialog.OnAdd();
    Choose(*dialog.Tree(), 3);  // an input with modes: the low byte, mode 0
    dialog.OnAdd();
    // New rows take the next logical ids, 3 to 5, and the same input may appear in several rows.
    EXPECT_EQ((std::vector<Row>{{1, 1, 0}, {2, 3, 2}, {3, 1, 0}, {4, 3, 5}, {5, 3, 0}}), RowsOf(dialog.Rows()));
    EXPECT_EQ(dialog.List()->topLevelItem(4), dialog.List()->currentItem());

    // Replacing keeps the row's logical id and changes only the input and mode. The audio input
    // chosen afterwards is refused and the row stays 1, 3, 2.
    dialog.List()->setCurrentItem(dialog.List()->topLevelItem(0));
    Choose(*dialog.Tree(), 3 * 256 + 2);
    dialog.OnReplace();
    Choose(*dialog.Tree(), 4);
    dialog.OnReplace();
    EXPECT_EQ((Row{1, 3, 2}), RowsOf(dialog.Rows()).front());

    // The rows behind the deleted one move up and their ids close the gap: the former 3, 4 and 5
    // become 2, 3 and 4.
    dialog.OnDelete();  // the hidden "<<<<": the rows are numbered anew
    EXPECT_EQ((std::vector<Row>{{1, 3, 2}, {2, 1, 0}, {3, 3, 5}, {4, 3, 0}}), RowsOf(dialog.Rows()));
}

TEST_F(mix_matrix_map, OkSendsEveryRowAndStopsAtARefusal)
{
    {
        CMixMatrixChanMap dialog(m_context);
        Choose(*dialog.Tree(), 3 * 256 + 1);
        dialog.OnAdd();
        // Clears the calls counted so far, so the 3 below are those of accept(): two rows from the
        // context and one added.
        m_sim.ResetCalls();
        dialog.accept();
        EXPECT_EQ(QDialog::Accepted, dialog.result());
        EXPECT_EQ(3, m_sim.CallCount("KORVATHS_500_SetLogPhyChanMap"));
        // Ids 4 and 5 of the processor's map were not in the list and stay as they were.
        EXPECT_EQ((std::vector<Row>{{1, 1, 0}, {2, 3, 2}, {3, 3, 1}, {4, 5, 0}, {5, 9, 0}}), ProcessorMap());
        EXPECT_TRUE(m_prompts.Texts().isEmpty());
    }
    {
        // The dialog takes its rows from the context when it is built, so the map has to change
        // before that.
        m_context.map = {{1, 2, 0}, {2, 1, 0}, {3, 3, 0}};
        CMixMatrixChanMap dialog(m_context);
        m_sim.ResetCalls();
        m_sim.Command("fault refuse KORVATHS_500_SetLogPhyChanMap 0");
        dialog.accept();
        // After a refusal the dialog is not accepted. Rows 2 and 3 are never sent, and the single
        // prompt names logical id 1.
        EXPECT_NE(QDialog::Accepted, dialog.result());
        EXPECT_EQ(1, m_sim.CallCount("KORVATHS_500_SetLogPhyChanMap")) << "nothing after the refused row";
        EXPECT_EQ(QStringList{QStringLiteral("逻辑通道 1 的映射没有设置成功，发送已停止。")}, m_prompts.Texts());
    }
}

TEST_F(mix_matrix_map, ResetClosesOnlyWhenTheProcessorTookIt)
{
    CMixMatrixChanMap dialog(m_context);
    // The refusal covers one call only, so the second OnReset goes through.
    m_sim.Refuse("KORVATHS_500_ResetLogPhyChanMapList");
    dialog.OnReset();
    EXPECT_NE(QDialog::Accepted, dialog.result());
    dialog.OnReset();
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    EXPECT_EQ((std::vector<Row>{{1, 1, 0}, {2, 2, 0}, {3, 3, 0}, {5, 5, 0}}), ProcessorMap())
        << "the processor's own map: each input card under its slot";
    // A reset sends no rows; the processor rebuilds its map by itself.
    EXPECT_EQ(0, m_sim.CallCount("KORVATHS_500_SetLogPhyChanMap"));
}

// Numbers outside 1 to 1000 and text that is no number are stored as 1; the earlier value 30 is
// not kept.
TEST_F(mix_matrix_map, TheOutputRecordTakesAChannelOf1To1000AndAShortName)
{
    struct Case {
        const char* text;
        int stored;
    };
    const Case cases[] = {{"0", 1}, {"1001", 1}, {"abc", 1}, {"", 1}, {"1", 1}, {"1000", 1000}, {"57", 57}};
    for (const Case& c : cases) {
        tagMixOutput record;
        record.nLogical = 12;
        record.nPhysical = 30;
        record.SetName(QStringLiteral("Lobby"));
        COutputChannelLogPhyMap dialog;
        dialog.SetRecord(record);
        // The controls are reached by id, and the casts rely on all three being line edits.
        auto* id = static_cast<QLineEdit*>(dialog.GetDlgItem(1640));
        auto* channel = static_cast<QLineEdit*>(dialog.GetDlgItem(1641));
        auto* name = static_cast<QLineEdit*>(dialog.GetDlgItem(1642));
        EXPECT_EQ(QStringLiteral("12"), id->text());
        EXPECT_EQ(QStringLiteral("30"), channel->text());
        EXPECT_EQ(QStringLiteral("Lobby"), name->text());
        channel->setText(QString::fromLatin1(c.text));
        // 70 characters are cut to 63 on accept without a refusal. The cut counts characters, not
        // UTF-8 bytes, of which each of these takes three.
        name->setText(QString(70, QChar(u'名')));
        dialog.accept();
        EXPECT_EQ(c.stored, dialog.GetRecord().nPhysical) << c.text;
        EXPECT_EQ(12, dialog.GetRecord().nLogical);
        EXPECT_EQ(QString(63, QChar(u'名')), dialog.GetRecord().Name());
    }
}

}  // namespace
