#pragma once
// One client of a preview encoder at the encoder's own address: the encoder reads nothing and
// streams JPEG frames "<image, N, C1, C2, C3, C4, LEN{" JPEG "}\r\n/image>" at its pace
// (docs/preview-encoder-protocol.md), with the faults its scenario or the control interface asks for.

#include "Session.h"

#include <QTimer>

#include <array>

class ProcessorRole;

// What goes wrong with one frame.
struct EncoderFault {
    enum class Kind { None, Split, Pair, Length, Garbage, Silence, Close };
    Kind kind = Kind::None;
    int ms = 0;  // silence: how long before the frame goes; close: how long new connections are closed at once
};
// "split", "pair", "length", "garbage", "silence MS", "close [MS]"; false for anything else.
bool ParseEncoderFault(const QString& text, EncoderFault* fault);

class PreviewEncoderSession : public Session {
    Q_OBJECT
public:
    PreviewEncoderSession(ProcessorRole& role, int encoder, Link* link, FaultBoard& faults, QObject* parent);

    // The bytes of one frame: the header (its length field off by lengthError), the JPEG, the
    // filler and the trailer.
    static QByteArray Frame(int number, const std::array<int, 4>& channels, const QByteArray& jpeg, int lengthError = 0);

protected:
    // Whatever a client sends is not read.
    CutResult Cut(const QByteArray& bytes) override;
    QByteArray Answer(const SimRequest&, AnswerMode) override { return {}; }

private:
    void SendNext();
    QByteArray NextFrame(int lengthError = 0);
    // Sends the pieces one after another, ms apart; the stream waits for them.
    void SendLater(QList<QByteArray> pieces, int ms);

    ProcessorRole& m_role;
    int m_encoder;
    QTimer m_pace;
    int m_frame = 0;
    bool m_waiting = false;  // a split or a silence is under way
};
