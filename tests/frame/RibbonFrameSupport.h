#pragma once
// A main frame with the bars its construction creates, built for a chosen user, processor type,
// platform mode, module switches and language; the process-wide inputs come back afterwards.

#include "app/DeviceList.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "app/ModuleConfig.h"
#include "app/TessalyApp.h"
#include "frame/MainFrame.h"
#include "ui/RibbonCategory.h"
#include "ui/RibbonElement.h"
#include "ui/RibbonPanel.h"

#include "support/TestSupport.h"

#include <QStringList>

#include <memory>

namespace frametest {

struct LayoutInputs {
    int userType = 0;
    int processorType = 4;
    bool platform = false;
    bool screenControl = false;
    bool matrixControl = false;
    bool versionControl = true;
    bool aboutControl = true;
    int language = 0;
};

// Sets the inputs of the layout for the scope of a test.
class ScopedLayoutInputs {
public:
    ScopedLayoutInputs()
        : m_userType(theApp.g_nLoginUserType), m_processorType(g_nProcessorType),
          m_platform(theApp.g_PlatformLogin.nEnable), m_language(GetLanguageIndex())
    {
    }
    ~ScopedLayoutInputs()
    {
        theApp.g_nLoginUserType = m_userType;
        g_nProcessorType = m_processorType;
        theApp.g_PlatformLogin.nEnable = m_platform;
        SetLanguageIndex(m_language);
        CModuleConfig::GetInstance().Load(m_folder.File("absent.ini"));
    }
    ScopedLayoutInputs(const ScopedLayoutInputs&) = delete;
    ScopedLayoutInputs& operator=(const ScopedLayoutInputs&) = delete;

    void Set(const LayoutInputs& in)
    {
        theApp.g_nLoginUserType = in.userType;
        g_nProcessorType = in.processorType;
        theApp.g_PlatformLogin.nEnable = in.platform ? 1 : 0;
        SetLanguageIndex(in.language);
        const QString modules = QString("[Moduls]\nScreenControl=%1\nMatrixControl=%2\nVersionControl=%3\n"
                                        "AboutControl=%4\n")
                                    .arg(int(in.screenControl))
                                    .arg(int(in.matrixControl))
                                    .arg(int(in.versionControl))
                                    .arg(int(in.aboutControl));
        m_folder.Write("AppModule.ini", modules.toUtf8());
        CModuleConfig::GetInstance().Load(m_folder.File("AppModule.ini"));
    }

private:
    testsupport::TempFolder m_folder;
    int m_userType;
    int m_processorType;
    int m_platform;
    int m_language;
};

// One controller of a MultiDevice.xml text.
inline QByteArray DeviceXml(int id, int enable, const char* name, int type)
{
    return QString("  <device id=\"%1\" enable=\"%2\" name=\"%3\" type=\"%4\" NetModeType=\"1\" "
                   "ip=\"10.0.0.%1\" port=\"5000\" com=\"COM1\" baudrate=\"115200\" />\n")
        .arg(id)
        .arg(enable)
        .arg(QString::fromUtf8(name))
        .arg(type)
        .toUtf8();
}

// Makes a controller list (the device elements, the current controller's number) the program's
// for the scope.
class ScopedDeviceList {
public:
    ScopedDeviceList(const QByteArray& devices, int current) : m_saved(CDeviceList::GetInstance().GetCurrentIndex())
    {
        Load(devices, current);
    }
    ~ScopedDeviceList() { Load(QByteArray(), m_saved); }
    ScopedDeviceList(const ScopedDeviceList&) = delete;
    ScopedDeviceList& operator=(const ScopedDeviceList&) = delete;

    void Load(const QByteArray& devices, int current)
    {
        const QByteArray xml = "<device_list selected=\"" + QByteArray::number(current) + "\">\n" + devices +
                               "</device_list>\n";
        if (m_folder.Write("MultiDevice.xml", xml))
            CDeviceList::GetInstance().Load(m_folder.File("MultiDevice.xml"));
    }

private:
    testsupport::TempFolder m_folder;
    int m_saved;
};

// A frame whose construction created the ribbon, the status bar and the scene caption bar.
inline std::unique_ptr<CMainFrame> BuildFrame()
{
    // The constructor takes the processor type of the current controller; the layout under test
    // is the one the test set.
    const int processorType = g_nProcessorType;
    auto frame = std::make_unique<CMainFrame>();
    g_nProcessorType = processorType;
    frame->CreateRibbonBar();
    frame->CreateStatusBar();
    if (g_nProcessorType != 5)
        frame->CreateSceneCaptionBar();
    return frame;
}

// "panel[id id ...] panel[...]" for a category.
inline QString Describe(const CRibbonCategory* category)
{
    if (!category)
        return "(none)";
    QStringList panels;
    for (int p = 0; p < category->GetPanelCount(); ++p) {
        const CRibbonPanel* panel = category->GetPanel(p);
        QStringList ids;
        for (int e = 0; e < panel->GetCount(); ++e)
            ids << QString::number(panel->GetElement(e)->GetID());
        panels << panel->GetName() + "[" + ids.join(' ') + "]";
    }
    return panels.join(' ');
}

inline QString TextOf(const CMainFrame& frame, uint id)
{
    const CRibbonElement* element = frame.m_wndRibbonBar.FindByID(id);
    return element ? element->GetText() : QString("(absent)");
}

}  // namespace frametest
