// Fuzz target: the texts of an IP decoder card's properties. The bytes are a processor's reply
// to a URL read, a URL as the operator typed it, and four address lines: the URL found in a
// reply lies behind its mark, a cleaned URL holds no CR LF pair (however the pairs nest) and
// cleans to itself, a URL passed as sendable holds nothing that could end the card's command, and
// an address read is shown as text that reads back to the same address.

#include "cameras/IPCardText.h"

#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "ip card texts: %s\n", what);
        std::abort();
    }
}

void CheckReply(std::string_view reply)
{
    const std::string url = ipcardtext::UrlOfReply(reply);
    const size_t mark = reply.find("(url");
    if (mark == std::string_view::npos) {
        Check(url.empty(), "a URL without its mark");
        return;
    }
    Check(url.size() + mark + 6 == reply.size() || url.empty(), "the URL does not start six bytes behind its mark");
    Check(reply.substr(reply.size() - url.size()) == url, "the URL is not the reply's end");
}

void CheckUrl(const QString& typed)
{
    const QString cleaned = ipcardtext::CleanUrl(typed);
    Check(!cleaned.contains(QStringLiteral("\r\n")), "a CR LF left inside");
    Check(ipcardtext::CleanUrl(cleaned) == cleaned, "cleaning a cleaned URL changes it");
    Check(cleaned.isEmpty() || (cleaned.front() != QLatin1Char('\r') && cleaned.front() != QLatin1Char('\n') &&
                                cleaned.back() != QLatin1Char('\r') && cleaned.back() != QLatin1Char('\n')),
          "a line end left around");
    const QByteArray bytes = cleaned.toUtf8();
    const std::string_view url(bytes.constData(), static_cast<size_t>(bytes.size()));
    for (const size_t limit : {ipcardtext::kMaxSlotUrlBytes, ipcardtext::kMaxChannelUrlBytes}) {
        if (ipcardtext::CheckUrl(url, limit) != ipcardtext::UrlProblem::None)
            continue;
        Check(url.size() <= limit, "a URL longer than its limit passed");
        Check(url.find_first_of(std::string_view("<>\r\n\0", 5)) == std::string_view::npos,
              "a URL that could end the card's command passed");
    }
}

void CheckAddress(const QStringList& lines)
{
    tagIPSLOTCARD_IP card;
    card.nChannel = -7;
    if (!ipcardtext::ParseAddress(3, lines.value(0), lines.value(1), lines.value(2), lines.value(3), &card)) {
        Check(card.nChannel == -7, "a refused address changed the record");
        return;
    }
    Check(card.nChannel == 3 && card.byReserved[0] == 0 && card.byReserved[1] == 0, "the record's other bytes");
    tagIPSLOTCARD_IP again;
    Check(ipcardtext::ParseAddress(3, ipcardtext::DottedText(card.dwIP), ipcardtext::DottedText(card.dwMask),
                                   ipcardtext::DottedText(card.dwGateway), ipcardtext::MacText(card.byMAC), &again),
          "the shown address does not read back");
    Check(std::memcmp(&again, &card, sizeof(card)) == 0, "the shown address reads back as another");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckReply(bytes);
    const QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    CheckUrl(text);
    CheckAddress(text.split(QLatin1Char('\n')));
    return 0;
}
