#pragma once
// A wall output page over the fixture tables, with the process-wide values the page reads put
// back after the test.

#include "app/Globals.h"
#include "app/ModuleConfig.h"
#include "scenes/SceneStore.h"
#include "settings/ControlSettingOutput.h"
#include "SettingsFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace settingstest {

// A version word whose bits 8..11 are 4: a processor that holds 160 windows.
constexpr unsigned kVersion160 = 0x0400;
constexpr unsigned kGroupScenesDate = 0x130501;

class PageFixture : public TablesFixture {
protected:
    void SetUp() override
    {
        TablesFixture::SetUp();
        CModuleConfig::GetInstance().SetDependMonitor(1);
        CSceneStore::GetInstance()->SetDeviceVersion(0, kGroupScenesDate);
        g_nProcessorType = 4;
        g_nPanel = 0;
        theApp.g_PlatformLogin.nEnable = 0;
    }
    void TearDown() override
    {
        CControlSettingOutput::SetAdvancedTimingRunner(nullptr);
        CModuleConfig::GetInstance().SetDependMonitor(m_nDependMonitor);
        CSceneStore::GetInstance()->SetDeviceVersion(0, kGroupScenesDate);
        g_nProcessorType = m_nProcessorType;
        g_nPanel = m_nPanel;
        theApp.g_PlatformLogin.nEnable = m_nPlatform;
        TablesFixture::TearDown();
    }

    // A spliced 1920 x 1080 wall of 3 x 2 screens at 60 Hz (entry 3 of the normal table).
    static tagPanelConfig SplicedRecord()
    {
        tagPanelConfig r;
        r.nCols = 3;
        r.nRows = 2;
        r.nUnitWidth = 1920;
        r.nUnitHeight = 1080;
        r.nResolutionId = 3;
        r.nWallWidth = 5760;
        r.nWallHeight = 2160;
        r.nLogVNum = 2;
        r.nLogHNum = 3;
        r.nResolutionMode = 16;
        return r;
    }
    static tagRESOLUTION_TIMING Timing(int refresh)
    {
        tagRESOLUTION_TIMING t;
        t.nRefreshRate = refresh;
        return t;
    }

    // The page of a wall whose frame record is record, filled from it.
    std::unique_ptr<CControlSettingOutput> OpenPage(int wall, const tagPanelConfig& record, int refresh = 60)
    {
        m_panels[wall] = record;
        auto page = std::make_unique<CControlSettingOutput>(wall, m_panels);
        page->SetWallValues(record, Timing(refresh));
        return page;
    }

    template <class T = QWidget>
    static T* Item(const CControlSettingOutput& page, int id)
    {
        T* w = qobject_cast<T*>(page.GetDlgItem(id));
        EXPECT_NE(nullptr, w) << "control " << id;
        return w;
    }
    static void SetText(const CControlSettingOutput& page, int id, const QString& text)
    {
        Item<QLineEdit>(page, id)->setText(text);
    }
    // Types into a box as the operator does: the text is replaced key by key.
    static void Type(const CControlSettingOutput& page, int id, const QString& text)
    {
        QLineEdit* edit = Item<QLineEdit>(page, id);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    static QString Text(const CControlSettingOutput& page, int id) { return Item<QLineEdit>(page, id)->text(); }

    tagPanelConfig m_panels[4] = {};

private:
    int m_nDependMonitor = CModuleConfig::GetInstance().GetDependMonitor();
    int m_nProcessorType = g_nProcessorType;
    int m_nPanel = g_nPanel;
    int m_nPlatform = theApp.g_PlatformLogin.nEnable;
};

}  // namespace settingstest
