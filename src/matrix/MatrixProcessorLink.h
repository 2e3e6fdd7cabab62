#pragma once
// The matrix processors of a controller's matrix list, switched through the processor library on
// connections of their own (not the wall processor's g_lDeviceHandle): the SDI matrix processor
// (type 7, CSdiMatrixLink) and the MIX matrix processor of the Korvath 500 family (type 8,
// CKorvath500MatrixLink). A link is opened by its first Connect and reused by every later switch
// until Close, or until a switch fails: then the next Connect opens it again, so a device that was
// restarted is reached once more.
//
// Any thread may call: the user-interface thread and the matrix layout workers switch through
// them, so both links work under one lock.

#include "devices/deviceex/DeviceExTypes.h"
#include "matrix/MatrixDriver.h"

#include <mutex>

class CMatrixProcessorLink {
public:
    virtual ~CMatrixProcessorLink();
    CMatrixProcessorLink(const CMatrixProcessorLink&) = delete;
    CMatrixProcessorLink& operator=(const CMatrixProcessorLink&) = delete;

    // Nonzero when the link is open: at once while it is (the record then changes nothing; new
    // settings need a Close first), otherwise after opening it from the record (nLinkType 1, or
    // 0, the serial line; otherwise TCP to szIP and nTcpPort, tried twice). A failed opening is
    // logged and tried again by the next Connect.
    int Connect(tagMatrixInfo matrix);
    // 1 when the device took the switch; 0 without a library call when the link is closed. A
    // switch the device did not take closes the link. controller: where the program reaches its
    // current controller, as the caller was given it (a worker reads no list of the
    // user-interface thread); the two-argument form reads it and is for that thread only.
    int Switch(int nInput, int nOutput, const ControllerAddress& controller);
    int Switch(int nInput, int nOutput) { return Switch(nInput, nOutput, CurrentControllerAddress()); }
    void Close();

    long GetHandle() const;
    int IsConnected() const;

protected:
    struct Texts {
        const char* serialFailure;   // "... COM%d ,BAUDRATE =%d"
        const char* networkFailure;  // "... IP=%s ,端口=%d"
    };
    explicit CMatrixProcessorLink(const Texts& texts);
    // The library's switch on the open handle; nonzero when taken. Called under the links' lock.
    virtual int SwitchOnDevice(long lHandle, int nInput, int nOutput, const ControllerAddress& controller) = 0;
    // The record the link was opened with.
    const tagMatrixInfo& Record() const { return m_record; }

private:
    static std::recursive_mutex& Lock();

    Texts m_texts;
    long lHandle = -1;
    int bConnected = 0;
    tagMatrixInfo m_record;  // of the last Connect that opened the link
};

// Type 8: KORVATHS_500_SwithChannel (output first, then input). When the link's record names the
// address the switch's caller gives for the current controller, the device is the mixed matrix the
// program is connected to, and the switch is counted as a change of its outputs
// (CMixMatrixStore::SwitchOutput).
class CKorvath500MatrixLink : public CMatrixProcessorLink {
public:
    static CKorvath500MatrixLink& GetInstance();
    CKorvath500MatrixLink();
    ~CKorvath500MatrixLink() override;

protected:
    int SwitchOnDevice(long lHandle, int nInput, int nOutput, const ControllerAddress& controller) override;
};

// Type 7: SDI_MATRIX_Switch of a 1 x 1 block.
class CSdiMatrixLink : public CMatrixProcessorLink {
public:
    static CSdiMatrixLink& GetInstance();
    CSdiMatrixLink();
    ~CSdiMatrixLink() override;

protected:
    int SwitchOnDevice(long lHandle, int nInput, int nOutput, const ControllerAddress& controller) override;
};
