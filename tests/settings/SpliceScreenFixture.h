/*
 * Sets up what the splice-screen dialogs read, with values that tests can calculate by hand. SetUp
 * writes three small timing tables over the copied ones, reloads them and describes wall 0 both in
 * the context's record and in the process-wide globals. The dialogs write into the context, which
 * also lists the calls they make, while Key reads back what they saved. TearDown has to undo the
 * globals, because they outlive the test.
 */
#pragma once
// The splice-screen resolution dialogs over timing tables of their own: a normal table of 10
// entries, a high-resolution table of 4 and an SDI table of 3, with a one-screen wall 0 of
// 1280 x 720 at 60 Hz in the context's panel record 0.

#include "app/ControlId.h"
#include "app/Globals.h"
#include "scenes/SceneStore.h"
#include "settings/ApplyResolution.h"
#include "settings/SpliceScreenContext.h"
#include "platform/Profile.h"
#include "SettingsFixture.h"

#include <QStringList>

#include <array>
#include <initializer_list>

namespace settingstest {

// Fills the %1 of a section name, so the dialogs' keys are looked up under "Dev_2_OutResolution".
constexpr int kSpliceController = 2;

// Replaces the main frame. The dialogs get a pointer to the records themselves, so their changes
// can be read there directly, and the three view calls are noted in the order they arrive.
class TestSpliceScreenContext : public ISpliceScreenContext {
public:
    tagPanelConfig* PanelConfigs() override { return records; }
    QString SettingFile() const override { return file; }
    int ControllerIndex() const override { return kSpliceController; }
    void SyncWindowPositions() override { calls << "sync"; }
    void BuildGroupGeometry(int panel) override { calls << QStringLiteral("build %1").arg(panel); }
    void CenterGroupInView(int panel) override { calls << QStringLiteral("center %1").arg(panel); }

    tagPanelConfig records[4] = {};
    QString file;
    QStringList calls;
};

// A control of a dialog by its id.
template <class T>
T* Control(const QWidget& dialog, int id)
{
    T* item = qobject_cast<T*>(GetDescendantWindow(&dialog, id));
    EXPECT_NE(nullptr, item) << "control " << id;
    return item;
}

class SpliceScreenFixture : public TablesFixture {
protected:
    // Width, height and refresh rate of each entry, in id order.
    using Entries = std::initializer_list<std::array<int, 3>>;

    void SetUp() override
    {
        // The base has already copied and loaded the fixture tables, so the files written next
        // take effect only through the second LoadTables.
        TablesFixture::SetUp();
        ASSERT_TRUE(WriteTable("resolution.ini", Table({{1024, 768, 60}, {1280, 720, 60}, {1280, 1024, 60},
                                                       {1366, 768, 60}, {1440, 900, 60}, {1600, 1200, 60},
                                                       {1680, 1050, 60}, {1920, 1080, 60}, {1920, 1080, 25},
                                                       {1920, 1200, 60}})));
        ASSERT_TRUE(WriteTable("resolution_high.ini",
                               Table({{1920, 2160, 60}, {3840, 2160, 30}, {3840, 2400, 30}, {2560, 1600, 60}})));
        ASSERT_TRUE(WriteTable("resolution_sdi.ini", Table({{1280, 720, 60}, {1920, 1080, 30}, {1920, 1080, 60}})));
        LoadTables();
        CSceneStore::GetInstance()->SetDeviceVersion(0, 0x130501);
        g_nProcessorType = 4;
        g_nPanel = 0;
        m_context.file = m_folder.File("Controllers/Config/setting.ini");
        tagPanelConfig& wall = m_context.records[0];
        wall.nCols = wall.nRows = 1;
        wall.nUnitWidth = 1280;
        wall.nUnitHeight = 720;
        // The id, size and rate agree with entry 1 of the normal table, which lets a dialog find
        // the wall's own position when it opens.
        wall.nResolutionId = 1;
        wall.nResolutionParam = 60;
        wall.nResolutionMode = 16;
        g_nGroupResolution[0][0] = 1280;
        g_nGroupResolution[0][1] = 720;
        ApplyResolution::SetTickInterval(kNoTick);
    }

    void TearDown() override
    {
        ApplyResolution::SetTickInterval(0);
        g_nProcessorType = m_nProcessorType;
        g_nPanel = m_nPanel;
        g_nGroupResolution[0][0] = g_nGroupResolution[0][1] = 0;
        g_CurOutputTiming[0] = tagRESOLUTION_TIMING();
        CSceneStore::GetInstance()->SetWallOutputParam(0, 0);
        // Comes last because it removes the table files and loads the tables once more.
        TablesFixture::TearDown();
    }

    // A custom table file of those entries.
    static QByteArray Table(Entries entries)
    {
        // The totals are the active size plus a fixed blanking of 280 pixels and 45 lines, so
        // {1920, 1080, 25} gives 2200 and 1125. Empty entries give a count of 0 and no sections.
        QByteArray text = "[Setting]\ncount=" + QByteArray::number(static_cast<int>(entries.size())) + "\n\n";
        int id = 0;
        for (const auto& [width, height, refresh] : entries) {
            text += "[" + QByteArray::number(id++) + "]\n";
            text += "H_FrontPorch=88\nV_FrontPorch=4\nHSYNCWIDTH=44\nVSYNCWIDTH=5\nHPOLARITY=1\nVPOLARITY=1\n";
            text += "DE_LENGTH=" + QByteArray::number(width) + "\nDE_HEIGHT=" + QByteArray::number(height) + "\n";
            text += "PIXELREATE=" + QByteArray::number(width + 280) + "\nLINERATE=" +
                    QByteArray::number(height + 45) + "\nREFRESHRATE=" + QByteArray::number(refresh) + "\n\n";
        }
        return text;
    }

    QString Key(const char* section, const char* key) const
    {
        // A missing key reads as "(none)", which a test can tell from a key saved with an empty
        // value.
        return platform::GetPrivateProfileString(QString::fromLatin1(section).arg(kSpliceController),
                                                 QStringLiteral("panel_0_%1").arg(key), "(none)", m_context.file);
    }

    // A countdown second that never passes by itself: the tests tick.
    static constexpr int kNoTick = 24 * 60 * 60 * 1000;

    TestSpliceScreenContext m_context;

private:
    // Both initialisers run when the fixture is constructed, before SetUp overwrites the globals,
    // so they hold the values that TearDown puts back.
    int m_nProcessorType = g_nProcessorType;
    int m_nPanel = g_nPanel;
};

}  // namespace settingstest
