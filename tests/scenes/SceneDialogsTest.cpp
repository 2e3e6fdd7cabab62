// The scheme manager (names and hot keys of the stored scenes) and the scene property dialog.
#include "app/HotkeyManager.h"
#include "platform/Paths.h"
#include "scenes/ModifyScence.h"
#include "scenes/SceneManagrDialog.h"
#include "scenes/SceneStore.h"
#include "support/TestSupport.h"
#include "ui/HotKeyCtrl.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

// Drives the scheme manager and the scene property dialog without showing them. The manager fills
// its table from the scene store and the hot key table; selecting a row copies it into the edit
// fields, OnApply copies the fields back into that row, and accept writes the rows to both the
// store and the hot key table. Nothing typed reaches either before accept. The hot key table is a
// single shared instance, so the fixture empties it around each test.
constexpr quint16 kF1 = 0x70;
constexpr quint16 kF2 = 0x71;

class schemeManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(m_folder.File(QStringLiteral("Layouts"))));
        m_store.SetFolder(m_folder.Path() + QStringLiteral("Layouts\\"));
        // The ids have a gap, so row and id cannot be mixed up unnoticed: row 2 is scene 60.
        const std::pair<int, const char*> scenes[] = {{1, "大厅"}, {2, "B"}, {60, "C"}};
        for (const auto& [id, name] : scenes) {
            tagSceneGroup header;
            header.no = id;
            header.name = QString::fromUtf8(name);
            header.valid = 1;
            // A scene without windows is enough here, since the manager lists scenes by their
            // header alone.
            ASSERT_TRUE(m_store.SaveSceneGroup(4, 0, header, {}));
        }
        m_keys.m_mapHotkeys.clear();
        m_keys.SetHotkey(1, kF1, CHotkeyManager::kControl);
        m_keys.SetHotkey(2, 0, 0);
    }
    void TearDown() override { m_keys.m_mapHotkeys.clear(); }

    QString Cell(const CSceneManagrDialog& d, int row, int column) const
    {
        // Column 0 is the running number, 1 the scene id, 2 the name and 3 the hot key. The cell
        // has to exist, as its item is used unchecked.
        return d.List()->item(row, column)->text();
    }

    testsupport::TempFolder m_folder;
    CSceneStore m_store;
    CHotkeyManager& m_keys = CHotkeyManager::GetInstance();
};

}  // namespace

TEST_F(schemeManager, ListsEveryStoredSceneWithItsNameAndHotKey)
{
    CSceneManagrDialog dialog(&m_store, &m_keys);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("预案管理"));
    QTableWidget* list = dialog.List();
    ASSERT_EQ(list->rowCount(), 3);
    EXPECT_EQ(list->horizontalHeaderItem(3)->text(), QStringLiteral("热键"));
    EXPECT_EQ(list->columnWidth(2), 240);
    EXPECT_EQ(Cell(dialog, 0, 0), QStringLiteral("1"));
    EXPECT_EQ(Cell(dialog, 2, 1), QStringLiteral("60"));
    EXPECT_EQ(Cell(dialog, 0, 2), QStringLiteral("大厅"));
    EXPECT_EQ(Cell(dialog, 0, 3), QStringLiteral("Ctrl+F1"));
    // Modifiers sit in the high byte and the key in the low one: Ctrl is 2 and F1 is 0x70, giving
    // 0x270.
    EXPECT_EQ(dialog.RowHotkey(0), 0x270u);
    EXPECT_EQ(Cell(dialog, 1, 3), QString()) << "no hot key";
    EXPECT_EQ(dialog.RowHotkey(1), 0u);
    EXPECT_EQ(dialog.HotkeyControl()->GetHotKey(), 0u) << "cleared after the list is filled";

    dialog.SelectRow(0);
    EXPECT_EQ(dialog.NameEdit()->text(), QStringLiteral("大厅"));
    EXPECT_EQ(dialog.HotkeyControl()->GetHotKey(), 0x270u);
}

