// The MingSoft protocol's messages: the worked example of the documentation, and the two forms
// of the resource tree, read alike or refused whole.
#include "devices/clientsdk/ClientSdkWire.h"
#include "devices/mingsoft/MingSoftWire.h"
#include "platform/CodePage.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace mswire = mingsoft::wire;

namespace {

// Text that does not parse gives an empty object, which both readers refuse. Keep the literals
// well formed, or a case that expects a refusal will pass for the wrong reason.
QJsonObject Json(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Code, number and PTZ flag follow from the id, so a camera can be recognised in a Shape: 7 gives
// c-7, 107 and PTZ, 8 gives c-8, 108 and none. The flat form also needs a "group", which is added
// where it is used.
QJsonObject Camera(int id, const QString& name)
{
    return {{"id", id}, {"code", QStringLiteral("c-%1").arg(id)}, {"name", name}, {"stream", "s"},
            {"online", 1}, {"number", 100 + id}, {"ptz", id % 2}};
}

// "g(id:name)[cameras]{children}" of a tree, to compare trees in one line.
std::string Shape(const tagMingSoftResGroup& g)
{
    // Each camera is written as id=name/code/stream/number, then + or - for online, P for PTZ and
    // a space. Children follow in their order, so two trees have equal Shapes only if their order
    // agrees too.
    std::string s = std::to_string(g.nGroupId) + ":" + platform::AnsiToUtf8(g.strName) + "[";
    for (const tagPlatformCamera& c : g.vecCameras)
        s += std::to_string(c.nId) + "=" + platform::AnsiToUtf8(c.strName) + "/" + c.strText1 + "/" + c.strText3 + "/" +
             std::to_string(c.nNumber) + (c.bOnline ? "+" : "-") + (c.bPtz ? "P" : "") + " ";
    s += "]{";
    for (const tagMingSoftResGroup& child : g.vecChildren)
        s += Shape(child);
    return s + "}";
}

// A chain of depth groups below the root, in the 2.9 form.
QJsonObject Chain29(int depth)
{
    // Starts with the innermost group and wraps it once for each id down to 0, the root.
    // Chain29(2) is 0 holding 1 holding 2: two levels below the root.
    QJsonObject g{{"id", depth}, {"name", "g"}, {"groups", QJsonArray()}, {"cameras", QJsonArray()}};
    for (int i = depth - 1; i >= 0; --i)
        g = QJsonObject{{"id", i}, {"name", "g"}, {"groups", QJsonArray{g}}, {"cameras", QJsonArray()}};
    return {{"tree", g}};
}

QJsonObject Chain28(int depth)
{
    // The same chain in the flat form. A parent is the position of an entry in this list, and -1
    // means the root, so Chain28(3) has the parents -1, 0 and 1. The root stands apart and is not
    // in the list.
    QJsonArray groups;
    for (int i = 0; i < depth; ++i)
        groups.append(QJsonObject{{"id", i}, {"name", "g"}, {"parent", i - 1}});
    return {{"root", QJsonObject{{"id", 0}, {"name", "r"}}}, {"groups", groups}, {"cameras", QJsonArray()}};
}

}  // namespace

TEST(wire, TheWorkedExampleOfTheDocumentation)
{
    // The request builder gives the call's own fields; seq and call are added before framing. The
    // 131 and the 20 below count the JSON from brace to brace.
    QJsonObject request =
        mswire::PtzControlRequest(QStringLiteral("East gate"), 7, QStringLiteral("PL"), 5, "ms-op", "00-11-22-33-44-55");
    request.insert("seq", 5);
    request.insert("call", QLatin1String(mswire::kPtzControl));
    EXPECT_EQ(clientsdk::wire::FrameJson(request),
              "131:{\"call\":\"MingSoftPTZControl\",\"camera\":\"East gate\",\"command\":\"PL\",\"id\":7,"
              "\"mac\":\"00-11-22-33-44-55\",\"seq\":5,\"speed\":5,\"user\":\"ms-op\"},");
    EXPECT_EQ(clientsdk::wire::FrameJson(QJsonObject{{"result", 0}, {"seq", 5}}), "20:{\"result\":0,\"seq\":5},");

    // Both groups have the id 300, so an id could not tell which one is meant. Parent 0 and group
    // 0 are positions in the list and point to "East", which therefore gets the camera and the
    // inner group.
    tagMingSoftResGroup root;
    ASSERT_TRUE(mswire::ReadTree28(
        Json(R"({"cameras":[{"code":"c-7","group":0,"id":7,"name":"East gate","number":107,"online":1,"ptz":1,"stream":"east-7"}],
                 "groups":[{"id":300,"name":"East","parent":-1},{"id":300,"name":"East inner","parent":0}],
                 "result":0,"root":{"id":0,"name":"MingSoft"},"seq":2})"),
        &root));
    EXPECT_EQ(Shape(root), "0:MingSoft[]{300:East[7=East gate/c-7/east-7/107+P ]{300:East inner[]{}}}");
}

