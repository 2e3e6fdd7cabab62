/*
 * Turns one row's text into the fixed-size link record. ApplyMultiScrRow() checks nothing itself,
 * so its caller must first pass any address that will be kept through IsLinkIpAddress().
 */
#include "display/MultiScrLinks.h"

#include <QHostAddress>
#include <QRegularExpression>

#include <algorithm>
#include <cstring>

namespace {

void CopyIp(char (&field)[64], const QString& text)
{
    // At most 63 bytes go into the zeroed field, so even longer text stays terminated.
    const QByteArray narrow = text.toLatin1();
    std::memset(field, 0, sizeof field);
    std::memcpy(field, narrow.constData(), std::min<size_t>(narrow.size(), sizeof field - 1));
}

}  // namespace

int ParseComNumber(const QString& text, int fallback)
{
    // Without an end anchor "COM12 x" reads as 12; digits too large for an int leave ok false and
    // give the fallback.
    static const QRegularExpression com(QStringLiteral("^COM(\\d+)"));
    const QRegularExpressionMatch match = com.match(text);
    bool ok = false;
    const int number = match.hasMatch() ? match.captured(1).toInt(&ok) : 0;
    return ok ? number : fallback;
}

bool IsLinkIpAddress(const QString& text)
{
    // QHostAddress also takes forms with fewer than four parts, so the pattern demands four;
    // setAddress() then refuses a part above 255.
    static const QRegularExpression dotted(QStringLiteral("^\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}$"));
    if (text.toLatin1().size() >= 64 || !dotted.match(text).hasMatch())
        return false;
    QHostAddress address;
    return address.setAddress(text) && address.protocol() == QAbstractSocket::IPv4Protocol;
}

void ApplyMultiScrRow(tagScreenDeviceConfig& record, const tagMultiScrRow& row, const tagLoopOutAddress& loopOut,
                      int interval)
{
    if (row.bEnabled) {
        record.nLinkKind = row.bNetwork ? kLinkNetwork : kLinkSerial;
        CopyIp(record.szIP, row.strIP);
        record.nPort = row.strPort.trimmed().toInt();
        record.nComPort = ParseComNumber(row.strCom, record.nComPort);
        record.nBaudRate = row.strBaud.toInt();
    }
    // Comes after the row's own values so that the controller's address replaces them.
    if (row.bLoopOut) {
        CopyIp(record.szIP, loopOut.strIP);
        record.nPort = loopOut.nPort;
        record.bLoopThrough = 1;
    } else {
        record.bLoopThrough = 0;
    }
    record.nInterval = interval;
}
