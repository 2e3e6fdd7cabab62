/*
 * Serves a list of cameras to a client that asks for their number and then for single items. Load
 * writes the item replies in advance, so that answering is a lookup. Cut recognises the two
 * bracketed questions and passes an item's number on as the request body, from which Answer picks
 * the stored reply.
 */
#include "forwarding/ForwardingServerRole.h"

#include "ScenarioReader.h"
#include "platform/CodePage.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace {

const QString kCount = QStringLiteral("CameraCount");
const QString kItem = QStringLiteral("CameraItem");
constexpr int kWords = 6;

}  // namespace

bool ForwardingServerRole::Load(const QJsonObject& section, QString* error)
{
    QString problem;
    ScenarioReader in(section, Name(), &problem);
    in.OnlyKeys({"cameras", "count"});
    QJsonArray cameras;
    in.Array("cameras", &cameras);
    QList<QByteArray> items;
    for (qsizetype i = 0; i < cameras.size() && in.Ok(); ++i) {
        const QJsonValue camera = cameras.at(i);
        const QString where = QStringLiteral("%1.cameras[%2]").arg(Name()).arg(i);
        // Items are numbered from 1 by their place in the list; a camera given as plain text takes
        // up a number too.
        const int item = static_cast<int>(i) + 1;
        if (camera.isString()) {
            // A reply of its own, sent as it stands.
            items.append(QByteArray::fromStdString(platform::ToAnsi(camera.toString())));
            continue;
        }
        const QJsonArray words = camera.toArray();
        // The size is tested first and the loop ends at the first mismatch, so the elements are
        // read only from an array of six. The one at index 3 must be a number, the others texts.
        bool bWords = camera.isArray() && words.size() == kWords;
        for (int w = 0; bWords && w < kWords; ++w)
            bWords = w == 3 ? words.at(w).isDouble() : words.at(w).isString();
        if (!bWords) {
            in.Fail(where, QStringLiteral("expected a text or [text, text, text, integer, text, text]"));
            break;
        }
        // The server writes a blank before every comma.
        const QString reply = QStringLiteral("<camera item=%1;%2 ,%3 ,%4 ,%5 ,%6 ,%7 >")
                                  .arg(item)
                                  .arg(words.at(0).toString(), words.at(1).toString(), words.at(2).toString())
                                  .arg(words.at(3).toInt())
                                  .arg(words.at(4).toString(), words.at(5).toString());
        // For the first camera, ["a", "b", "c", 7, "d", "e"] becomes "<camera item=1;a ,b ,c ,7 ,d
        // ,e >".
        items.append(QByteArray::fromStdString(platform::ToAnsi(reply)));
    }
    // The count follows the list unless the scenario names another; the two are not compared, so
    // the server can announce more or fewer cameras than it has.
    int count = static_cast<int>(items.size());
    in.Int("count", &count);
    if (!in.Ok()) {
        *error = problem;
        return false;
    }
    // Both are replaced together after the last check, so a failed load leaves the former list in
    // service.
    m_items = items;
    m_nCount = count;
    return true;
}

QJsonObject ForwardingServerRole::State() const
{
    QJsonArray items;
    // The stored replies are in the ANSI code page and must be turned back into Unicode for JSON.
    for (const QByteArray& item : m_items)
        items.append(platform::FromAnsi(item.toStdString()));
    return QJsonObject{{QStringLiteral("count"), m_nCount}, {QStringLiteral("cameras"), items}};
}

Session* ForwardingServerRole::NewSession(Link* link, FaultBoard& faults, QObject* parent)
{
    return new ProtocolSession(*this, link, faults, parent);
}

QStringList ForwardingServerRole::CallNames() const
{
    return {kCount, kItem};
}

// Needs at least one byte. What does not begin with '<' is dropped byte by byte until one does.
Session::CutResult ForwardingServerRole::Cut(const QByteArray& bytes)
{
    Session::CutResult cut;
    if (bytes.at(0) != '<') {
        cut.kind = Session::CutKind::Garbage;
        cut.consumed = 1;
        return cut;
    }
    const qsizetype end = bytes.indexOf('>');
    // The closing bracket has not arrived yet, so nothing is taken.
    if (end < 0)
        return cut;
    const QByteArray text = bytes.left(end + 1);
    cut.consumed = end + 1;
    // Nine digits at most keep the number within an int, so the conversion in Answer cannot
    // overflow.
    static const QRegularExpression item(QStringLiteral("^<camera item=(\\d{1,9})\\?>$"));
    if (text == "<camera count?>") {
        cut.kind = Session::CutKind::Request;
        cut.request.call = kCount;
    } else if (const QRegularExpressionMatch m = item.match(QString::fromLatin1(text)); m.hasMatch()) {
        cut.kind = Session::CutKind::Request;
        cut.request.call = kItem;
        cut.request.body = m.captured(1).toLatin1();
    } else {
        // The bracketed text is consumed whole, and the next cut starts behind its '>'.
        cut.kind = Session::CutKind::Reject;
    }
    return cut;
}

QByteArray ForwardingServerRole::Answer(const SimRequest& request, AnswerMode mode)
{
    // A refused request gets no answer: the client's read runs into its time-out.
    if (mode == AnswerMode::Refuse)
        return {};
    QByteArray reply;
    if (request.call == kCount) {
        reply = "<camera count=" + QByteArray::number(m_nCount) + ">";
    } else {
        // Item 1 is index 0. Item 0 gives -1 and stays unanswered, like a number past the end.
        const int index = request.body.toInt() - 1;
        if (index < 0 || index >= m_items.size())
            return {};
        reply = m_items.at(index);
    }
    // Cuts off half, rounded down: the 17 bytes of "<camera count=12>" lose 8, leaving "<camera c"
    // without its closing bracket.
    if (mode == AnswerMode::Short)
        reply.chop(reply.size() / 2);
    return reply;
}
