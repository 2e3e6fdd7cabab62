// The dialogs of the audio-video synchronous map: the rows they show for the map, the map changes
// the bound device makes at once, and the records OK saves.
#include "app/DialogResult.h"
#include "app/Log.h"
#include "matrix/MatrixManager.h"
#include "matrix/audio/AudioCardLayout.h"
#include "matrix/audio/AudioVideoSyncMap.h"
#include "matrix/audio/ChannelAudioMatrixSynMap.h"
#include "support/MatrixDriverFake.h"
#include "support/PromptRecorder.h"
#include "support/TestSupport.h"
#include "ui/XListCtrl.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace {

using Inputs = std::vector<tagAVSyncInputChannel>;
using Outputs = std::vector<tagAVSyncOutputChannel>;

tagSourceRecord Source(int slot, int type)
{
    tagSourceRecord source;
    source.nSlotId = slot;
    source.nCardType = type;
    return source;
}

// The dialogs reach the map and the matrices through the pointers in m_context, so the fixture's
// members have to outlive each dialog a test builds. A test that changes the context does so
// before it constructs the dialog.
class avSyncDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SetLogDir(m_folder.Path() + "Log"));
        // No file exists yet, so the map keeps its initial state. The load still matters: the
        // saves take no path, and this is where the map learns the file that StoredInputs reads
        // later.
        m_map.Load(1, m_folder.File("Controllers/Config/ChannelMatrixMap.xml"));
        // Audio matrix 3 with four outputs.
        testsupport::UsePluginMatrix(m_matrices, 3, 4);
        m_context.pMap = &m_map;
        m_context.pMatrices = &m_matrices;
        m_context.nProcessorType = 4;
        m_context.nController = 1;
        // Input 1, a four-picture input 2, and the audio cards 3 and 5 (5 cannot be read).
        m_context.vecSources = {Source(1, 1), Source(2, 9), Source(3, 13), Source(5, 13)};
        // Card 3 has two outputs. A count of 0 is how a card that cannot be read looks to the
        // dialogs.
        m_context.cardOutputCount = [](int card) { return card == 3 ? 2 : 0; };
    }

    // The map as a fresh load of its file has it.
    Inputs StoredInputs()
    {
        // A second map object, so that the answer comes from the file and not from what m_map
        // holds in memory.
        CAudioVideoSyncMap reread(m_matrices, m_cards);
        reread.Load(1, m_folder.File("Controllers/Config/ChannelMatrixMap.xml"));
        Inputs inputs;
        reread.GetInputChannels(inputs);
        return inputs;
    }
    static QStringList Column(const CXListCtrl& list, int col)
    {
        QStringList texts;
        for (int i = 0; i < list.GetItemCount(); ++i)
            texts << list.GetItemText(i, col);
        return texts;
    }

    testsupport::TempFolder m_folder;
    testsupport::PromptRecorder m_prompts;
    CMatrixManager m_matrices;
    CAudioCardLayout m_cards;
    // Built from m_matrices and m_cards, so it has to stay declared after both.
    CAudioVideoSyncMap m_map{m_matrices, m_cards};
    tagAVSyncDialogContext m_context;
};

}  // namespace

