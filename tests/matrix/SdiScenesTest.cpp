// SDI matrix scenes in the controller's scene document: saved snapshots of the routing model, the
// document's exact form, reading it back, and what a damaged or missing document leads to.
#include "app/Log.h"
#include "app/OperatorNotice.h"
#include "matrix/SDIMatrixRouting.h"
#include "matrix/sdi/SDIMatrixScenes.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using RouteMap = CSDIMatrixRouting::RouteMap;

class sdiScenes : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(SetLogDir(m_folder.Path() + "Log")); }

    // A model holding these routes, as the processor's list would give them.
    static CSDIMatrixRouting Model(const std::vector<_SDI_MATRIX_ITEM>& list)
    {
        CSDIMatrixRouting routing;
        routing.Rebuild(16, 24, list);
        return routing;
    }

    QString Path() const { return m_folder.File(QStringLiteral("Controllers/1/Config/SDIMatrixScene.xml")); }
    QByteArray Document() const
    {
        QFile file(Path());
        return file.open(QIODevice::ReadOnly) ? file.readAll().replace("\r\n", "\n") : QByteArray();
    }
    void WriteDocument(const QByteArray& bytes)
    {
        ASSERT_TRUE(m_folder.Write(QStringLiteral("Controllers/1/Config/SDIMatrixScene.xml"), bytes));
    }

    testsupport::TempFolder m_folder;
    CSDIMatrixScenes m_scenes;
};

}  // namespace

TEST_F(sdiScenes, SavedScenesAreWrittenAsTheDocumentFormAndMoveToTheEndWhenSavedAgain)
{
    EXPECT_EQ(m_scenes.Load(Path()), 0) << "a controller without a scene file";
    EXPECT_TRUE(m_scenes.GetScenes().empty());
    EXPECT_EQ(m_scenes.HasScene(3), 0);

    CSDIMatrixRouting routing = Model({{1, 3}, {1, 4}, {1, 12}, {5, 1}});
    EXPECT_EQ(m_scenes.SaveScene(3, "早班", routing), 1);
    EXPECT_EQ(m_scenes.SaveScene(4, "night & day", Model({})), 1);
    EXPECT_EQ(Document(), QByteArray("<ROOT>\n"
                                     "    <scene id=\"3\" name=\"早班\">\n"
                                     "        <input id=\"1\">3,4,12,</input>\n"
                                     "        <input id=\"5\">1,</input>\n"
                                     "    </scene>\n"
                                     "    <scene id=\"4\" name=\"night &amp; day\" />\n"
                                     "</ROOT>\n"))
        << "no XML declaration in a document made from nothing";

    // Input 5's only output moves away: its list is empty and written with an empty text.
    ASSERT_EQ(routing.Rebuild(16, 24, {{1, 3}, {1, 4}, {1, 12}, {1, 1}, {5, 9}}), 1);
    routing.ResetOutput(9);
    EXPECT_EQ(m_scenes.SaveScene(3, "early", routing), 1);
    const QByteArray saved = Document();
    EXPECT_LT(saved.indexOf("<scene id=\"4\""), saved.indexOf("<scene id=\"3\"")) << saved.constData();
    EXPECT_EQ(saved.count("<scene id=\"3\""), 1);
    EXPECT_TRUE(saved.contains("<input id=\"5\" />")) << saved.constData();

    CSDIMatrixScenes reread;
    ASSERT_EQ(reread.Load(Path()), 1);
    const CSDIMatrixScenes::SceneMap scenes = reread.GetScenes();
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes.at(3).strSceneName, "early");
    EXPECT_EQ(scenes.at(3).mapSnapshot, (RouteMap{{1, {3, 4, 12, 1}}, {5, {}}}));
    EXPECT_EQ(scenes.at(4).strSceneName, "night & day");
    EXPECT_TRUE(scenes.at(4).mapSnapshot.empty());
    EXPECT_EQ(reread.HasScene(4), 1);
    EXPECT_EQ(reread.HasScene(5), 0);
}

TEST_F(sdiScenes, LoadTakesTheNumbersThatReadAndTheLastSceneOfAnId)
{
    WriteDocument("<?xml version=\"1.0\" ?>\n<ROOT>\n"
                  "<scene id=\"2\" name=\"old\"><input id=\"1\">5,</input></scene>\n"
                  "<scene id=\"0\" name=\"zero\"><input id=\"1\">1,</input></scene>\n"
                  "<scene id=\"x\" name=\"text\"><input id=\"1\">1,</input></scene>\n"
                  "<scene name=\"no id\"/>\n"
                  "<scene id=\"7\"><input id=\"3\">8,9</input><input>4,</input><input id=\"y\">4,</input>"
                  "<input id=\"6\">1,,x,2 , 3,</input></scene>\n"
                  "<scene id=\"2\" name=\"new\"><input id=\"4\">6,</input></scene>\n"
                  "</ROOT>\n");
    ASSERT_EQ(m_scenes.Load(Path()), 1);
    const CSDIMatrixScenes::SceneMap scenes = m_scenes.GetScenes();
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes.at(2).strSceneName, "new");
    EXPECT_EQ(scenes.at(2).mapSnapshot, (RouteMap{{4, {6}}})) << "a later scene of the id replaces the earlier";
    EXPECT_EQ(scenes.at(7).strSceneName, "");
    EXPECT_EQ(scenes.at(7).mapSnapshot, (RouteMap{{3, {8}}, {6, {1, 2, 3}}}))
        << "a trailing number without its comma is not taken";
}

