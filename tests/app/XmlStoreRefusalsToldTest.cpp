// A store whose file keeps its old content tells the operator so, through the stores' own loads
// and saves: an edit to a file that could not be loaded or to a file whose write fails shows once
// in the status bar's notices, in every language, naming the file and its cause (not loaded: no
// edit is saved until it loads; not written: the edits wait for the next save that succeeds, a
// reload would drop them); a further edit adds nothing,
// and the next load or save of the file that succeeds takes the notice away, so that a later
// refusal is told again.
#include "app/AudioDeviceStore.h"
#include "app/OperatorNotice.h"
#include "app/SignalSourceStore.h"
#include "cameras/CameraSceneXml.h"
#include "frame/RibbonFrameSupport.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace xmlstorerefusalstoldtest {

// A names file read as UTF-8, with one controller and one named source.
const char kNamesUtf8[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
                          "<ROOT>\r\n"
                          "    <Controller id=\"1\" name=\"Hall\">\r\n"
                          "        <SignalSourceListName>\r\n"
                          "            <channel id=\"3\"><main>PC 3</main></channel>\r\n"
                          "        </SignalSourceListName>\r\n"
                          "    </Controller>\r\n"
                          "</ROOT>\r\n";
// The same file cut short: it does not parse.
const char kNamesCut[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<ROOT>\r\n    <Controller id=\"1\" na";

const char kAudio[] = "<factory><devices><device id=\"2\"><channel id=\"3\" InputName=\"Lectern\" OutputName=\"Hall\" />"
                      "</device></devices></factory>\r\n";

const char kLoopListCut[] = "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n<CAMERA_SCENE_LOOP_LIST><SCENE ID=\"9\"";

using ShownTexts = std::vector<std::string>;

// What the status bar says of a file not saved, in each language shown.
ShownTexts NotSavedTexts(const QString& path)
{
    return {QStringLiteral("文件 %1 未能保存: 重新加载之前, 对它的修改都不会保存").arg(path).toStdString(),
            QStringLiteral("檔案 %1 未能儲存: 重新載入之前, 對它的修改都不會儲存").arg(path).toStdString(),
            QStringLiteral("File %1 was not saved: changes to it are not saved until it loads again").arg(path).toStdString()};
}

// What it says of a file that loaded but was not written: its edits wait in the program for the
// next save that succeeds, which a reload would throw away.
ShownTexts PutBackTexts(const QString& path)
{
    return {QStringLiteral("文件 %1 未能写入: 修改已撤回, 程序和文件都保持原来的内容").arg(path).toStdString(),
            QStringLiteral("檔案 %1 未能寫入: 修改已撤回, 程式和檔案都保持原來的內容").arg(path).toStdString(),
            QStringLiteral("File %1 was not written: the change was put back, and the program and the file keep what "
                           "they held")
                .arg(path)
                .toStdString()};
}

ShownTexts NotWrittenTexts(const QString& path)
{
    return {QStringLiteral("文件 %1 未能写入: 修改保留在程序中, 随下次成功的保存写入; 重新加载会丢弃这些修改")
                .arg(path)
                .toStdString(),
            QStringLiteral("檔案 %1 未能寫入: 修改保留在程式中, 隨下次成功的儲存寫入; 重新載入會捨棄這些修改")
                .arg(path)
                .toStdString(),
            QStringLiteral("File %1 was not written: the changes are kept in the program for the next good save; "
                           "reloading it would drop them")
                .arg(path)
                .toStdString()};
}

const ShownTexts kNothingShown = {"", "", ""};

// One store in a state where its saves do not reach the file.
struct tagRefusalCase {
    const char* what;
    QString path;
    // Loads the store, or sets up its file, so that the edit after it is not saved.
    std::function<void()> refuse;
    // The operator's edit, through the store.
    std::function<void()> edit;
    // A load or save of the file that succeeds.
    std::function<void()> recover;
    // The file's bytes stay as they were while the store refuses.
    bool kept = false;
    // The file loaded and its write failed: told as not written, not as not loaded.
    bool written = false;
    // Not written, and the edit put back: told so.
    bool putBack = false;
};

// The program's main frame with its status bar; the notices the stores tell are counted on their
// way to it.
class xmlStoreRefusalsTold : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_frame = frametest::BuildFrame();
        m_frameHandler = SetOperatorNoticeHandler([this](const tagOperatorNotice& notice, bool bSucceeded) {
            const bool store = notice.failure == DeviceFailure::StoreNotSaved ||
                               notice.failure == DeviceFailure::StoreNotWritten ||
                               notice.failure == DeviceFailure::StoreNotWrittenPutBack;
            if (store && !bSucceeded && !notice.args.isEmpty())
                ++m_told[notice.args[0]];
            if (m_frameHandler)
                m_frameHandler(notice, bSucceeded);
        });
    }
    void TearDown() override
    {
        SetOperatorNoticeHandler(std::move(m_frameHandler));
        m_frame.reset();
    }

    // The status bar's notices in language 0 (Simplified), 1 (Traditional) and 2 (English).
    ShownTexts Shown()
    {
        ShownTexts shown;
        for (const int language : {0, 1, 2}) {
            SetLanguageIndex(language);
            m_frame->ShowOperatorNotices();
            shown.push_back(m_frame->GetOperatorNotice().toStdString());
        }
        return shown;
    }

    int Told(const QString& path) const { return m_told.value(path); }

    frametest::ScopedLayoutInputs m_inputs;
    testsupport::TempFolder m_folder;
    std::unique_ptr<CMainFrame> m_frame;
    OperatorNoticeHandler m_frameHandler;
    QMap<QString, int> m_told;
};