TEST_F(avSyncDialogs, CardModeGivesQuartersTheirCardAndInputAndOkSavesEveryRow)
{
    // The fields are enabled, input, quarter, audio device and audio input: quarter 3 of input 2
    // takes its sound from input 7 of card 5. The other rows have no record.
    m_map.SaveInputPanel(1, {{1, 2, 3, 5, 7}});
    CChannelAudioMatrixSynMap dialog(m_context);
    CXListCtrl& list = dialog.List();
    EXPECT_EQ(dialog.DeviceCombo()->currentData().toInt(), 0);
    EXPECT_TRUE(dialog.MatrixCombo()->isHidden());
    ASSERT_EQ(list.columnCount(), 4);
    EXPECT_EQ(Column(list, 1), QStringList({"1", "2:1", "2:2", "2:3", "2:4"}));
    // The row data packs input and quarter as input * 256 + quarter, so row 3, shown as 2:3,
    // carries 515.
    EXPECT_EQ(list.GetItemData(3), 2u * 256 + 3);
    EXPECT_EQ(list.GetItemCheckedState(3, 0), 1);
    EXPECT_EQ(list.GetItemText(3, 2), "5");
    EXPECT_EQ(list.GetItemText(3, 3), "7");
    // A row without a record starts unchecked, on card 1 with audio input 0.
    EXPECT_EQ(list.GetItemCheckedState(0, 0), 0);
    EXPECT_EQ(list.GetItemText(0, 2), "1");
    EXPECT_EQ(list.GetItemText(0, 3), "0");
    EXPECT_TRUE(list.IsEditable(0, 3));
    EXPECT_FALSE(list.IsEditable(0, 1));

    list.SetCheckbox(0, 0, 1);
    list.SetItemText(0, 2, "4");
    list.SetItemText(0, 3, "2");
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Row 0 has the edits, 2:3 keeps its record, and the other quarters are saved disabled with
    // their defaults. They cannot be left out: the file keeps quarters only in full groups of
    // four, so 2:3 alone would not read back.
    const Inputs expected = {{1, 1, 0, 4, 2}, {0, 2, 1, 1, 0}, {0, 2, 2, 1, 0}, {1, 2, 3, 5, 7}, {0, 2, 4, 1, 0}};
    Inputs inputs;
    m_map.GetInputChannels(inputs);
    EXPECT_EQ(inputs, expected);
    EXPECT_EQ(StoredInputs(), expected);
    EXPECT_TRUE(m_prompts.Texts().isEmpty());
}

TEST_F(avSyncDialogs, TheBoundDeviceChangesTheMapAtOnce)
{
    // A second audio matrix, 2, listed after 3.
    tagMatrixInfo second = m_matrices.vecFactories[0].vecMatrix[0];
    second.nMatrixId = 2;
    m_matrices.vecFactories[0].vecMatrix.push_back(second);
    m_matrices.mapLinkFlags[2] = {0, 1};
    m_map.SetMatrixMode(1);
    // The record names matrix 2, the second in the list, so the combo has to find its entry by id
    // and cannot simply take the first.
    m_map.SaveInputPanel(1, {{1, 1, 0, 2, 6}});

    // Neither mode is -1, so the later checks also prove that the callback ran.
    int openedMode = -1;
    // Stands in for running the output dialog, which would wait for a user. The mode is already
    // set when the callback gets the dialog.
    m_context.runOutputDialog = [&](CChannelMatrixOutputSynMap2& output) {
        openedMode = output.nMode;
        return IDCANCEL;
    };
    CChannelAudioMatrixSynMap dialog(m_context);
    ASSERT_EQ(dialog.MatrixCombo()->count(), 2);
    EXPECT_EQ(dialog.DeviceCombo()->currentData().toInt(), 1);
    EXPECT_EQ(dialog.MatrixCombo()->currentData().toInt(), 2);
    // Matrix mode has no card column, so the audio input moves from column 3 to column 2.
    EXPECT_EQ(dialog.List().columnCount(), 3);
    EXPECT_EQ(dialog.List().GetItemText(0, 2), "6");
    dialog.OnOutputMap();
    EXPECT_EQ(openedMode, 1);

    // Index 0 is matrix 3, the first one listed. The map is rebound as the selection changes, with
    // no OK.
    dialog.MatrixCombo()->setCurrentIndex(0);
    EXPECT_EQ(m_map.GetBoundMatrixId(), 3);

    dialog.DeviceCombo()->setCurrentIndex(0);
    EXPECT_EQ(m_map.IsMatrixMode(), 0);
    EXPECT_EQ(dialog.List().columnCount(), 4);
    dialog.OnOutputMap();
    EXPECT_EQ(openedMode, 0);

    // Cancel keeps what the combos did, but the file still holds the list of before.
    dialog.reject();
    EXPECT_EQ(m_map.IsMatrixMode(), 0);
    EXPECT_EQ(StoredInputs(), Inputs({{1, 1, 0, 2, 6}}));
}

