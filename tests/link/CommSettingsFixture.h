/*
 * Gives each dialog test its own program folder and known starting values. The constructor sets
 * the globals, writes and loads the device list and the module switches, and fills the settings
 * and COM ports that Open passes to a new dialog. A test adjusts these first, calls Open, works
 * the controls, and reads the outcome back through Setting, TopPlant and Controller.
 */
#pragma once
// The communication settings dialog over a program folder of the test's own: one controller in
// the list, a global settings file, the module switches, the platform file; the process-wide
// values the dialog changes put back afterwards, the prompts caught.

#include "app/DeviceList.h"
#include "app/FixedText.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/ModuleConfig.h"
#include "app/PlatformLogin.h"
#include "app/TessalyApp.h"
#include "frame/cameras/PlatformDialogs.h"
#include "link/CommunicateSetting.h"
#include "platform/Files.h"
#include "platform/Profile.h"
#include "support/PromptRecorder.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

class CommSettingsTest : public ::testing::Test {
protected:
    CommSettingsTest() : m_appDir(m_folder.Path()), m_savedLogDir(*GetLogDir())
    {
        SetLogDir(m_folder.File("Log"));
        g_strLanguageFile = m_folder.Path() + "Languages/Chinese.ini";
        g_nProcessorType = 4;
        g_nTransmitDelay = 300;
        theApp.g_PlatformLogin = tagPlatformLogin();
        UseController(R"(<device id="1" enable="1" name="wall" type="4" NetModeType="1" ip="192.168.1.10" port="5000" com="COM3" baudrate="115200" />)");
        UseModules(true);
        m_settings.bLocalListenPort = 1;
        m_settings.nLocalUdpPort = 6000;
        m_settings.bMidway = 1;
        m_settings.strMidwayComName = "COM2";
        m_settings.strMidwayBaud = "19200";
        m_settings.nAlarmLinkProtocol = 2;
        // The list holds COM1 to COM4 only, so a controller on COM9 has no matching entry.
        for (int n = 1; n <= 4; ++n)
            m_ports.push_back(tagComPortEntry{n, QStringLiteral("COM%1").arg(n)});
    }
    ~CommSettingsTest() override
    {
        // The module switches live in a singleton that outlasts the test, so they are loaded again
        // from a name with no file behind it.
        CModuleConfig::GetInstance().Load(m_folder.File("no-such-file.ini"));
        g_nProcessorType = m_processorType;
        g_nTransmitDelay = m_transmitDelay;
        g_strLanguageFile = m_languageFile;
        theApp.g_PlatformLogin = m_platformLogin;
        *GetLogDir() = m_savedLogDir;
        // A test that stops early at a failed ASSERT may not have removed its own hook.
        platform::SetAtomicWriteHookForTests({});
    }

    void UseController(const char* element)
    {
        // ASSERT_TRUE returns from a void function and cannot stand in a constructor, so the
        // constructor calls this helper.
        ASSERT_TRUE(m_folder.Write("Controllers/Config/MultiDevice.xml",
                                   QByteArray("<device_list selected=\"1\">\r\n    ") + element + "\r\n</device_list>\r\n"));
        CDeviceList::GetInstance().Load(m_folder.File("Controllers/Config/MultiDevice.xml"));
    }
    void UseModules(bool alarmLinked)
    {
        ASSERT_TRUE(m_folder.Write("Controllers/Config/AppModule.ini",
                                   alarmLinked ? "[Moduls]\r\nAlarmLinkedControl=1\r\n" : "[Moduls]\r\n"));
        CModuleConfig::GetInstance().Load(theApp.g_strAppDir + "Controllers\\Config\\AppModule.ini");
    }

    std::unique_ptr<CCommunicateSetting> Open()
    {
        auto dialog = std::make_unique<CCommunicateSetting>(m_settings, m_ports);
        dialog->SetPlatformDialogs(MakePlatformDialogs());
        // Shown because the tests tell an accepted OK from a refused one by isVisible().
        dialog->show();
        return dialog;
    }

    QString Setting(const char* key) const
    {
        return platform::GetPrivateProfileString("CtlSet", key, "<none>",
                                                 theApp.g_strAppDir + "Controllers\\Config\\setting.ini");
    }
    QString TopPlant(const char* section, const char* key) const
    {
        return platform::GetPrivateProfileString(section, key, "<none>", TopPlantIniPath());
    }
    // Device 1 is the id that UseController's elements carry.
    tagControllerInfo Controller() const { return CDeviceList::GetInstance().GetDevice(1); }

    // Declared before m_appDir, which is built from its path; members are destroyed in reverse, so
    // the folder also outlives the redirection.
    testsupport::TempFolder m_folder;
    testsupport::ScopedAppDir m_appDir;
    testsupport::PromptRecorder m_prompts;
    QString m_savedLogDir;
    tagCommSettings m_settings;
    std::vector<tagComPortEntry> m_ports;

    // These initializers run before the constructor body, so they catch the globals before it
    // overwrites them.
    int m_processorType = g_nProcessorType;
    int m_transmitDelay = g_nTransmitDelay;
    QString m_languageFile = g_strLanguageFile;
    tagPlatformLogin m_platformLogin = theApp.g_PlatformLogin;
};
