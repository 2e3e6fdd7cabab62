/*
 * Runs both ends of a SCRAM-SHA-256 login over plain byte arrays and leaves sending them to the
 * caller. The client's First, the server's ReadFirst and First, the client's Final, the server's
 * CheckFinal and the client's VerifyServer have to run in that order, since each uses what an
 * earlier one stored. Both ends build the same text from the messages exchanged and key an HMAC
 * with it, so a changed byte in either message makes the proof fail. Password keys come from
 * PBKDF2, and the server works from derived keys alone.
 */
#include "devices/clientsdk/Scram.h"

#include <QCryptographicHash>
#include <QList>
#include <QMessageAuthenticationCode>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace clientsdk::scram {

namespace {

constexpr auto kHash = QCryptographicHash::Sha256;
// Without channel binding: "n,," and its Base64 in the final message.
const QByteArray kGs2Header = QByteArrayLiteral("n,,");
const QByteArray kChannelBinding = QByteArrayLiteral("biws");

QByteArray Hmac(const QByteArray& key, const QByteArray& message)
{
    return QMessageAuthenticationCode::hash(message, key, kHash);
}

QByteArray Xor(const QByteArray& a, const QByteArray& b)
{
    // The result has a's length; where b is shorter, the remaining bytes stay zero.
    QByteArray out(a.size(), '\0');
    for (qsizetype i = 0; i < a.size() && i < b.size(); ++i)
        out[i] = static_cast<char>(a[i] ^ b[i]);
    return out;
}

// Compares without stopping at the first difference, so the time taken tells nothing.
bool SameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

void Wipe(QByteArray& bytes)
{
    bytes.fill('\0');
    bytes.clear();
}

bool Decode64(const QByteArray& text, QByteArray* out)
{
    // Strict decoding: a stray character fails the whole text instead of being skipped, and *out
    // is then left as it was.
    const auto result = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return false;
    *out = *result;
    return true;
}

// "a=x,b=y" split into its attributes; false when one is not a letter, "=" and a value.
bool Attributes(const QByteArray& message, QList<QPair<char, QByteArray>>* out)
{
    for (const QByteArray& part : message.split(',')) {
        if (part.size() < 2 || part[1] != '=' || !std::isalpha(static_cast<unsigned char>(part[0])))
            return false;
        // Only the first "=" separates, so "s=QQ==" gives 's' and "QQ==" with its Base64 padding
        // intact. "s=" passes with an empty value, which callers must check where it matters.
        out->append({part[0], part.mid(2)});
    }
    return !out->isEmpty();
}

QByteArray EscapeName(const QByteArray& name)
{
    QByteArray out = name;
    // "=" has to go first, or the "=" of a fresh "=2C" would be escaped again: "a,b=c" becomes
    // "a,b=3Dc", then "a=2Cb=3Dc".
    out.replace("=", "=3D");
    out.replace(",", "=2C");
    return out;
}

bool UnescapeName(const QByteArray& text, QByteArray* name)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '=') {
            out += text[i];
            continue;
        }
        // A cut-off code such as "=2" at the end gives a short text that matches neither, so the
        // name is refused. Lower-case "=2c" is refused too.
        const QByteArray code = text.mid(i + 1, 2);
        if (code == "3D")
            out += '=';
        else if (code == "2C")
            out += ',';
        else
            return false;
        i += 2;
    }
    *name = out;
    return true;
}

QByteArray SaltedPassword(const QByteArray& password, const QByteArray& salt, int iterations)
{
    // 32 bytes is the length of one SHA-256 result; change it together with kHash.
    return QPasswordDigestor::deriveKeyPbkdf2(kHash, password, salt, iterations, 32);
}

}  // namespace

QByteArray Nonce()
{
    QByteArray bytes(18, '\0');
    // 18 / 4 fills four whole words, 16 bytes; the last two come from a further draw. 18 bytes
    // make exactly 24 Base64 characters, without "=" padding.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    const quint32 tail = QRandomGenerator::system()->generate();
    bytes[16] = static_cast<char>(tail);
    bytes[17] = static_cast<char>(tail >> 8);
    return bytes.toBase64();
}

// The count is not checked here, but CScramClient::Final refuses one outside kMinIterations to
// kMaxIterations, so such credentials could not be used to log in.
Credentials MakeCredentials(const QByteArray& password, const QByteArray& salt, int iterations)
{
    QByteArray salted = SaltedPassword(password, salt, iterations);
    Credentials c;
    c.salt = salt;
    c.iterations = iterations;
    c.storedKey = QCryptographicHash::hash(Hmac(salted, "Client Key"), kHash);
    c.serverKey = Hmac(salted, "Server Key");
    Wipe(salted);
    return c;
}

// ---- Client ----------------------------------------------------------------------------------

CScramClient::CScramClient(const QByteArray& user, const QByteArray& password, const QByteArray& nonce)
    : m_user(user), m_password(password), m_nonce(nonce)
{
}

CScramClient::~CScramClient()
{
    Wipe(m_password);
}

QByteArray CScramClient::First() const
{
    return kGs2Header + "n=" + EscapeName(m_user) + ",r=" + m_nonce;
}

