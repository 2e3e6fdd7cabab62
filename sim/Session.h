#pragma once
// One client on one link: cuts requests from the bytes, applies the faults and sends the
// answers in order. A role supplies its wire protocol by overriding Cut and Answer.

#include "FaultBoard.h"
#include "InputBuffer.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class Link;
class QTimer;

// One request as a role's protocol cut it from the stream.
struct SimRequest {
    QString call;       // the name faults and call counts use
    QString qualifier;  // what of its arguments a fault may name besides ("CALL/QUALIFIER"), and
                        // its calls are counted under too: the group of a group's window list
    quint16 id = 0;    // the protocol's own call number, where it has one
    quint32 tag = 0;   // what the answer must echo (a sequence number)
    QByteArray body;   // the request's content; from a session that cuts in place it views
                       // the received bytes and lasts only until the answer is made
    QString source;    // "a.b.c.d:port" of the datagram it came in, "loop-out" from the
                       // processor's loop-out; empty on another stream
};

enum class AnswerMode { Normal, Refuse, Short };

class Session : public QObject {
    Q_OBJECT
public:
    Session(Link* link, FaultBoard& faults, QObject* parent);
    Link* GetLink() const { return m_link; }
    // Forgets bytes not yet cut into requests and answers held back by a delay, and ends a flood
    // or a trickle (the line was dropped).
    void Reset();
    // Takes a request that did not come over the link (a device that speaks on its own, told
    // to by a control command): it is counted, faulted and answered like one that did, and its
    // answer goes out over the link.
    void Inject(const SimRequest& request);

    enum class CutKind {
        NeedMore,  // wait for more bytes
        Request,   // a request of consumed bytes
        Reject,    // consumed bytes are a request the protocol refuses; reply (if any) is sent
        Garbage,   // the bytes do not start a request: a connection is closed, a line skips
                   // consumed bytes
    };
    struct CutResult {
        CutKind kind = CutKind::NeedMore;
        qsizetype consumed = 0;
        qsizetype wanted = 0;  // NeedMore: the whole length of the request begun, when known
        SimRequest request;
        QByteArray reply;
    };

protected:
    // bytes are the received ones not yet cut, from the first on.
    virtual CutResult Cut(const QByteArray& bytes) = 0;
    // True when Cut keeps nothing of bytes once it returns but the request's body, which is
    // read only while the answer is made: Cut is then handed the received bytes where they lie
    // (and not a copy of them).
    virtual bool CutsInPlace() const { return false; }
    virtual QByteArray Answer(const SimRequest& request, AnswerMode mode) = 0;
    // The longest request the device reads (0: no limit). Bytes that grow past it without
    // making a request, and datagrams longer than it, are counted as unreadable and dropped.
    virtual qsizetype MaxRequest() const { return 0; }
    // The start of an answer to the request that announces a content of payloadBytes, for the
    // trickle fault; empty when the protocol announces no length.
    virtual QByteArray AnnounceHeader(const SimRequest& request, qsizetype payloadBytes) { return {}; }

private:
    struct Datagram {
        QByteArray bytes;
        QString source;
    };

    void OnReceived(const QByteArray& bytes);
    // Reads what a link that announces its bytes has, up to the end of the request begun, and
    // answers what is whole; the event loop gets a turn after each request.
    void OnReadable();
    // Answers buffered requests in order until one is held back by a delay.
    void Pump();
    // The next request from the received bytes; false when none is complete yet.
    bool CutNext(SimRequest* request);
    void Deliver(const QByteArray& reply);
    // A flood or a trickle in place of the request's answer; the requests after it wait.
    void StartStream(const SimRequest& request, FaultKind kind);
    // False, and the stream ended, once the faults were cleared since it started.
    bool StreamGoesOn();
    void EndStream();

    Link* m_link;
    FaultBoard& m_faults;
    InputBuffer m_in;
    qsizetype m_wanted = 0;       // the whole length of the request begun in m_in, when known
    QString m_source;             // the sender of the datagram in m_in
    QList<Datagram> m_datagrams;  // datagrams waiting behind m_in
    QList<SimRequest> m_injected;
    bool m_holding = false;
    quint64 m_generation = 0;  // raised by Reset, so replies held back from before are lost
    QTimer* m_stream = nullptr;
    quint64 m_streamClears = 0;
};
