#pragma once
// The device plug-in library bound to controller 1 of a program folder of the test's own, with
// short time limits; the binding and the limits are put back afterwards.

#include "support/QuickDeviceEx.h"
#include "devices/deviceex/DeviceEx.h"
#include "devices/deviceex/DeviceExBackend.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

class DeviceExTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::UseQuickDeviceEx();
    }
    void TearDown() override
    {
        DeviceExSetDevPath(m_controller);
        deviceex::SetTimeouts(deviceex::Timeouts());
        SCREENWALL_SetScreenCallBack(nullptr, nullptr);
    }

    // A matrix record in use whose bytes the library does not read are a pattern, so that a
    // record that comes back whole is told from one rebuilt field by field.
    static tagMatrixInfo Matrix(int id, int linkType, int address)
    {
        tagMatrixInfo m;
        for (size_t i = 0; i < sizeof(m.byReserved1); ++i)
            m.byReserved1[i] = static_cast<unsigned char>(i * 7 + id);
        for (size_t i = 0; i < sizeof(m.byReserved2); ++i)
            m.byReserved2[i] = static_cast<unsigned char>(i * 3 + id);
        m.nProtocol = 7;
        m.nMatrixId = id;
        m.bEnable = 1;
        m.nMatrixType = 1;
        m.nAddress = address;
        m.nLinkType = linkType;
        m.nBaudRate = 115200;
        m.nInputCount = 16;
        m.nOutputCount = 16;
        SetIp(m, "127.0.0.1");
        return m;
    }
    static void SetIp(tagMatrixInfo& m, const char* ip)
    {
        std::memset(m.szIP, 0, sizeof(m.szIP));
        for (size_t i = 0; ip[i]; ++i)
            m.szIP[i] = static_cast<char16_t>(ip[i]);
    }
    // A screen group's link record: TCP to the port, or the serial line COM com.
    static tagScreenDeviceConfig ScreenLink(bool serial, int com, int port)
    {
        tagScreenDeviceConfig s;
        s.nLinkKind = serial ? 1 : 2;
        s.nComPort = com;
        s.nBaudRate = 115200;
        std::strcpy(s.szIP, "127.0.0.1");
        s.nPort = port;
        return s;
    }
    static bool SameBytes(const void* a, const void* b, size_t size) { return std::memcmp(a, b, size) == 0; }
    // The records the library gives for the bound controller (empty when it gives none).
    static std::vector<tagMatrixInfo> Matrices()
    {
        std::vector<tagMatrixFactoryRes> factories;
        MATRIX_GetFactoryRes(factories);
        return factories.empty() ? std::vector<tagMatrixInfo>() : factories[0].vecMatrix;
    }

    testsupport::TempFolder m_folder;
    testsupport::ScopedAppDir m_appDir{m_folder.Path()};

private:
    int m_controller = DeviceExGetDevPath();
};
