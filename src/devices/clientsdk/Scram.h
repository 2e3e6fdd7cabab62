#pragma once
// SCRAM-SHA-256 (RFC 5802, RFC 7677), the login exchange of the platform protocol: the client
// proves that it knows the password and the server proves that it knows the account's keys,
// and neither the password nor anything that replays as it crosses the wire. Channel binding
// is not offered ("n,,"); names are sent as they are given (no SASLprep).

#include <QByteArray>

namespace clientsdk::scram {

// The client refuses an iteration count below the standard's minimum (a server that asks for
// fewer makes captured exchanges cheap to attack) or one so high that a login would stall.
constexpr int kMinIterations = 4096;
constexpr int kMaxIterations = 1000000;

// A fresh nonce of printable characters (no comma).
QByteArray Nonce();

// The keys a server keeps for an account instead of its password.
struct Credentials {
    QByteArray salt;
    int iterations = kMinIterations;
    QByteArray storedKey;
    QByteArray serverKey;
};
Credentials MakeCredentials(const QByteArray& password, const QByteArray& salt, int iterations);

class CScramClient {
public:
    CScramClient(const QByteArray& user, const QByteArray& password, const QByteArray& nonce = Nonce());
    ~CScramClient();
    CScramClient(const CScramClient&) = delete;
    CScramClient& operator=(const CScramClient&) = delete;

    // "n,,n=<user>,r=<nonce>"
    QByteArray First() const;
    // The final message answering the server's first one; false when that is not acceptable
    // (another nonce, no salt, an iteration count outside the limits, an unknown attribute).
    bool Final(const QByteArray& serverFirst, QByteArray* clientFinal);
    // True when the server's final message carries the signature only the account's keys give.
    bool VerifyServer(const QByteArray& serverFinal) const;

private:
    QByteArray m_user;
    QByteArray m_password;  // wiped once the keys are derived
    QByteArray m_nonce;
    QByteArray m_serverSignature;
};

class CScramServer {
public:
    // Reads the client's first message; false when it is not one. *user is the name unescaped.
    bool ReadFirst(const QByteArray& clientFirst, QByteArray* user);
    // The server's first message for these credentials (an unknown account gets made-up ones,
    // so that the exchange does not tell which names exist).
    QByteArray First(const Credentials& credentials, const QByteArray& nonce = Nonce());
    // Checks the client's proof; true with the server's final message when it holds.
    bool CheckFinal(const QByteArray& clientFinal, QByteArray* serverFinal) const;

private:
    QByteArray m_clientFirstBare;
    QByteArray m_clientNonce;
    QByteArray m_serverFirst;
    QByteArray m_nonce;
    Credentials m_credentials;
};

}  // namespace clientsdk::scram
