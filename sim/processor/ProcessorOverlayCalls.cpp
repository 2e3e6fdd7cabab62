// The line of text laid over a channel. The processor keeps the
// last overlay record of each channel as it came (a record for a quarter replaces the channel's
// earlier one) and shows it in the state, decoded and as its bytes.
#include "processor/ProcessorRole.h"

#include <QJsonArray>

#include <cstring>

using contrl::wire::Call;
using contrl::wire::Reader;
using contrl::wire::Writer;

namespace {

bool AllZero(const uint8_t* bytes, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}

// A text field ends within itself and is zero after its end.
bool TextField(const char* field, size_t size, QString* text)
{
    const size_t length = strnlen(field, size);
    if (length == size || !AllZero(reinterpret_cast<const uint8_t*>(field) + length, size - length))
        return false;
    *text = QString::fromUtf8(field, static_cast<qsizetype>(length));
    return true;
}

bool Acceptable(const tagOVERLAPCONTEXT& r)
{
    QString text;
    return (r.nWholeChannel == 0 || r.nWholeChannel == 1) && (r.nMode == 0 || r.nMode == 1 || r.nMode == 3) &&
           TextField(r.szFaceName, sizeof(r.szFaceName), &text) && TextField(r.szText, sizeof(r.szText), &text) &&
           AllZero(r.byReserved, sizeof(r.byReserved)) && AllZero(r.byReserved2, sizeof(r.byReserved2));
}

QJsonArray Bytes3(const uint8_t* rgb)
{
    return QJsonArray{rgb[0], rgb[1], rgb[2]};
}

QJsonObject OverlayJson(const tagOVERLAPCONTEXT& r)
{
    QString face, text;
    TextField(r.szFaceName, sizeof(r.szFaceName), &face);
    TextField(r.szText, sizeof(r.szText), &text);
    const QByteArray bytes(reinterpret_cast<const char*>(&r), sizeof(r));
    return QJsonObject{
        {QStringLiteral("channel"), r.nChannel},
        {QStringLiteral("whole"), r.nWholeChannel},
        {QStringLiteral("face"), face},
        {QStringLiteral("bold"), r.bBold},
        {QStringLiteral("italic"), r.bItalic},
        {QStringLiteral("height"), r.nFontHeight},
        {QStringLiteral("text"), text},
        {QStringLiteral("start"), QJsonArray{r.nStartX, r.nStartY}},
        {QStringLiteral("mode"), r.nMode},
        {QStringLiteral("front"), Bytes3(r.byFront)},
        {QStringLiteral("back"), Bytes3(r.byBack)},
        {QStringLiteral("area"), QJsonArray{r.nAreaX, r.nAreaY, r.nAreaWidth, r.nAreaHeight}},
        {QStringLiteral("record"), QString::fromLatin1(bytes.toHex().toUpper())},
    };
}

}  // namespace

void ProcessorRole::RegisterOverlayCalls()
{
    On(Call::FontOverlayContextFun, [this](Reader& in, Writer&) {
        tagOVERLAPCONTEXT record;
        if (!in.Record(record) || !in.Done() || !Acceptable(record))
            return false;
        m_world.textOverlays[record.nChannel] = record;
        return true;
    });
}

void ProcessorRole::WriteOverlays(QJsonObject* state) const
{
    QJsonArray overlays;
    for (const auto& [channel, record] : m_world.textOverlays)
        overlays.append(OverlayJson(record));
    state->insert(QStringLiteral("textOverlays"), overlays);
}