TEST_F(sdiScenes, ADamagedDocumentIsKeptAsideAndReplacedByTheSceneSaved)
{
    const QByteArray damaged("<ROOT><scene id=\"1\" name=\"a\"><input id=\"1\">1,</scene>");
    WriteDocument(damaged);
    EXPECT_EQ(m_scenes.Load(Path()), 0);
    EXPECT_TRUE(m_scenes.GetScenes().empty());

    EXPECT_EQ(m_scenes.SaveScene(9, "n", Model({{2, 2}})), 1);
    EXPECT_EQ(Document(), QByteArray("<ROOT>\n"
                                     "    <scene id=\"9\" name=\"n\">\n"
                                     "        <input id=\"2\">2,</input>\n"
                                     "    </scene>\n"
                                     "</ROOT>\n"));
    QFile bad(Path() + QStringLiteral(".bad"));
    ASSERT_TRUE(bad.open(QIODevice::ReadOnly));
    EXPECT_EQ(bad.readAll(), damaged);

    // A document whose root is another's is none of ours: the save is refused, the file left byte for
    // byte, and no scene is kept that the file would not give back.
    WriteDocument("<OTHER a=\"1\" />");
    ASSERT_EQ(m_scenes.Load(Path()), 1);
    EXPECT_EQ(m_scenes.SaveScene(1, "m", Model({})), 0);
    EXPECT_EQ(Document(), QByteArray("<OTHER a=\"1\" />"));
    EXPECT_EQ(m_scenes.HasScene(1), 0);
}

// A folder takes the scene file's place while the program runs: the Save moves it aside whole,
// says so in the status bar with its new name, and writes a new file; the scenes the program
// offers are those the new file holds, the one just saved, never the old file's too.
TEST_F(sdiScenes, AFolderInTheFilesPlaceIsMovedAsideToldByItsNewNameAndTheScenesAreTheNewFiles)
{
    WriteDocument("<ROOT><scene id=\"1\" name=\"a\" /><scene id=\"2\" name=\"b\" /></ROOT>");
    ASSERT_EQ(m_scenes.Load(Path()), 1);
    ASSERT_EQ(m_scenes.GetScenes().size(), 2u);
    std::vector<tagOperatorNotice> told;
    const OperatorNoticeHandler before = SetOperatorNoticeHandler([&told](const tagOperatorNotice& notice, bool succeeded) {
        if (!succeeded)
            told.push_back(notice);
    });
    // The tests run as root, whom no permission stops: a folder takes the file's place.
    ASSERT_TRUE(QFile::remove(Path()));
    ASSERT_TRUE(QDir().mkpath(Path()));

    EXPECT_EQ(m_scenes.SaveScene(9, "n", Model({{2, 2}})), 1);
    QCoreApplication::processEvents();
    SetOperatorNoticeHandler(before);
    EXPECT_TRUE(QFileInfo(Path() + QStringLiteral(".bad")).isDir()) << "the folder kept whole";
    ASSERT_EQ(told.size(), 1u);
    const QString text = DeviceFailureText(told.front(), 2);
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(Path() + QStringLiteral(".bad")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("a new file holds what the program shows"))) << text.toStdString();
    std::vector<int> shown;
    for (const auto& [id, scene] : m_scenes.GetScenes())
        shown.push_back(id);
    EXPECT_EQ(shown, std::vector<int>{9});
    CSDIMatrixScenes reread;
    reread.Load(Path());
    ASSERT_EQ(reread.GetScenes().size(), 1u);
    EXPECT_EQ(reread.GetScenes().begin()->first, 9);
}

TEST_F(sdiScenes, AControllerChangeShowsOnlyTheNewControllersScenes)
{
    WriteDocument("<ROOT><scene id=\"5\" name=\"a\" /></ROOT>");
    ASSERT_EQ(m_scenes.Load(Path()), 1);
    ASSERT_EQ(m_scenes.HasScene(5), 1);

    const struct {
        const char* what;
        QByteArray content;  // empty: no file
    } others[] = {{"no scene file", {}}, {"a damaged one", "<ROOT><scene"}};
    for (const auto& other : others) {
        SCOPED_TRACE(other.what);
        ASSERT_EQ(m_scenes.Load(Path()), 1);
        const QString path = m_folder.File(QStringLiteral("Controllers/2/Config/SDIMatrixScene.xml"));
        if (!other.content.isEmpty())
            ASSERT_TRUE(m_folder.Write(QStringLiteral("Controllers/2/Config/SDIMatrixScene.xml"), other.content));
        EXPECT_EQ(m_scenes.Load(path), 0);
        EXPECT_EQ(m_scenes.HasScene(5), 0);
        EXPECT_EQ(m_scenes.GetPath(), path) << "a save goes to the new controller's file";
    }
}