TEST_F(xmlStoreRefusalsTold, AnEditThatIsNotSavedIsToldOnceInEachLanguageUntilTheFileLoadsOrSavesAgain)
{
    CSignalSourceStore names;
    const QString namesPath = m_folder.File(QStringLiteral("Config/SpM_Name.xml"));
    CAudioDeviceStore audio;
    const QString audioPath = m_folder.File(QStringLiteral("Config/AudioMatrix.xml"));
    const QString loopPath = m_folder.File(QStringLiteral("camera_scene/camera_scene_loop_list.xml"));
    const QString sceneListPath = m_folder.File(QStringLiteral("plain/camera_scene_list.xml"));
    const std::map<int, tagCameraLoopEntry> loops = {{9, tagCameraLoopEntry{0, {3, 7}, 20, 0}}};
    const std::map<int, tagCameraSceneName> sceneNames = {{1, tagCameraSceneName{"1", "Lobby"}}};
    const auto write = [this](const QString& path, const QByteArray& bytes) {
        ASSERT_TRUE(m_folder.Write(QDir(m_folder.Path()).relativeFilePath(path), bytes)) << path.toStdString();
    };

    const tagRefusalCase cases[] = {
        {"a names file that could not be loaded", namesPath,
         [&] {
             write(namesPath, kNamesCut);
             EXPECT_EQ(names.LoadSourceNames(namesPath), 0);
         },
         [&] { names.SetSourceName(1, 3, 0, "Lobby camera"); },
         [&] {
             write(namesPath, kNamesUtf8);
             EXPECT_EQ(names.LoadSourceNames(namesPath), 1);
         },
         true},
        // (A name that no document would give back is refused by the setter before it reaches
        // the document: tests/app/NamesRefusedWhereTypedStoresTest.cpp.) The tests run as root,
        // whom no permission stops: the file's place is taken by a folder.
        {"a names file whose write fails", namesPath,
         [&] {
             write(namesPath, kNamesUtf8);
             EXPECT_EQ(names.LoadSourceNames(namesPath), 1);
             ASSERT_TRUE(QFile::remove(namesPath));
             ASSERT_TRUE(QDir().mkpath(namesPath));
         },
         [&] { names.SetControllerName(1, "Hall B"); },
         [&] {
             // The next save that succeeds takes the edit made while the file was not written.
             ASSERT_TRUE(QDir().rmdir(namesPath));
             names.SetSourceName(1, 3, 0, "PC three");
             CSignalSourceStore reread;
             ASSERT_EQ(reread.LoadSourceNames(namesPath), 1);
             std::string controller;
             EXPECT_TRUE(reread.GetControllerName(1, &controller));
             EXPECT_EQ(controller, "Hall B");
         },
         false, true},
        // The tests run as root, whom no permission stops: the file's place is taken by a folder.
        {"an audio file whose write fails", audioPath,
         [&] {
             write(audioPath, kAudio);
             EXPECT_EQ(audio.Load(audioPath), 1);
             ASSERT_TRUE(QFile::remove(audioPath));
             ASSERT_TRUE(QDir().mkpath(audioPath));
         },
         [&] { audio.SetInputName(2, 3, "Lectern left"); },
         [&] {
             ASSERT_TRUE(QDir().rmdir(audioPath));
             audio.SetInputName(2, 3, "Lectern right");
             EXPECT_TRUE(QFile::exists(audioPath));
         },
         false, true},
        {"a camera polling list that could not be loaded", loopPath,
         [&] { write(loopPath, kLoopListCut); },
         [&] { EXPECT_EQ(CCameraSceneXml::GetInstance()->SaveLoopList(loops, loopPath), 0); },
         [&] {
             ASSERT_TRUE(QFile::remove(loopPath));
             EXPECT_EQ(CCameraSceneXml::GetInstance()->SaveLoopList(loops, loopPath), 1);
         },
         true},
        // A folder that is a plain file holds no file. The program keeps no name list but the
        // file's, so the names are put back.
        {"a camera scene list whose write fails", sceneListPath,
         [&] {
             QDir(m_folder.File(QStringLiteral("plain"))).removeRecursively();
             write(m_folder.File(QStringLiteral("plain")), "not a folder");
         },
         [&] { EXPECT_EQ(CCameraSceneXml::GetInstance()->SaveSceneList(sceneNames, sceneListPath), -1); },
         [&] {
             ASSERT_TRUE(QFile::remove(m_folder.File(QStringLiteral("plain"))));
             ASSERT_TRUE(QDir().mkpath(m_folder.File(QStringLiteral("plain"))));
             EXPECT_EQ(CCameraSceneXml::GetInstance()->SaveSceneList(sceneNames, sceneListPath), 0);
         },
         false, false, true},
    };

    const auto Expected = [](const tagRefusalCase& c) {
        return c.putBack ? PutBackTexts(c.path) : c.written ? NotWrittenTexts(c.path) : NotSavedTexts(c.path);
    };
    for (const tagRefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        m_told.clear();
        ASSERT_NO_FATAL_FAILURE(c.refuse());
        const QByteArray before = m_folder.Read(QDir(m_folder.Path()).relativeFilePath(c.path));
        ASSERT_EQ(Shown(), kNothingShown) << "nothing is told before the edit";

        c.edit();
        EXPECT_EQ(Told(c.path), 1);
        EXPECT_EQ(Shown(), Expected(c));
        c.edit();
        EXPECT_EQ(Told(c.path), 1) << "a second edit is not told again";
        EXPECT_EQ(Shown(), Expected(c)) << "the notice stands";
        if (c.kept) {
            EXPECT_EQ(m_folder.Read(QDir(m_folder.Path()).relativeFilePath(c.path)), before);
        }

        ASSERT_NO_FATAL_FAILURE(c.recover());
        EXPECT_EQ(Shown(), kNothingShown) << "the load or save that succeeded takes the notice away";
        EXPECT_EQ(Told(c.path), 1);

        ASSERT_NO_FATAL_FAILURE(c.refuse());
        c.edit();
        EXPECT_EQ(Told(c.path), 2) << "a refusal after the file loaded or saved is told again";
        EXPECT_EQ(Shown(), Expected(c));
        ASSERT_NO_FATAL_FAILURE(c.recover());
        EXPECT_EQ(Shown(), kNothingShown);
    }
}

}  // namespace xmlstorerefusalstoldtest