TEST_F(schemeManager, ApplyEditsTheSelectedRowAndOkStoresTheRowsOfScenesStillThere)
{
    CSceneManagrDialog dialog(&m_store, &m_keys);
    // Row 1 gets a new name and ALT+F2 through "应用".
    dialog.SelectRow(1);
    dialog.NameEdit()->setText(QStringLiteral("B2"));
    dialog.HotkeyControl()->SetHotKey(kF2, CHotKeyCtrl::kAlt);
    dialog.OnApply();
    EXPECT_EQ(Cell(dialog, 1, 2), QStringLiteral("B2"));
    EXPECT_EQ(Cell(dialog, 1, 3), QStringLiteral("Alt+F2"));
    EXPECT_EQ(dialog.RowHotkey(1), 0x471u);
    EXPECT_EQ(Cell(dialog, 0, 2), QStringLiteral("大厅")) << "only the selected row";
    // Row 0: a name typed without "应用".
    dialog.SelectRow(0);
    // Selecting the next row refills the fields, so this text is lost; scene 1 has to keep its old
    // name after OK.
    dialog.NameEdit()->setText(QStringLiteral("typed only"));
    // Scene 60 is deleted while the dialog is open; row 2 then names no scene.
    dialog.SelectRow(2);
    dialog.HotkeyControl()->SetHotKey(kF1, CHotKeyCtrl::kShift);
    dialog.OnApply();
    ASSERT_TRUE(QFile::remove(platform::NativePath(m_store.ScenePath(60))));
    // The store keeps scenes in memory, so it has to read the folder again before it notices that
    // the file of scene 60 is gone. Row 2 stays in the open dialog and is passed over by accept.
    m_store.LoadAll();

    dialog.accept();

    tagHotkey key;
    ASSERT_TRUE(m_keys.GetHotkey(1, &key));
    EXPECT_EQ(key.vk, kF1);
    EXPECT_EQ(key.modifiers, CHotkeyManager::kControl);
    ASSERT_TRUE(m_keys.GetHotkey(2, &key));
    EXPECT_EQ(key.vk, kF2);
    EXPECT_EQ(key.modifiers, CHotkeyManager::kAlt);
    EXPECT_FALSE(m_keys.GetHotkey(60, nullptr)) << "a deleted scene gets no hot key";

    const auto names = [this](int id) {
        tagSceneGroup header;
        header.no = id;
        std::vector<tagSceneWindow> windows;
        return m_store.GetSceneGroup(0, &header, &windows) ? header.name : QStringLiteral("(none)");
    };
    EXPECT_EQ(names(1), QStringLiteral("大厅"));
    EXPECT_EQ(names(2), QStringLiteral("B2"));
    EXPECT_EQ(names(60), QStringLiteral("(none)"));
    const std::map<int, tagSceneRecord> scenes = m_store.GetScenes();
    // The store keeps the packed form, Alt as 4 above F2 as 0x71, while the hot key table keeps
    // key and modifiers apart.
    EXPECT_EQ(scenes.at(2).Hotkey, 0x471);
}

TEST_F(schemeManager, ASceneWithoutHotKeyStoresKeyZeroOnOk)
{
    m_keys.PutHotkey(2, kF2, CHotkeyManager::kAlt);  // the table had one the dialog did not show
    m_keys.RemoveHotkey(2);
    CSceneManagrDialog dialog(&m_store, &m_keys);
    ASSERT_EQ(dialog.RowHotkey(1), 0u);
    // OK writes rows without a key too. For scene 2 that means 0 in the store and no entry in the
    // hot key table, so no empty hot key is left behind.
    dialog.accept();
    EXPECT_FALSE(m_keys.GetHotkey(2, nullptr)) << "key 0 with modifiers 0 is no entry";
    EXPECT_EQ(m_store.GetScenes().at(2).Hotkey, 0);
}

TEST(sceneProperty, ShowsTheIdReadOnlyAndGivesTheNameAsTypedAfterOk)
{
    struct Case {
        bool ok;
        const char* name;
    };
    for (const Case c : {Case{true, "新名称"}, Case{false, "旧名称"}}) {
        CModifyScence dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("预案属性:"));
        EXPECT_EQ(dialog.SetScene(7, QStringLiteral("旧名称")), 1);
        EXPECT_EQ(dialog.IdEdit()->text(), QStringLiteral("7"));
        EXPECT_TRUE(dialog.IdEdit()->isReadOnly());
        EXPECT_EQ(dialog.NameEdit()->text(), QStringLiteral("旧名称"));
        // Both cases type the same new name, so only the way the dialog is closed decides: accept
        // takes the field's text, reject leaves the name given to SetScene.
        dialog.NameEdit()->setText(QStringLiteral("新名称"));
        if (c.ok)
            dialog.accept();
        else
            dialog.reject();
        QString name;
        EXPECT_EQ(dialog.GetName(name), 1);
        EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.ok;
    }
}
