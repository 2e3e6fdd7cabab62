// The IP decoder cards inside the processor, reached at their own addresses: the stream line of
// each picture (the lines HT_SetIPSlotCardURL sets too) and the split of each unit.
#include "processor/DecoderCardSession.h"
#include "processor/PreviewEncoderSession.h"
#include "processor/ProcessorRole.h"
#include "platform/CodePage.h"

#include <QJsonArray>

namespace {

constexpr int kDecoderCardType = 14;
// Pictures are numbered from 0 to 8, while a split counts them from 1 to 9.
constexpr int kPictures = 9;

const QByteArray kOk = "ok\r\n";
const QByteArray kError = "error\r\n";

// The unit a card's commands must name: 0 for an odd slot, 1 for an even one.
int UnitOf(int slot)
{
    return slot % 2 == 1 ? 0 : 1;
}

// On failure the value is set to 0, so callers must test the result before they use it.
bool ToInt(const QByteArray& text, int* value)
{
    bool ok = false;
    *value = text.toInt(&ok);
    return ok;
}

}  // namespace

// The names built here, such as "card/3", are what NewLineSession takes apart again to find the
// slot or encoder, so both must change together.
QList<Role::AddressLine> ProcessorRole::AddressLines() const
{
    QList<AddressLine> lines;
    // Only a loopback address can be taken on any machine; a card at another one (as a real
    // installation numbers them) is reached through the processor's calls alone.
    for (const InputCard& c : m_world.inputs) {
        const QHostAddress address(c.net.ip);
        if (c.type == kDecoderCardType && c.net.HasIp() && address.isLoopback())
            lines.append({QStringLiteral("card/%1").arg(c.slot), address});
    }
    for (const JpegEncoder& e : m_world.encoders) {
        const QHostAddress address(e.net.ip);
        if (e.net.HasIp() && address.isLoopback())
            lines.append({QStringLiteral("encoder/%1").arg(e.id), address, e.port});
    }
    return lines;
}

Session* ProcessorRole::NewLineSession(const QString& line, Link* link, FaultBoard& faults, QObject* parent)
{
    // The offsets 5 and 8 are the lengths of the prefixes "card/" and "encoder/"; a line with
    // neither prefix gets the role's ordinary session.
    if (line.startsWith(QLatin1String("card/")))
        return new DecoderCardSession(*this, line.mid(5).toInt(), link, faults, parent);
    if (line.startsWith(QLatin1String("encoder/")))
        return new PreviewEncoderSession(*this, line.mid(8).toInt(), link, faults, parent);
    return NewSession(link, faults, parent);
}

// Takes the command without its angle brackets, as DecoderCardSession cuts it. The order is: log
// it, apply a fault set for the slot, apply the refusing mode, check the unit, then try the verbs
// one by one. Whatever matches no verb with the right word count and range ends in the error
// reply.
QByteArray ProcessorRole::AnswerCard(int slot, const QByteArray& command, AnswerMode mode, bool* close)
{
    *close = false;
    InputCard* card = FindInput(slot);
    // Logged before the faults, so "cardcommands" also lists commands that were left unanswered or
    // refused.
    if (card)
        card->commands.append(command);
    // The count test keeps the lookup from adding an entry for a slot without a fault.
    switch (m_cardFaults.count(slot) ? m_cardFaults[slot] : CardFault::None) {
    case CardFault::Silent:
        return {};
    case CardFault::NoOk:
        return kError;
    case CardFault::Fill:
        // A long run with no line end or NUL, so a client waiting for either finds none.
        return QByteArray(1100, 'x');
    // No bytes are sent; the session sees the flag and drops the link from a zero timer once this
    // answer is over.
    case CardFault::Close:
        *close = true;
        return {};
    case CardFault::None:
        break;
    }
    if (mode == AnswerMode::Refuse)
        return kError;
    // "surl,U,CH,URL": the URL is the rest, commas and all.
    const QList<QByteArray> words = command.split(',');
    int unit = -1;
    // Past this line the card exists and the unit is 0 or 1, which the uses of modes[unit] below
    // rely on. Slot 3 accepts unit 0 and slot 4 unit 1.
    if (!card || words.size() < 2 || !ToInt(words[1], &unit) || unit != UnitOf(slot))
        return kError;
    const QByteArray verb = words[0];
    int value = 0;
    if (verb == "surl" && words.size() >= 4 && ToInt(words[2], &value) && value >= 0 && value < kPictures) {
        // The 3 counts the commas: in "surl,0,2,a,b" the URL starts at 4 + 1 + 1 + 3 = 9 and is
        // "a,b". An empty URL is accepted as well.
        const QByteArray url = command.mid(words[0].size() + words[1].size() + words[2].size() + 3);
        card->urls[value] = platform::FromAnsi(std::string_view(url.constData(), static_cast<size_t>(url.size())));
        return kOk;
    }
    if (verb == "gurl" && words.size() == 3 && ToInt(words[2], &value) && value >= 0 && value < kPictures) {
        // Looked up with find so that asking does not create an entry. A picture without a stream
        // gives an empty text, and the reply ends with a NUL instead of a line end.
        const auto it = card->urls.find(value);
        return QByteArray::fromStdString(platform::ToAnsi(it == card->urls.end() ? QString() : it->second)) + '\0';
    }
    if (verb == "gallurl" && words.size() == 2) {
        QByteArray reply = "<gallurl," + words[1] + ">\r\n" + QByteArray::number(card->modes[unit]) + "\r\n";
        // Lists as many pictures as the split has, with an empty line for one not set: a split of
        // 4 gives four lines after the count. URLs beyond the split stay stored but are not
        // listed.
        for (int i = 0; i < card->modes[unit]; ++i) {
            const auto it = card->urls.find(i);
            if (it != card->urls.end())
                reply += QByteArray::fromStdString(platform::ToAnsi(it->second));
            reply += "\r\n";
        }
        return reply;
    }
    if (verb == "smod" && words.size() == 3 && ToInt(words[2], &value) && value >= 1 && value <= kPictures) {
        // Changes the split alone; the stream lines of all pictures are kept.
        card->modes[unit] = value;
        return kOk;
    }
    if (verb == "gmod" && words.size() == 2)
        return QByteArray::number(card->modes[unit]) + "\r\n";
    // A scene of the card is the stream lines of its pictures, kept under the scene index.
    if (verb == "save" && words.size() == 3 && ToInt(words[2], &value) && value >= 0) {
        // A copy, so a later "surl" does not alter the scene; saving again under the same index
        // replaces it. The split is not part of it.
        card->scenes[value] = card->urls;
        return kOk;
    }
    // Needs no range check, since an index that was not saved is not found and ends in the error
    // reply.
    if (verb == "call" && words.size() == 3 && ToInt(words[2], &value) && card->scenes.count(value)) {
        card->urls = card->scenes.at(value);
        return kOk;
    }
    return kError;
}

