#pragma once
// A program folder for the SDI matrix view: the port pictures the build draws, controller 1 an SDI
// matrix (type 6) made the current one, and an empty name file taken in.

#include "app/DeviceList.h"
#include "app/SignalSourceStore.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace testsupport {

inline void LaySdiProgramFolder(TempFolder& folder)
{
    const QDir pictures(QStringLiteral(TESSALY_BINARY_DIR "/home-template/pictures"));
    QDir().mkpath(folder.File(QStringLiteral("pictures")));
    for (const QString& file : pictures.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(pictures.filePath(file), folder.File(QStringLiteral("pictures/") + file)));
    ASSERT_TRUE(folder.Write(QStringLiteral("Controllers/Config/MultiDevice.xml"),
                             "<device_list selected=\"1\">\n<device id=\"1\" enable=\"1\" name=\"SDI\" type=\"6\" "
                             "NetModeType=\"1\" ip=\"127.0.0.1\" port=\"1\" com=\"COM1\" baudrate=\"9600\" />\n"
                             "</device_list>\n"));
    CDeviceList::GetInstance().Load(folder.File(QStringLiteral("Controllers/Config/MultiDevice.xml")));
    CDeviceList::GetInstance().SetCurrentIndex(1);
    ASSERT_TRUE(folder.Write(QStringLiteral("Controllers/Config/SpM_Name.xml"),
                             "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<ROOT></ROOT>\n"));
    ASSERT_EQ(CSignalSourceStore::GetInstance().LoadSourceNames(
                  folder.File(QStringLiteral("Controllers/Config/SpM_Name.xml"))),
              1);
}

}  // namespace testsupport
