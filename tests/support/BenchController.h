#pragma once
// The installation of the benchmarks that connect the whole program to the simulator.

#include "app/DeviceList.h"
#include "app/Globals.h"
#include "support/SimProcess.h"
#include "support/TestSupport.h"

#include <QString>

#include <cstdio>

namespace testsupport {

// The simulator's processor at `port` as the installation's one controller (type 4, named Demo,
// over TCP), its device list loaded and its type taken, with the settings a connect reads
// (Chinese, the default skin).
inline void UseBenchController(const TempFolder& folder, int port)
{
    folder.Write(QStringLiteral("Controllers/Config/MultiDevice.xml"),
                 QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<device_list selected=\"1\">\r\n"
                                "<device id=\"1\" enable=\"1\" name=\"Demo\" type=\"4\" NetModeType=\"1\" "
                                "ip=\"127.0.0.1\" port=\"%1\" com=\"COM1\" baudrate=\"115200\" />\r\n</device_list>\r\n")
                     .arg(port)
                     .toUtf8());
    CDeviceList::GetInstance().Load(folder.File(QStringLiteral("Controllers/Config/MultiDevice.xml")));
    folder.Write(QStringLiteral("Controllers/Config/setting.ini"), "[SoftWare]\r\nLanguage=Chinese\r\nSkin=2\r\n");
    g_nProcessorType = 4;
}

// The simulator started on its basic processor, made the installation's one controller; false,
// said on stderr, when it did not start.
inline bool StartBenchController(SimProcess& sim, const TempFolder& folder)
{
    if (!sim.Start(SimScenario("processor-basic.json"))) {
        std::fprintf(stderr, "tessaly-sim did not start\n");
        return false;
    }
    UseBenchController(folder, sim.Port());
    return true;
}

}  // namespace testsupport