// Returns the position in the card's list, which the session keeps as its handle. Without a card
// it is -1, which FindCardConnection turns into null, so later records are dropped quietly.
int ProcessorRole::OpenCardConnection(int slot)
{
    InputCard* card = FindInput(slot);
    if (!card)
        return -1;
    card->connections.append(InputCard::Connection{});
    return static_cast<int>(card->connections.size()) - 1;
}

ProcessorRole::InputCard::Connection* ProcessorRole::FindCardConnection(int slot, int connection)
{
    // The card may have gone with a new scenario while the connection was open.
    InputCard* card = FindInput(slot);
    if (!card || connection < 0 || connection >= card->connections.size())
        return nullptr;
    // Points into the list, so it must not be held across an append, which may move the elements.
    return &card->connections[connection];
}

void ProcessorRole::RecordCardBytes(int slot, int connection, const QByteArray& bytes)
{
    if (InputCard::Connection* c = FindCardConnection(slot, connection))
        c->bytes += bytes;
}

void ProcessorRole::CloseCardConnection(int slot, int connection)
{
    // Marked closed rather than removed: removal would shift the positions other open sessions
    // hold, and "cardconnections" still shows the bytes.
    if (InputCard::Connection* c = FindCardConnection(slot, connection))
        c->open = false;
}

// Returns false when the first word is none of its three commands, so another handler can try it,
// and true once it has filled the reply, errors included.
bool ProcessorRole::ControlDecoderCards(const QStringList& words, QJsonObject* reply)
{
    bool ok = false;
    // Parsed before the command is known; a missing or non-numeric slot leaves ok false, which
    // each branch checks for itself.
    const int slot = words.value(1).toInt(&ok);
    if (words.value(0) == QLatin1String("cardcommands")) {
        const InputCard* card = FindInput(slot);
        if (!ok || words.size() != 2 || !card) {
            *reply = QJsonObject{{QStringLiteral("ok"), false},
                                 {QStringLiteral("error"), QStringLiteral("usage: cardcommands SLOT")}};
            return true;
        }
        QJsonArray commands;
        for (const QByteArray& c : card->commands)
            commands.append(QString::fromLatin1(c));
        *reply = QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("commands"), commands}};
        return true;
    }
    if (words.value(0) == QLatin1String("cardconnections")) {
        const InputCard* card = FindInput(slot);
        if (!ok || words.size() != 2 || !card) {
            *reply = QJsonObject{{QStringLiteral("ok"), false},
                                 {QStringLiteral("error"), QStringLiteral("usage: cardconnections SLOT")}};
            return true;
        }
        // The bytes in hexadecimal: the scene commands end with a NUL that text would hide.
        QJsonArray connections;
        for (const InputCard::Connection& c : card->connections)
            connections.append(QJsonObject{{QStringLiteral("bytes"), QString::fromLatin1(c.bytes.toHex())},
                                           {QStringLiteral("open"), c.open}});
        *reply = QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("connections"), connections}};
        return true;
    }
    if (words.value(0) != QLatin1String("cardfault"))
        return false;
    // The words must agree with the usage text at the end of this function.
    static const std::pair<const char*, CardFault> kinds[] = {{"none", CardFault::None},
                                                               {"silent", CardFault::Silent},
                                                               {"nok", CardFault::NoOk},
                                                               {"fill", CardFault::Fill},
                                                               {"close", CardFault::Close}};
    for (const auto& [name, kind] : kinds) {
        if (ok && words.size() == 3 && words[2] == QLatin1String(name)) {
            // Takes effect from the next command on, also for connections already open. The slot
            // is not checked for a card, and "none" is stored like the other kinds.
            m_cardFaults[slot] = kind;
            *reply = QJsonObject{{QStringLiteral("ok"), true}};
            return true;
        }
    }
    *reply = QJsonObject{{QStringLiteral("ok"), false},
                         {QStringLiteral("error"), QStringLiteral("usage: cardfault SLOT none|silent|nok|fill|close")}};
    return true;
}
