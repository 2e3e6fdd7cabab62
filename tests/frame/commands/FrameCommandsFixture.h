#pragma once
// A main frame with its ribbon, status bar and scene caption bar in a program folder of the
// test's own, its dialogs replaced by stand-ins that record which ran, and the process-wide
// values the commands change put back afterwards.

#include "link/ConnectFixture.h"

#include "app/DialogResult.h"
#include "frame/FrameDialogs.h"
#include "frame/RibbonFrameSupport.h"
#include "ui/RibbonBar.h"
#include "ui/RibbonComboBox.h"

#include <QMenu>

#include <algorithm>
#include <functional>
#include <iterator>

class FrameCommandsTest : public ConnectTest {
protected:
    void SetUp() override
    {
        ConnectTest::SetUp();
        m_inputs.Set({.userType = 0, .processorType = 4});
        UseControllers({{.nId = 1, .nType = 4}, {.nId = 2, .nType = 4}});
        BuildBars();
    }

    void TearDown() override
    {
        for (const QString& name : m_fakes)
            SetFrameDialog(name, {});
        RegisterFrameDialogs();
        ConnectTest::TearDown();
        g_b4KMode = m_b4KMode;
        g_nPanel = m_nPanel;
        g_bScenePolling = 0;
        std::copy(std::begin(m_nPanelMode), std::end(m_nPanelMode), g_nPanelMode);
        theApp.m_nConfigMode = m_nConfigMode;
        theApp.m_arrExtPlatforms = m_tools;
    }

    void BuildBars()
    {
        m_frame->CreateRibbonBar();
        m_frame->CreateStatusBar();
        m_frame->CreateSceneCaptionBar();
    }

    // The dialog of that class name is a stand-in: it records its name, runs onRun and ends with
    // result.
    void FakeDialog(const QString& name, int result = IDCANCEL, std::function<void()> onRun = {})
    {
        m_fakes << name;
        SetFrameDialog(name, [this, name, result, onRun](CMainFrame* pFrame) {
            EXPECT_EQ(pFrame, m_frame.get()) << name.toStdString();
            m_ran << name;
            if (onRun)
                onRun();
            return result;
        });
    }

    CCommandRouter& Router() { return *m_frame->GetCommandRouter(); }
    CRibbonBar& Ribbon() { return m_frame->m_wndRibbonBar; }

    CRibbonComboBox* Combo(uint id) { return qobject_cast<CRibbonComboBox*>(Ribbon().FindByID(id)); }

    // The ids of the application menu's items, separators left out.
    std::vector<uint> MenuIds()
    {
        std::vector<uint> ids;
        for (const QAction* action : Ribbon().GetApplicationMenu()->actions()) {
            if (!action->isSeparator())
                ids.push_back(CCommandRouter::GetActionID(action));
        }
        return ids;
    }

    frametest::ScopedLayoutInputs m_inputs;
    QStringList m_ran;

private:
    QStringList m_fakes;
    int m_b4KMode = g_b4KMode;
    int m_nPanel = g_nPanel;
    int m_nPanelMode[4] = {g_nPanelMode[0], g_nPanelMode[1], g_nPanelMode[2], g_nPanelMode[3]};
    int m_nConfigMode = theApp.m_nConfigMode;
    std::vector<tagExtPlatform> m_tools = theApp.m_arrExtPlatforms;
};