bool CScramClient::Final(const QByteArray& serverFirst, QByteArray* clientFinal)
{
    QList<QPair<char, QByteArray>> attrs;
    // Exactly r, s and i in this order; an extra attribute, even at the end, is refused.
    if (!Attributes(serverFirst, &attrs) || attrs.size() != 3 || attrs[0].first != 'r' || attrs[1].first != 's' ||
        attrs[2].first != 'i')
        return false;
    const QByteArray nonce = attrs[0].second;
    QByteArray salt;
    bool ok = false;
    const int iterations = attrs[2].second.toInt(&ok);
    // The server must add to our nonce: for "abc", "abcXYZ" passes, while "abc" alone or "abX"
    // fails.
    if (!nonce.startsWith(m_nonce) || nonce.size() == m_nonce.size() || !Decode64(attrs[1].second, &salt) ||
        salt.isEmpty() || !ok || iterations < kMinIterations || iterations > kMaxIterations)
        return false;

    QByteArray salted = SaltedPassword(m_password, salt, iterations);
    // From here the object is spent: another Final would derive its keys from an empty password. A
    // refusal above leaves the password in place.
    Wipe(m_password);
    const QByteArray clientKey = Hmac(salted, "Client Key");
    const QByteArray storedKey = QCryptographicHash::hash(clientKey, kHash);
    const QByteArray withoutProof = "c=" + kChannelBinding + ",r=" + nonce;
    // Must match, byte for byte, the text CheckFinal builds: the client's first message without
    // "n,,", the server's first message as received, and the final message without its proof.
    const QByteArray authMessage = First().mid(kGs2Header.size()) + ',' + serverFirst + ',' + withoutProof;
    const QByteArray proof = Xor(clientKey, Hmac(storedKey, authMessage));
    m_serverSignature = Hmac(Hmac(salted, "Server Key"), authMessage);
    Wipe(salted);
    *clientFinal = withoutProof + ",p=" + proof.toBase64();
    return true;
}

bool CScramClient::VerifyServer(const QByteArray& serverFinal) const
{
    QByteArray signature;
    // The signature is empty until Final has succeeded, so a call before that returns false.
    return !m_serverSignature.isEmpty() && serverFinal.startsWith("v=") && Decode64(serverFinal.mid(2), &signature) &&
           SameBytes(signature, m_serverSignature);
}

// ---- Server ----------------------------------------------------------------------------------

bool CScramServer::ReadFirst(const QByteArray& clientFirst, QByteArray* user)
{
    if (!clientFirst.startsWith(kGs2Header))
        return false;
    const QByteArray bare = clientFirst.mid(kGs2Header.size());
    QList<QPair<char, QByteArray>> attrs;
    // UnescapeName comes last, so *user is written only when everything else has passed.
    if (!Attributes(bare, &attrs) || attrs.size() != 2 || attrs[0].first != 'n' || attrs[1].first != 'r' ||
        attrs[1].second.isEmpty() || !UnescapeName(attrs[0].second, user))
        return false;
    // Kept as received, not rebuilt from its parts, because the client's proof covers these exact
    // bytes.
    m_clientFirstBare = bare;
    m_clientNonce = attrs[1].second;
    return true;
}

QByteArray CScramServer::First(const Credentials& credentials, const QByteArray& nonce)
{
    m_credentials = credentials;
    // ReadFirst must have succeeded before, or the client's part is missing and the client refuses
    // the nonce.
    m_nonce = m_clientNonce + nonce;
    m_serverFirst = "r=" + m_nonce + ",s=" + credentials.salt.toBase64() + ",i=" + QByteArray::number(credentials.iterations);
    return m_serverFirst;
}

bool CScramServer::CheckFinal(const QByteArray& clientFinal, QByteArray* serverFinal) const
{
    QList<QPair<char, QByteArray>> attrs;
    if (m_serverFirst.isEmpty() || !Attributes(clientFinal, &attrs) || attrs.size() != 3 || attrs[0].first != 'c' ||
        attrs[0].second != kChannelBinding || attrs[1].first != 'r' || attrs[1].second != m_nonce ||
        attrs[2].first != 'p')
        return false;
    QByteArray proof;
    if (!Decode64(attrs[2].second, &proof))
        return false;
    // Values cannot contain a comma and p is the last attribute, so the last ",p=" is where the
    // proof starts.
    const QByteArray withoutProof = clientFinal.left(clientFinal.lastIndexOf(",p="));
    const QByteArray authMessage = m_clientFirstBare + ',' + m_serverFirst + ',' + withoutProof;
    // XOR undoes itself: the proof is clientKey ^ signature, so applying the same signature again
    // gives back clientKey, whose hash must equal storedKey.
    const QByteArray clientKey = Xor(proof, Hmac(m_credentials.storedKey, authMessage));
    if (proof.size() != m_credentials.storedKey.size() ||
        !SameBytes(QCryptographicHash::hash(clientKey, kHash), m_credentials.storedKey))
        return false;
    *serverFinal = "v=" + Hmac(m_credentials.serverKey, authMessage).toBase64();
    return true;
}

}  // namespace clientsdk::scram
