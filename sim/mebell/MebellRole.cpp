/*
 * Answers two HTTP GET services from lists read out of the scenario. MebellSession cuts a request
 * head off the incoming bytes, turns it into a call name and one query value, and asks the role's
 * Answer for the reply; wrong methods and unknown paths are answered during the cut. Answer checks
 * the value against the accepted users or roots and sends the matching list as JSON. Control sets
 * a count of garbage answers that Answer uses up.
 */
#include "mebell/MebellRole.h"

#include "ScenarioReader.h"
#include "Session.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QUrl>
#include <QUrlQuery>

namespace {

// The two services: the call name faults and counts use, the path, the query key.
struct Service {
    const char* call;
    const char* path;
    const char* key;
};
// The order matters: Answer takes entry 0 as the camera service and treats any other call as the
// address service.
constexpr Service kServices[] = {
    {"VSMS/Camera", "/VSMS/Camera", "userId"},
    {"VSMS/Address", "/VSMS/Address", "rootName"},
};

// A request head longer than this is no request of ours.
constexpr qsizetype kMaxRequest = 16 * 1024;

QByteArray HttpAnswer(int status, const char* reason, const QByteArray& body = QByteArray())
{
    QByteArray answer = "HTTP/1.1 " + QByteArray::number(status) + " " + reason + "\r\n";
    if (!body.isEmpty())
        answer += "Content-Type: application/json; charset=utf-8\r\n";
    // The length is sent for an empty body too, as 0, so the client knows the answer ends with the
    // head.
    answer += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
    return answer + body;
}

class MebellSession : public Session {
public:
    MebellSession(MebellRole& role, Link* link, FaultBoard& faults, QObject* parent)
        : Session(link, faults, parent), m_role(role)
    {
    }

protected:
    CutResult Cut(const QByteArray& bytes) override
    {
        CutResult result;
        const qsizetype end = bytes.indexOf("\r\n\r\n");
        // The head is not complete yet: nothing is consumed and the same bytes are looked at again
        // with more behind them, unless they already exceed the limit.
        if (end < 0) {
            if (bytes.size() > kMaxRequest)
                result.kind = CutKind::Garbage;
            return result;
        }
        // end is where the blank line's four bytes begin, so they are added to take them off the
        // input as well.
        result.consumed = end + 4;
        // "GET /app/VSMS/Camera?userId=7 HTTP/1.1" gives three words, the second being the target.
        // value(1) is empty for a line without spaces, which the count check below then refuses.
        const QList<QByteArray> words = bytes.left(bytes.indexOf("\r\n")).split(' ');
        const QUrl target(QString::fromLatin1(words.value(1)));
        // The limit is tested again because a long head can arrive complete, in which case the
        // check above was not reached.
        if (words.size() != 3 || !words[2].startsWith("HTTP/1.") || end > kMaxRequest) {
            result.kind = CutKind::Garbage;
            return result;
        }
        // From here on the request is well formed, so it gets an HTTP reply; the kind stays Reject
        // unless a service matches.
        result.kind = CutKind::Reject;
        if (words[0] != "GET") {
            result.reply = HttpAnswer(405, "Method Not Allowed");
            return result;
        }
        // A service may sit below a prefix of the server's (".../app/VSMS/Camera").
        for (const Service& s : kServices) {
            if (!target.path().endsWith(QLatin1String(s.path)))
                continue;
            result.kind = CutKind::Request;
            result.request.call = QLatin1String(s.call);
            // A missing key gives an empty value, which is then checked against the accepted list
            // like any other. It travels as UTF-8 and Answer below turns it back into text.
            result.request.body = QUrlQuery(target).queryItemValue(QLatin1String(s.key), QUrl::FullyDecoded).toUtf8();
            return result;
        }
        result.reply = HttpAnswer(404, "Not Found");
        return result;
    }

