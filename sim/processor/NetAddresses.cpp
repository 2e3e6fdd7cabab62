/*
 * Keeps four address texts and converts them between scenario keys, a JSON object and the binary
 * words and bytes of the wire. Read is where the texts are checked; ToHeld parses them again
 * without checking, so it relies on texts that passed Read or came from FromHeld. An empty text
 * means not given: it passes the checks, is left out of the JSON and becomes 0 in the held form.
 */
#include "processor/NetAddresses.h"

#include "ScenarioReader.h"

#include <QHostAddress>
#include <QRegularExpression>

namespace {

bool IsAddress(const QString& text)
{
    static const QRegularExpression dotted(QStringLiteral("^\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}$"));
    QHostAddress a;
    return dotted.match(text).hasMatch() && a.setAddress(text) && a.protocol() == QAbstractSocket::IPv4Protocol;
}

bool IsMac(const QString& text)
{
    // Each pair but the last is followed by exactly one separator, which ToHeld relies on when it
    // steps through the text three characters at a time.
    static const QRegularExpression mac(QStringLiteral("^[0-9A-Fa-f]{2}([-:][0-9A-Fa-f]{2}){5}$"));
    return mac.match(text).hasMatch();
}

uint32_t Word(const QString& dotted)
{
    return dotted.isEmpty() ? 0 : QHostAddress(dotted).toIPv4Address();
}

QString Dotted(uint32_t word)
{
    return QHostAddress(word).toString();
}

}  // namespace

bool NetAddresses::Read(ScenarioReader& in)
{
    in.Text("ip", &ip);
    in.Text("netmask", &netmask);
    in.Text("gateway", &gateway);
    in.Text("mac", &mac);
    if (!in.Ok())
        return false;
    for (auto [key, text] : {std::pair{"ip", &ip}, {"netmask", &netmask}, {"gateway", &gateway}})
        if (!text->isEmpty() && !IsAddress(*text))
            return in.Fail(in.Path(key), QStringLiteral("expected a dotted IPv4 address"));
    if (!mac.isEmpty() && !IsMac(mac))
        return in.Fail(in.Path("mac"), QStringLiteral("expected six hexadecimal pairs"));
    return true;
}

void NetAddresses::Write(QJsonObject* object) const
{
    for (auto [key, text] : {std::pair{"ip", &ip}, {"netmask", &netmask}, {"gateway", &gateway}, {"mac", &mac}})
        if (!text->isEmpty())
            object->insert(QLatin1String(key), *text);
}

void NetAddresses::ToHeld(uint32_t* heldIp, uint32_t* heldMask, uint32_t* heldGateway, uint8_t (&heldMac)[6]) const
{
    *heldIp = Word(ip);
    *heldMask = Word(netmask);
    *heldGateway = Word(gateway);
    // Pair i starts at character 3 * i and goes to byte 5 - i, so 00-0C-30-A8-01-32 is held as 32
    // 01 A8 30 0C 00.
    for (int i = 0; i < 6; ++i)
        heldMac[5 - i] = mac.isEmpty() ? 0 : static_cast<uint8_t>(mac.mid(i * 3, 2).toUInt(nullptr, 16));
}

tagIPSLOTCARD_IP NetAddresses::SlotCardRecord(int id) const
{
    tagIPSLOTCARD_IP card;
    card.nChannel = id;
    ToHeld(&card.dwIP, &card.dwMask, &card.dwGateway, card.byMAC);
    return card;
}

NetAddresses NetAddresses::FromHeld(uint32_t heldIp, uint32_t heldMask, uint32_t heldGateway,
                                    const uint8_t (&heldMac)[6])
{
    NetAddresses a;
    a.ip = Dotted(heldIp);
    a.netmask = Dotted(heldMask);
    a.gateway = Dotted(heldGateway);
    // Bytes are taken from the last to the first to undo the order of ToHeld, and padded to two
    // digits so that 0x0C gives 0C.
    a.mac = QStringLiteral("%1-%2-%3-%4-%5-%6")
                .arg(heldMac[5], 2, 16, QLatin1Char('0'))
                .arg(heldMac[4], 2, 16, QLatin1Char('0'))
                .arg(heldMac[3], 2, 16, QLatin1Char('0'))
                .arg(heldMac[2], 2, 16, QLatin1Char('0'))
                .arg(heldMac[1], 2, 16, QLatin1Char('0'))
                .arg(heldMac[0], 2, 16, QLatin1Char('0'))
                .toUpper();
    return a;
}
