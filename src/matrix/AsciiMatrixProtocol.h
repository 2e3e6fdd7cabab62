#pragma once
// Matrix switchers without a plug-in, driven by the operator's own text commands: for each of
// the matrix types DVI, VGA, AV and RGB, Controllers\Config\setting.ini holds a command
// template per operation and the numbering of its placeholders ("%addr", "%in", "%out", "%id").
// An operation fills in the template of the matrix's type and sends the text once over the
// matrix's own link (serial line, TCP, UDP) or out of the processor's serial loop-out, then
// waits a fixed time for the device; no answer is read.
//
// Any thread may call; the operations run one at a time (the serial port and the current
// selection are shared by the user-interface thread and the matrix layout workers).

#include "devices/deviceex/DeviceExTypes.h"
#include "link/nComm.h"
#include "matrix/MatrixPtz.h"

#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The five command templates of one matrix type.
struct tagMatrixCommandSet {
    QString strSwitch;
    QString strCallScene;
    QString strSaveScene;
    QString strCloseChannel;
    QString strPtz;  // kept; no operation sends it
};

// The template of the operation under way and the numbering of its matrix type.
struct tagMatrixCommandSelection {
    QString strTemplate;
    int nChannelZeroPad = 0;  // digits of "%in", "%out" and "%id": up to 1 plain, 2..5 zero-filled, more: none
    int nAddrZeroPad = 0;     // the same for "%addr"
    int nStartAddr = 0;       // 0: channels and scenes count from 0 on the wire
};

class CAsciiMatrixProtocol {
public:
    // The program's one sender, created on the first call and never freed.
    static CAsciiMatrixProtocol& GetInstance();

    CAsciiMatrixProtocol();
    CAsciiMatrixProtocol(const CAsciiMatrixProtocol&) = delete;
    CAsciiMatrixProtocol& operator=(const CAsciiMatrixProtocol&) = delete;

    // Reads the four sections of the settings file (full path); missing keys give empty
    // templates ("%idLa" for the PTZ one) and numbering 0.
    void Load(QString path);
    // The templates and numbering of matrix type 1..4; false for another type.
    bool GetTemplates(int matrixType, tagMatrixCommandSet* out, int* channelPad, int* addrPad, int* startAddr) const;

    // The operations. bLoopThrough (the matrix's CLS_LINK) sends through the processor;
    // bUsePlugin is 0 on this road and not consulted. A matrix type outside 1..4, or a template
    // that cannot make a sound command (empty, longer than its 127 characters, a placeholder the
    // numbering blanks, a character the ANSI code page lacks) sends nothing and is logged.
    void AsciiSwitchChannel(tagMatrixInfo matrix, int bLoopThrough, int bUsePlugin, int nInput, int nOutput);
    void AsciiCloseChannel(tagMatrixInfo matrix, int bLoopThrough, int bUsePlugin, int nOutput);
    // Outputs 1 to nOutputCount over one opening of the link.
    void AsciiCloseAllChannel(tagMatrixInfo matrix, int bLoopThrough, int bUsePlugin);
    void AsciiCallScene(tagMatrixInfo matrix, int bLoopThrough, int bUsePlugin, int nScene);
    void AsciiSaveScene(tagMatrixInfo matrix, int bLoopThrough, int bUsePlugin, int nScene);
    // Bytes made elsewhere (a plug-in matrix's scene command) sent unchanged over the matrix's own
    // link, with the wait of a scene command. Nothing for no bytes.
    void SendBytes(const tagMatrixInfo& matrix, const unsigned char* pData, int nLength);

    // One Pelco-style PTZ command over the link: a protocol object made, opened, used once and
    // ended. Through the processor an empty text is passed on. Nothing in the program calls it.
    void MatrixPtz(tagMatrixPtzLink link, int nCamera, int nCommand, int nSpeed, int bStop);

    // ---- The steps from a template to the bytes on the wire ----

    // Every "%addr", then "%in", then "%out", then "%id" replaced by its number. With
    // nStartAddr 0 the input, output and id are lowered by 1 (the address never is).
    static QString ExpandCommand(const tagMatrixCommandSelection& selection, int input, int output, int address,
                                 int id);
    // The close command over the matrix's own link: for protocol 47 the address and output as
    // two digits, "%in" as 90, "%id" plain, whatever the numbering; for others ExpandCommand.
    static QString ExpandCloseCommand(const tagMatrixCommandSelection& selection, const tagMatrixInfo& matrix,
                                      int input, int output, int id);
    // The text in the ANSI code page, without terminator or line end; protocol 47 on a serial
    // line loses its leading "<" and trailing ">".
    static std::string MakeWireText(const tagMatrixInfo& matrix, const QString& text);

    // What the waits and the processor sends go through (tests record them instead).
    using Sleeper = std::function<void(int ms)>;
    using Passthrough = std::function<int(const char* data, int length)>;
    void SetSleeper(Sleeper sleeper);
    void SetPassthrough(Passthrough passthrough);

    static constexpr int kMuseProtocol = 47;

private:
    enum class Operation { Switch, CloseChannel, CloseAll, CallScene, SaveScene };
    struct Waits {
        int nTcp, nUdp, nSerial, nProcessor;
    };
    static constexpr Waits kSceneWaits{100, 100, 100, 0};
    struct TypeSettings {
        tagMatrixCommandSet set;
        int nChannelZeroPad = 0;
        int nAddrZeroPad = 0;
        int nStartAddr = 0;
        QSet<QString> tooLong;  // keys whose value did not fit its 127 characters
    };

    void Run(const tagMatrixInfo& matrix, int bLoopThrough, Operation operation, int input, int output, int id);
    // Takes the operation's template and the numbering of the matrix's type as the current
    // selection; false for a type without templates.
    bool Select(const tagMatrixInfo& matrix, Operation operation, QString* key);
    void Send(const tagMatrixInfo& matrix, int bLoopThrough, const std::vector<std::string>& texts,
              const Waits& waits);
    void Wait(int ms);

    std::unique_ptr<CPelcoMatrixPorotol> m_pPtz;  // during MatrixPtz only
    TypeSettings m_types[4];                      // DVI, VGA, AV, RGB
    tagMatrixCommandSelection m_current;
    CnComm m_comm;
    Sleeper m_sleeper;
    Passthrough m_passthrough;
    mutable std::recursive_mutex m_lock;
};
