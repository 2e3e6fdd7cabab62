// The scene save dialog: the id it proposes and what it saves where.
#include "app/DialogResult.h"
#include "app/Language.h"
#include "scenes/ScenesBarContext.h"
#include "scenes/ScenseSavDialog.h"
#include "support/PromptRecorder.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Checks which scene id the save dialog proposes and which saves follow when it is confirmed. The
// dialog gets a scene bar context with a store in a temporary folder, and a save context for the
// client side. Both write to one list of calls, so a test can compare the device save and the
// client save together with their order. Tests change the context before building the dialog,
// since the proposed id, caption and button state are read straight after construction.
class sceneSaveDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without this shared list the client saves would not show up next to the device save in
        // m_context.calls.
        m_save.pCalls = &m_context.calls;
        ASSERT_TRUE(QDir().mkpath(m_folder.File(QStringLiteral("Layouts"))));
        m_context.store.SetFolder(m_folder.Path() + QStringLiteral("Layouts\\"));
        // Group 0 holds id 1 and group 1 holds ids 1 and 2, so the first free id is 2 in one and 3
        // in the other, which tells the groups apart.
        AddScene(1, 0);
        AddScene(1, 1);
        AddScene(2, 1);
    }

    void AddScene(int id, int group)
    {
        tagSceneGroup header;
        header.no = id;
        header.valid = 1;
        ASSERT_TRUE(m_context.store.SaveSceneGroup(4, group, header, {}));
    }

    testsupport::TempFolder m_folder;
    CScenesBarContext m_context;
    CSceneSaveContext m_save;
    testsupport::PromptRecorder m_prompts;
};

}  // namespace

TEST_F(sceneSaveDialog, ProposesTheFirstFreeIdOfTheGroupOrTheNextPlatformScene)
{
    const struct {
        int type;
        unsigned date;  // of the processor's version: per-group scenes from 0x130501
        bool platform;
        const char* id;
    } cases[] = {
        {4, 0x130501, false, "3"},  // group 1 holds 1 and 2
        {4, 0x130430, false, "2"},  // scenes of all groups together: group 0's
        {0, 0x130501, false, "2"},  // type 0 keeps group 0's
        {4, 0x130501, true, "4"},   // three scenes on wall 1 of the platform
    };
    for (const auto& c : cases) {
        m_context.nProcessorType = c.type;
        m_context.nPanel = 1;
        m_context.store.SetDeviceVersion(0, c.date);
        m_save.bUpperPlatform = c.platform;
        // Set for each case but meant to count only in platform mode, where 3 scenes give id 4.
        // The other cases must ignore it.
        m_save.nPlatformScenes[1] = 3;
        CScenseSavDialog dialog(&m_context, &m_save);
        EXPECT_EQ(dialog.IdEdit()->text(), QLatin1String(c.id)) << c.type << " " << c.platform;
        EXPECT_TRUE(dialog.IdEdit()->isReadOnly());
        EXPECT_TRUE(dialog.SaveButton()->isEnabled());
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("场景保存"));
    }
}

TEST_F(sceneSaveDialog, FullGroupDisablesSave)
{
    // Starts at 2 because SetUp has already stored scene 1 in group 0. With the last id taken, the
    // dialog shows 0 for "none free".
    for (int id = 2; id <= CSceneStore::kMaxSceneId; ++id)
        AddScene(id, 0);
    const struct {
        int language;
        const char* caption;
    } cases[] = {{0, "达到最大的预案数量."}, {2, "Reach to Maximun Layout Count."}};
    for (const auto& c : cases) {
        m_context.nLanguage = c.language;
        CScenseSavDialog dialog(&m_context, &m_save);
        EXPECT_EQ(dialog.IdEdit()->text(), QStringLiteral("0"));
        EXPECT_FALSE(dialog.SaveButton()->isEnabled());
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.caption));
    }
}

TEST_F(sceneSaveDialog, ADeviceSaveIsStoredOnTheClientByProcessorType)
{
    const struct {
        int type;
        bool platform;
        const char* stored;  // empty: nothing after the device save
    } cases[] = {
        {4, false, "wall save 0 2 Hall"}, {4, true, ""},   {2, false, "group save 0 2 Hall"},
        {5, false, "group save 0 2 Hall"}, {1, false, "channel save 2 Hall"}, {3, false, "channel save 2 Hall"},
        {6, false, ""},
    };
    for (const auto& c : cases) {
        m_context.calls.clear();
        m_context.nProcessorType = c.type;
        m_save.bUpperPlatform = c.platform;
        CScenseSavDialog dialog(&m_context, &m_save);
        // Setting the text from code works although the field is read-only, which only stops
        // typing by the user.
        dialog.IdEdit()->setText(QStringLiteral("2"));
        dialog.NameEdit()->setText(QStringLiteral("Hall"));
        dialog.OnOK();
        // The device save comes first for each type; the client save, where there is one, is
        // appended after it.
        QStringList expected{QStringLiteral("device save 2 Hall")};
        if (*c.stored)
            expected << QLatin1String(c.stored);
        EXPECT_EQ(m_context.calls, expected) << c.type << " " << c.platform;
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(m_prompts.Texts().isEmpty());
}

TEST_F(sceneSaveDialog, ARefusedDeviceSaveShowsThePromptAndStoresNothing)
{
    m_context.nDeviceSaveResult = 0;
    CScenseSavDialog dialog(&m_context, &m_save);
    dialog.NameEdit()->setText(QStringLiteral("Hall"));
    dialog.OnOK();
    // The id was not entered here: 2 is the dialog's own proposal, as group 0 holds only scene 1.
    // The list ends with the device save, so no client save followed the refusal.
    EXPECT_EQ(m_context.calls, QStringList({QStringLiteral("device save 2 Hall")}));
    EXPECT_EQ(m_prompts.Texts(), QStringList({LoadResourceString(1021)}));
    EXPECT_EQ(LoadResourceString(1021), QStringLiteral("保存预案文件失败!"));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}
