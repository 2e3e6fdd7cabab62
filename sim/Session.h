#pragma once
// One client on one link: cuts requests from the bytes, applies the faults and sends the
// answers in order. A role supplies its wire protocol by overriding Cut and Answer.

#include "FaultBoard.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class Link;

// One request as a role's protocol cut it from the stream.
struct SimRequest {
    QString call;      // the name faults and call counts use
    quint16 id = 0;    // the protocol's own call number, where it has one
    quint32 tag = 0;   // what the answer must echo (a sequence number)
    QByteArray body;   // the request's content
};

enum class AnswerMode { Normal, Refuse, Short };

class Session : public QObject {
    Q_OBJECT
public:
    Session(Link* link, FaultBoard& faults, QObject* parent);
    Link* GetLink() const { return m_link; }
    // Forgets bytes not yet cut into requests (the line was dropped).
    void Reset() { m_in.clear(); }

protected:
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
        SimRequest request;
        QByteArray reply;
    };
    virtual CutResult Cut(const QByteArray& bytes) = 0;
    virtual QByteArray Answer(const SimRequest& request, AnswerMode mode) = 0;

private:
    void OnReceived(const QByteArray& bytes);
    // Answers buffered requests in order until one is held back by a delay.
    void Pump();
    void Deliver(const QByteArray& reply);

    Link* m_link;
    FaultBoard& m_faults;
    QByteArray m_in;
    bool m_holding = false;
};