    QByteArray Answer(const SimRequest& request, AnswerMode mode) override
    {
        // Only these two modes change the reply; any other mode gets the normal answer.
        return m_role.Answer(request.call, QString::fromUtf8(request.body), mode == AnswerMode::Refuse,
                             mode == AnswerMode::Short);
    }

private:
    MebellRole& m_role;
};

bool ReadCamera(ScenarioReader& in, MebellRole::Camera* c)
{
    in.OnlyKeys({"id", "path", "code", "name", "kind"});
    // Only the id is required; a missing text stays empty.
    in.Int("id", &c->id, true);
    in.Text("path", &c->path);
    in.Text("code", &c->code);
    in.Text("name", &c->name);
    in.Text("kind", &c->kind);
    return in.Ok();
}

bool ReadAddress(ScenarioReader& in, MebellRole::Address* a)
{
    in.OnlyKeys({"id", "parent", "path", "name"});
    in.Int("id", &a->id, true);
    in.Text("parent", &a->parent);
    in.Text("path", &a->path);
    in.Text("name", &a->name);
    return in.Ok();
}

// Every item of a list with read, refusing an id listed twice.
template <class Item, class Read>
void ReadItems(ScenarioReader& in, const char* key, QList<Item>* items, Read read)
{
    QJsonArray list;
    in.Array(key, &list);
    QSet<int> ids;
    for (qsizetype i = 0; i < list.size() && in.Ok(); ++i) {
        ScenarioReader item = in.Item(list, key, i);
        Item value;
        // Items read before a failure remain in the list, which does no harm because Load then
        // drops the whole world.
        if (!read(item, &value))
            return;
        if (ids.contains(value.id)) {
            item.Fail(item.Path("id"), QStringLiteral("%1 is listed twice").arg(value.id));
            return;
        }
        ids.insert(value.id);
        items->append(value);
    }
}

bool ReadTexts(ScenarioReader& in, const char* key, QStringList* out)
{
    QJsonArray list;
    in.Array(key, &list);
    for (const QJsonValue& v : list) {
        if (!v.isString())
            return in.Fail(in.Path(key), QStringLiteral("expected a list of texts"));
        *out << v.toString();
    }
    return in.Ok();
}

QJsonArray CamerasJson(const QList<MebellRole::Camera>& cameras)
{
    QJsonArray a;
    for (const MebellRole::Camera& c : cameras)
        a.append(QJsonObject{{QStringLiteral("id"), c.id},
                             {QStringLiteral("path"), c.path},
                             {QStringLiteral("code"), c.code},
                             {QStringLiteral("name"), c.name},
                             {QStringLiteral("kind"), c.kind}});
    return a;
}

QJsonArray AddressesJson(const QList<MebellRole::Address>& addresses)
{
    QJsonArray a;
    for (const MebellRole::Address& x : addresses)
        a.append(QJsonObject{{QStringLiteral("id"), x.id},
                             {QStringLiteral("parent"), x.parent},
                             {QStringLiteral("path"), x.path},
                             {QStringLiteral("name"), x.name}});
    return a;
}

}  // namespace

bool MebellRole::Load(const QJsonObject& section, QString* error)
{
    QString problem;
    ScenarioReader in(section, QStringLiteral("mebell"), &problem);
    in.OnlyKeys({"users", "roots", "cameras", "addresses"});
    // Filled apart from m_world, so a section with a problem leaves the lists being served as they
    // were. The count of garbage answers is not part of it and outlasts a load.
    World world;
    ReadTexts(in, "users", &world.users);
    ReadTexts(in, "roots", &world.roots);
    ReadItems(in, "cameras", &world.cameras, ReadCamera);
    ReadItems(in, "addresses", &world.addresses, ReadAddress);
    if (!problem.isEmpty()) {
        *error = problem;
        return false;
    }
    m_world = world;
    return true;
}

// Uses the keys Load accepts, so the answer has the shape of a scenario section.
QJsonObject MebellRole::State() const
{
    return QJsonObject{{QStringLiteral("users"), QJsonArray::fromStringList(m_world.users)},
                       {QStringLiteral("roots"), QJsonArray::fromStringList(m_world.roots)},
                       {QStringLiteral("cameras"), CamerasJson(m_world.cameras)},
                       {QStringLiteral("addresses"), AddressesJson(m_world.addresses)}};
}

Session* MebellRole::NewSession(Link* link, FaultBoard& faults, QObject* parent)
{
    // The session keeps a reference to the role, which therefore has to outlive it.
    return new MebellSession(*this, link, faults, parent);
}

QStringList MebellRole::CallNames() const
{
    QStringList names;
    for (const Service& s : kServices)
        names << QLatin1String(s.call);
    return names;
}

QByteArray MebellRole::Answer(const QString& call, const QString& value, bool refuse, bool shortBody)
{
    const bool cameras = call == QLatin1String(kServices[0].call);
    // Comes before the garbage count, so a refused request does not use up one of the garbage
    // answers.
    if (refuse || !(cameras ? m_world.users : m_world.roots).contains(value))
        return HttpAnswer(403, "Forbidden");
    if (m_garbageAnswers > 0) {
        --m_garbageAnswers;
        // Status 200 with a body that is not JSON, so the client has to notice the failure from
        // the content.
        return HttpAnswer(200, "OK", "<html><body>Service Unavailable</body></html>");
    }
    const QJsonObject list = cameras ? QJsonObject{{QStringLiteral("cameras"), CamerasJson(m_world.cameras)}}
                                     : QJsonObject{{QStringLiteral("addresses"), AddressesJson(m_world.addresses)}};
    QByteArray body = QJsonDocument(list).toJson(QJsonDocument::Compact);
    // Cut before HttpAnswer measures it, so the HTTP message is whole and only the JSON is broken:
    // the 14 bytes of {"cameras":[]} become the 7 of {"camer.
    if (shortBody)
        body.truncate(body.size() / 2);
    return HttpAnswer(200, "OK", body);
}

bool MebellRole::Control(const QStringList& words, QJsonObject* reply)
{
    if (words.value(0) != QLatin1String("mebell"))
        return false;
    bool ok = words.value(1) == QLatin1String("garbage") && (words.size() == 2 || words.size() == 3);
    // Without a number the count is 1. toInt clears ok for a word that is not a number, which
    // leads to the usage reply.
    const int count = ok && words.size() == 3 ? words[2].toInt(&ok) : 1;
    if (!ok || count < 0) {
        *reply = QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), QStringLiteral("usage: mebell garbage [COUNT]")}};
        return true;
    }
    // Replaces the count and does not add to it, so "mebell garbage 0" ends the garbage answers at
    // once.
    m_garbageAnswers = count;
    *reply = QJsonObject{{QStringLiteral("ok"), true}};
    return true;
}
