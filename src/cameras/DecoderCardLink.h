#pragma once
// The text channel to an IP decoder card's own address: one TCP connection per exchange, short
// commands such as "<surl,0,3,rtsp://...>" without a line end, one bounded reply each
// (docs/decoder-card-protocol.md). The card cannot be authenticated; bounded reads and time-outs
// are what keep a wrong or silent peer from hurting the caller.

#include "link/NetCommucate.h"

#include <string>

class CDecoderCardLink {
public:
    // The TCP port every card listens on.
    static constexpr int kCardPort = 1000;

    // The unit of the card a command names: 0 for an odd card key, 1 for even and negative keys.
    static int Unit(int card) { return card % 2 == 1 ? 0 : 1; }

    // For tests, whose simulated cards cannot take the privileged port: the port to use instead
    // (0 restores 1000), and the longest time-out in milliseconds any exchange waits (0: the
    // exchange's own).
    static void SetTestPort(int port);
    static void SetTestTimeoutCap(int ms);
    static int Port();

    // Connects to the card with the given time-outs; false when it cannot be reached.
    bool Open(const std::string& ip, int connectMs, int receiveMs, int sendMs);
    // Sends the command as it stands (no NUL, no line end); false when it did not all go out.
    bool Send(const std::string& command);
    // One read of at most maxBytes; the reply up to its first NUL, or false on time-out, error or
    // a closed connection.
    bool Receive(int maxBytes, std::string* reply);
    void Close();

private:
    CNetCommucate m_channel;
    bool m_bOpen = false;
};