TEST_F(avSyncDialogs, MatrixOutputsShowTheirWindowsResetNumbersThemAndOkRenumbers)
{
    m_map.SetMatrixMode(1);
    m_map.SaveInputPanel(1, {{1, 1, 0, 3, 1}});
    // Three records: rows 1 to 3 show their windows, row 4 none.
    m_map.SaveOutputPanel(1, {{1, 3, 2, 7}, {2, 3, 9, 8}, {3, 3, 1, 11}});
    CChannelMatrixOutputSynMap2 dialog(m_context);
    dialog.nMode = 1;
    dialog.OnInitDialog();
    CXListCtrl& list = dialog.List();
    EXPECT_EQ(Column(list, 0), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(Column(list, 1), QStringList({"7", "8", "11", "-1"}));

    dialog.OnReset();
    EXPECT_EQ(Column(list, 1), QStringList({"0", "1", "2", "3"}));
    list.SetItemText(2, 1, "20");
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    Outputs outputs;
    m_map.GetOutputChannels(outputs);
    // The device outputs 2, 9 and 1 of before are replaced by the row numbers 1 to 3. Row 4, which
    // had no record, gets one with the window the reset gave it.
    EXPECT_EQ(outputs, Outputs({{1, 3, 1, 0}, {2, 3, 2, 1}, {3, 3, 3, 20}, {4, 3, 4, 3}}));
}

TEST_F(avSyncDialogs, AMatrixOutputMapWithoutItsMatrixIsRefusedAndTheTableKept)
{
    m_map.SetMatrixMode(1);
    // No matrix 9 exists, so the dialog has no outputs to list and the reset has no rows to
    // number.
    m_map.SaveInputPanel(1, {{1, 1, 0, 9, 1}});
    Outputs before;
    m_map.GetOutputChannels(before);
    CChannelMatrixOutputSynMap2 dialog(m_context);
    dialog.nMode = 1;
    dialog.OnInitDialog();
    dialog.OnReset();
    EXPECT_EQ(dialog.List().GetItemCount(), 0);
    dialog.OnOK();
    // A refused OK leaves the dialog unaccepted and shows exactly one prompt.
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(m_prompts.Texts().size(), 1);
    Outputs after;
    m_map.GetOutputChannels(after);
    EXPECT_EQ(after, before);
}

TEST_F(avSyncDialogs, CardOutputsListTheReadableCardsAndCountOnAcrossThem)
{
    struct Case {
        int processorType;
        QStringList resetWindows;
    };
    // After a reset the windows count from 0 on processor type 4 and from 1 on type 5.
    const Case cases[] = {{4, {"0", "1"}}, {5, {"1", "2"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.processorType);
        // The OK of the pass before left two records of card 3 in the table, which would break the
        // check of the initial single row.
        m_map.ResetOutputTable();
        m_context.nProcessorType = c.processorType;
        CChannelMatrixOutputSynMap2 dialog(m_context);
        dialog.nMode = 0;
        dialog.OnInitDialog();
        CXListCtrl& list = dialog.List();
        // The initial table holds one record of card 3: one row, no window.
        EXPECT_EQ(Column(list, 0), QStringList({"3:1"}));
        EXPECT_EQ(Column(list, 1), QStringList({"-1"}));
        // Here the row data is card * 65536 + output, so 3:1 gives 196609.
        EXPECT_EQ(list.GetItemData(0), 3u * 65536 + 1);

        dialog.OnReset();
        // The reset lists the outputs the card reports, two for card 3, instead of the records in
        // the table. Card 5 reports none and adds no row.
        EXPECT_EQ(Column(list, 0), QStringList({"3:1", "3:2"}));
        EXPECT_EQ(Column(list, 1), c.resetWindows);
        dialog.OnOK();
        Outputs outputs;
        m_map.GetOutputChannels(outputs);
        const int first = c.resetWindows[0].toInt();
        EXPECT_EQ(outputs, Outputs({{1, 3, 1, first}, {2, 3, 2, first + 1}}));
    }
}