TEST(wire, BothFormsOfOneTreeReadAlike)
{
    const QJsonObject tree29{
        {"tree", QJsonObject{{"id", 0}, {"name", "平台"}, {"cameras", QJsonArray{Camera(1, "门厅")}},
                             {"groups", QJsonArray{QJsonObject{{"id", 300}, {"name", "East"},
                                                               {"cameras", QJsonArray{Camera(7, "a"), Camera(8, "b")}},
                                                               {"groups", QJsonArray{QJsonObject{
                                                                              {"id", 5}, {"name", "in"},
                                                                              {"cameras", QJsonArray{Camera(9, "c")}},
                                                                              {"groups", QJsonArray()}}}}},
                                                   QJsonObject{{"id", 400}, {"name", "West"},
                                                               {"cameras", QJsonArray()}, {"groups", QJsonArray()}}}}}}};
    // Takes the camera as a copy and adds the position of its group, so that both trees are made
    // from the same cameras.
    auto at = [](QJsonObject camera, int group) {
        camera.insert("group", group);
        return camera;
    };
    // The inner group stands between its parent and "West", and camera 9 comes before camera 8.
    // The reader has to sort each entry to its group while keeping the order within a group:
    // "East" still lists 7 before 8.
    const QJsonObject tree28{
        {"root", QJsonObject{{"id", 0}, {"name", "平台"}}},
        {"groups", QJsonArray{QJsonObject{{"id", 300}, {"name", "East"}, {"parent", -1}},
                              QJsonObject{{"id", 5}, {"name", "in"}, {"parent", 0}},
                              QJsonObject{{"id", 400}, {"name", "West"}, {"parent", -1}}}},
        {"cameras", QJsonArray{at(Camera(1, "门厅"), -1), at(Camera(7, "a"), 0), at(Camera(9, "c"), 1),
                               at(Camera(8, "b"), 0)}}};
    tagMingSoftResGroup a, b;
    ASSERT_TRUE(mswire::ReadTree29(tree29, &a));
    ASSERT_TRUE(mswire::ReadTree28(tree28, &b));
    EXPECT_EQ(Shape(a), "0:平台[1=门厅/c-1/s/101+P ]{300:East[7=a/c-7/s/107+P 8=b/c-8/s/108+ ]{5:in[9=c/c-9/s/109+P ]{}}"
                        "400:West[]{}}");
    EXPECT_EQ(Shape(b), Shape(a));
    // Shape turns the names into UTF-8 and so cannot show how they are stored; this line checks
    // the stored bytes.
    EXPECT_EQ(a.strName, platform::ToAnsi(QStringLiteral("平台"))) << "texts in the ANSI code page";
}

TEST(wire, AnAnswerThatIsNoTreeOfItsFormIsRefusedWhole)
{
    QJsonArray many;
    // The loop includes kMaxNodes and so makes one camera more than the limit.
    for (int i = 0; i <= mswire::kMaxNodes; ++i)
        many.append(Camera(i, "x"));
    struct Case {
        const char* name;
        bool form29;
        QJsonObject answer;
        bool read;
    };
    // The limit on depth is tried from both sides in both forms. In the flat form a parent must
    // stand earlier in the list: the single group with parent 0 names itself, and refusing that
    // also keeps loops out of the tree. Below -1 there is no meaning, and a camera with group 0 in
    // an empty list points to nothing. An id sent as text is not converted, and a camera must have
    // its number.
    const Case cases[] = {
        {"64 levels", true, Chain29(mswire::kMaxDepth), true},
        {"65 levels", true, Chain29(mswire::kMaxDepth + 1), false},
        {"64 levels, flat", false, Chain28(mswire::kMaxDepth), true},
        {"65 levels, flat", false, Chain28(mswire::kMaxDepth + 1), false},
        {"more cameras than the limit", true,
         {{"tree", QJsonObject{{"id", 0}, {"name", "r"}, {"groups", QJsonArray()}, {"cameras", many}}}}, false},
        {"more cameras than the limit, flat", false,
         {{"root", QJsonObject{{"id", 0}, {"name", "r"}}}, {"groups", QJsonArray()}, {"cameras", many}}, false},
        {"no tree", true, Json(R"({"tree":"no tree"})"), false},
        {"a camera id as text", true, Json(R"({"tree":{"id":0,"name":"r","groups":[],"cameras":[{"id":"1","code":"","name":"","stream":"","online":1,"number":1,"ptz":0}]}})"), false},
        {"a camera without its number", true, Json(R"({"tree":{"id":0,"name":"r","groups":[],"cameras":[{"id":1,"code":"","name":"","stream":"","online":1,"ptz":0}]}})"), false},
        {"a parent after its child", false, Json(R"({"root":{"id":0,"name":"r"},"groups":[{"id":1,"name":"a","parent":0}],"cameras":[]})"), false},
        {"a parent below -1", false, Json(R"({"root":{"id":0,"name":"r"},"groups":[{"id":1,"name":"a","parent":-2}],"cameras":[]})"), false},
        {"a camera of no group", false, Json(R"({"root":{"id":0,"name":"r"},"groups":[],"cameras":[{"group":0,"id":1,"code":"","name":"","stream":"","online":1,"number":1,"ptz":0}]})"), false},
        {"no root", false, Json(R"({"groups":[],"cameras":[]})"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tagMingSoftResGroup root;
        // The mark shows that a refused answer did not replace the caller's tree, in whichever
        // form it came.
        root.strName = "untouched";
        const bool read = c.form29 ? mswire::ReadTree29(c.answer, &root) : mswire::ReadTree28(c.answer, &root);
        EXPECT_EQ(read, c.read);
        if (!c.read)
            EXPECT_EQ(root.strName, "untouched");
    }
}
