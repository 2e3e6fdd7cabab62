// The restore of the configuration folders from a backup folder: what is taken from the backup
// and what stays, all or nothing, and command 33325 with its reloads and the mixed matrix's
// scene import.
#include "frame/wall/FrameWallView.h"
#include "link/ConnectFixture.h"

#include "app/DialogResult.h"
#include "frame/BackupRestore.h"
#include "frame/FrameDialogs.h"
#include "platform/Paths.h"
#include "scenes/SceneStore.h"
#include "support/FrameDialogFakes.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

using testsupport::TempFolder;

constexpr uint kRestore = 33325;

// A file that cannot be opened gives an empty array, so in a Tree listing it appears as "path="
// with nothing after it and differs from the content a test expects.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file below the folder as "path=content", sorted.
QStringList Tree(const QString& root)
{
    QStringList out;
    const QDir base(root);
    // Hidden and system entries are walked too, so files left in a dot folder would show up in a
    // comparison. Folders themselves are not listed: an empty one makes no difference to the
    // result, and tests that care about one check it separately.
    QDirIterator it(base.absolutePath(), QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out << base.relativeFilePath(path) + QLatin1Char('=') + QString::fromUtf8(ReadAll(path));
    }
    // QDirIterator promises no order, so the list is sorted to be comparable. The sort is
    // case-sensitive: "Controllers", "Doc" and "Log" come before "pictures", and the expected
    // lists below have to be written in that order.
    out.sort();
    return out;
}

// A program folder with files in restored folders and beside them.
void FillProgramFolder(const TempFolder& p)
{
    p.Write("Log/old.log", "old log");
    p.Write("Log/keep/inner.log", "inner");
    p.Write("pictures/a.png", "a");
    p.Write("pictures/sub/b.png", "b");
    // The replacement test relies on this pair: the layouts of controller 1 give way to the
    // backup's, those of controller 5 are left alone.
    p.Write("Controllers/1/Layouts/1.Layouts.scd", "scene 1");
    p.Write("Controllers/5/Layouts/2.Layouts.scd", "scene 2 of 5");
    p.Write("Controllers/Config/setting.ini", "old settings");
    // Neither extra.ini nor res/resolution.ini is in the replacement test's backup, yet only
    // extra.ini goes: files lying directly in a restored folder are cleared, while a sub-folder
    // the backup lacks is kept.
    p.Write("Controllers/Config/extra.ini", "extra");
    p.Write("Controllers/Config/res/resolution.ini", "timings");
    p.Write("Doc/manual.pdf", "manual");
}

// Google Test builds a new fixture object for each test, so the two folders are not shared between
// tests and each test writes the files it needs.
class restore : public ::testing::Test {
protected:
    TempFolder m_program;
    TempFolder m_backup;
};

TEST_F(restore, TheBackupsDataReplacesTheProgramsFilesFolderByFolder)
{
    FillProgramFolder(m_program);
    m_backup.Write("Controllers/1/Layouts/3.Layouts.scd", "scene 3");
    m_backup.Write("Controllers/Config/setting.ini", "new settings");
    m_backup.Write("Controllers/Config/tool.sh", "#!/bin/sh\n");
    m_backup.Write("Controllers/Config/libx.so", "ELF");
    m_backup.Write("pictures/sub/c.png", "c");
    m_backup.Write("pictures/evil.exe", "MZ");
    m_backup.Write("reset_userlist.bat", "net user");
    m_backup.Write("Doc/manual.pdf", "other manual");
    // The execute bit is set on a file that is accepted by its name, to show that the copy does
    // not inherit it from the backup.
    QFile::setPermissions(m_backup.File("Controllers/Config/setting.ini"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The link has the same .ini ending as setting.ini, which is taken, so its name alone would
    // not keep it out. Following it would bring the content of a file outside the backup into the
    // program folder.
    ASSERT_TRUE(QFile::link("/etc/hostname", m_backup.File("Controllers/Config/link.ini")));

    ASSERT_EQ(CBackupRestore::Restore(m_program.Path(), m_backup.Path()), CBackupRestore::Result::Done);

    EXPECT_EQ(Tree(m_program.Path()), (QStringList{
                                          // Log is not in the backup: untouched.
                                          "Controllers/1/Layouts/3.Layouts.scd=scene 3",
                                          // Layouts of controllers above 4 stay.
                                          "Controllers/5/Layouts/2.Layouts.scd=scene 2 of 5",
                                          // A sub-folder the backup lacks stays.
                                          "Controllers/Config/res/resolution.ini=timings",
                                          "Controllers/Config/setting.ini=new settings",
                                          // Outside the restored folders nothing changes.
                                          "Doc/manual.pdf=manual",
                                          "Log/keep/inner.log=inner",
                                          "Log/old.log=old log",
                                          "pictures/sub/c.png=c",
                                      }))
        << "programs, scripts, libraries, links and files beside the restored folders are not taken";
    EXPECT_FALSE(QFileInfo(m_program.File("Controllers/Config/setting.ini")).isExecutable());
    // Tree lists files only and would miss an empty staging folder, hence this look at the hidden
    // folders in the program's root. The filter matches ".re" anywhere in a name.
    EXPECT_TRUE(QDir(m_program.Path()).entryList(QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot).filter(".re").isEmpty())
        << "no staging folder is left";
}

TEST_F(restore, AFolderWithoutControllersIsNoBackupAndChangesNothing)
{
    FillProgramFolder(m_program);
    const QStringList before = Tree(m_program.Path());
    // Log is a folder the restore does take from a valid backup, so its presence here shows that
    // without Controllers not even that part is copied.
    m_backup.Write("Log/2026_01_01.log", "backed-up log");
    m_backup.Write("Languages/Interface.ini", "texts");

    EXPECT_FALSE(CBackupRestore::IsValidBackup(m_backup.Path(), false));
    EXPECT_EQ(CBackupRestore::Restore(m_program.Path(), m_backup.Path()), CBackupRestore::Result::Invalid);
    EXPECT_EQ(Tree(m_program.Path()), before);

    // The import variant also needs the first controller's layouts.
    m_backup.Write("Controllers/2/Layouts/1.Layouts.scd", "scene");
    EXPECT_TRUE(CBackupRestore::IsValidBackup(m_backup.Path(), false));
    CBackupRestore::tagOptions options;
    // The only scene lies under controller 2. The same backup that has just passed the plain check
    // is therefore refused once layouts are required, because those of controller 1 are missing.
    options.bNeedLayouts = true;
    EXPECT_EQ(CBackupRestore::Restore(m_program.Path(), m_backup.Path(), options), CBackupRestore::Result::Invalid);
    EXPECT_EQ(Tree(m_program.Path()), before);
}

// One file that cannot be copied has to undo the whole restore. The pictures and Log files could
// be copied without trouble, so a restore that finished folder after folder would leave new.png or
// new.log behind and change the listing.
TEST_F(restore, AFailedCopyKeepsEveryFolderAsItWas)
{
    FillProgramFolder(m_program);
    // A folder where the backup has a file: its copy cannot be made.
    QDir().mkpath(m_program.File("Controllers/Config/Matrixs.xml"));
    const QStringList before = Tree(m_program.Path());
    m_backup.Write("pictures/new.png", "new");  // staged before Controllers
    m_backup.Write("Log/new.log", "new");
    m_backup.Write("Controllers/Config/Matrixs.xml", "<matrices/>");
    m_backup.Write("Controllers/1/Layouts/9.Layouts.scd", "scene 9");

    EXPECT_EQ(CBackupRestore::Restore(m_program.Path(), m_backup.Path()), CBackupRestore::Result::Failed);
    EXPECT_EQ(Tree(m_program.Path()), before);
    // The blocking folder is empty and so absent from both listings; it needs its own check that
    // it was neither removed nor replaced by the file.
    EXPECT_TRUE(QFileInfo(m_program.File("Controllers/Config/Matrixs.xml")).isDir());
    EXPECT_TRUE(QDir(m_program.Path()).entryList(QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot).filter(".re").isEmpty());
}

// Controller 6 is above the range whose layouts are normally replaced, and the backup holds
// nothing for it. Naming it in nSceneController still removes its scene file 4.Layouts.scd and
// current.txt, while notes.txt, which is neither, stays.
TEST_F(restore, TheImportingControllerLosesItsSceneFilesAlso)
{
    m_program.Write("Controllers/6/Layouts/4.Layouts.scd", "scene 4");
    m_program.Write("Controllers/6/Layouts/current.txt", "[setting]");
    m_program.Write("Controllers/6/Layouts/notes.txt", "notes");
    m_backup.Write("Controllers/1/Layouts/1.Layouts.scd", "scene 1");
    CBackupRestore::tagOptions options;
    options.nSceneController = 6;
    options.bNeedLayouts = true;
    ASSERT_EQ(CBackupRestore::Restore(m_program.Path(), m_backup.Path(), options), CBackupRestore::Result::Done);
    EXPECT_EQ(Tree(m_program.Path()), (QStringList{"Controllers/1/Layouts/1.Layouts.scd=scene 1",
                                                   "Controllers/6/Layouts/notes.txt=notes"}));
}

// ---- Command 33325 on the frame ----

class RestoreCommandTest : public ConnectTest {
protected:
    void SetUp() override
    {
        ConnectTest::SetUp();
        SetMainWindow(m_frame.get());
        UseControllers({{.nId = 1, .nType = 4}});
        m_frame->SetScenesBar(&m_scenes);
        m_frame->SetActiveView(&m_view);
        // Stands in for the folder dialog, which would otherwise wait for an operator. An empty
        // m_strPick means the dialog was cancelled. The lambda holds this fixture's address, so
        // TearDown has to take it out again.
        CMainFrame::SetBackupFolderChooser([this](QWidget*) {
            ++m_nPicks;
            return m_strPick;
        });
        m_strPick = m_backup.Path();
        // The scene file has to be there before the configuration is loaded: the load is what
        // brings scene 1 into the scene store, the state from which the tests start.
        m_folder.Write("Controllers/1/Layouts/1.Layouts.scd", "[background]\n");
        m_frame->LoadControllerConfig(1);
    }

    void TearDown() override
    {
        // The chooser is static and outlives the test, and the frame holds the addresses of m_view
        // and m_scenes, which are members of this fixture. They are detached before the base class
        // takes its part down. The processor type is a global too, and the mixed matrix test
        // changes it.
        CMainFrame::SetBackupFolderChooser({});
        m_frame->SetActiveView(nullptr);
        m_frame->SetScenesBar(nullptr);
        SetMainWindow(nullptr);
        g_nProcessorType = 0;
        ConnectTest::TearDown();
    }

    // A scene of the backup holding group 0.
    void WriteBackupScene(int id)
    {
        // A store of its own writes the file, so the client's store behind GetInstance() does not
        // learn of the scene before a restore loads it. The folder is joined without a separator
        // and relies on Path() ending in one.
        CSceneStore store;
        store.SetFolder(m_backup.Path() + "Controllers/1/Layouts/");
        tagSceneGroup header;
        header.no = id;
        header.valid = 1;
        ASSERT_TRUE(store.SaveSceneGroup(5, 0, header, {}));
    }

    // True says only that the router took the command. A cancelled or declined restore returns
    // true as well, so the outcome has to be read from prompts, files and scenes.
    bool Send(uint id) { return m_frame->GetCommandRouter()->SendCommand(id); }

    class RecordingView : public CFrameWallView {
    public:
        int CallSceneAndRebuild(int sceneId, int, int, ScreenGroup group, IWallFrame*) override
        {
            // Keeps the scene id and the group index and reports success without building a wall;
            // the remaining arguments are dropped.
            calls.push_back({sceneId, group.Index()});
            return 1;
        }
        std::vector<std::pair<int, int>> calls;
    };

    TempFolder m_backup;
    QString m_strPick;
    int m_nPicks = 0;
    RecordingScenesBar m_scenes;
    RecordingView m_view;
    testsupport::FrameDialogFakes m_dialogs;
};

class restorecmd : public RestoreCommandTest {};

TEST_F(restorecmd, ARestoreReloadsTheControllerAfterTheOperatorConfirmed)
{
    WriteBackupScene(3);
    const auto scenes = [] {
        std::vector<int> ids;
        for (const auto& [id, record] : CSceneStore::GetInstance()->GetScenes())
            ids.push_back(id);
        return ids;
    };
    ASSERT_EQ(scenes(), std::vector<int>{1});

    struct Case {
        const char* what;
        QString pick;
        bool confirm;
        QStringList prompts;
        std::vector<int> scenesAfter;
    };
    // The cases run one after the other on the same frame and folders. The successful one has to
    // stay last: it replaces scene 1 by scene 3, and the others expect scene 1 to be still loaded.
    const Case cases[] = {
        {"cancelled folder dialog", QString(), true, {}, {1}},
        {"no backup", m_folder.Path() + "Log", true, {QStringLiteral("不是有校的备份文件路径!")}, {1}},
        {"the operator declines", m_backup.Path(), false, {}, {1}},
        {"restored", m_backup.Path(), true, {QStringLiteral("备份文件,恢复成功!")}, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_strPick = c.pick;
        m_scenes.calls.clear();
        testsupport::PromptRecorder prompts(c.confirm);
        ASSERT_TRUE(Send(kRestore));
        QStringList notices = prompts.Texts();
        // The confirmation names the folder.
        if (!notices.isEmpty() && notices.front().contains(QDir::toNativeSeparators(m_backup.Path())))
            notices.removeFirst();
        // With the confirmation taken off, only the notices that follow it are compared: none are
        // left when the operator declines, and the success text remains after a restore.
        EXPECT_EQ(notices, c.prompts);
        EXPECT_EQ(scenes(), c.scenesAfter);
        // The scenes bar is told to reload only when the restore took place; in the three other
        // cases the call must be absent.
        EXPECT_EQ(m_scenes.calls.contains(QStringLiteral("reload 0")), c.scenesAfter == std::vector<int>{3});
    }
    EXPECT_FALSE(QFile::exists(m_folder.File("Controllers/1/Layouts/1.Layouts.scd")));
}

TEST_F(restorecmd, TheMixedMatrixImportsTheScenesThenCallsTheFirst)
{
    g_nProcessorType = 5;
    // Scene 4 is written before scene 2 on purpose: the scene called at the end is 2, the lowest
    // number, not the one saved first.
    WriteBackupScene(4);
    WriteBackupScene(2);
    QString importPath;
    // The hook copies the path handed to the dialog before IDCANCEL is returned, so the test can
    // see which folder the import was offered.
    m_dialogs.Fake(QStringLiteral("CImportToDevice"), IDCANCEL,
                   [&](tagFrameDialogIo* io) { importPath = std::any_cast<QString>(io->input); });

    // Offline: nothing, without a word.
    m_frame->m_bOnline = 0;
    {
        testsupport::PromptRecorder prompts;
        ASSERT_TRUE(Send(kRestore));
        EXPECT_TRUE(prompts.Texts().isEmpty());
        EXPECT_TRUE(m_dialogs.ran.isEmpty());
    }

    // Online, the import cancelled: nothing copied.
    m_frame->m_bOnline = 1;
    {
        testsupport::PromptRecorder prompts;
        ASSERT_TRUE(Send(kRestore));
        EXPECT_EQ(m_dialogs.ran, QStringList{"CImportToDevice"});
        // Both sides are normalised first, since the dialog may get its path with other separators
        // or a trailing one, which do not matter here.
        EXPECT_EQ(QDir::cleanPath(platform::NativePath(importPath)),
                  QDir::cleanPath(m_backup.Path() + "Controllers/1/Layouts"));
        // The import to the device comes before the copy, so cancelling it leaves the client's own
        // scene file in place.
        EXPECT_TRUE(QFile::exists(m_folder.File("Controllers/1/Layouts/1.Layouts.scd")));
        EXPECT_TRUE(m_view.calls.empty());
    }

    // Imported: the backup's scenes replace the client's and the first one is called.
    m_dialogs.Fake(QStringLiteral("CImportToDevice"), IDOK);
    testsupport::PromptRecorder prompts;
    ASSERT_TRUE(Send(kRestore));
    EXPECT_FALSE(QFile::exists(m_folder.File("Controllers/1/Layouts/1.Layouts.scd")));
    EXPECT_EQ(CSceneStore::GetInstance()->GetScenes().size(), 2u);
    ASSERT_EQ(m_view.calls.size(), 1u);
    // One call, with the lowest scene id and the group index equal to the current g_nPanel.
    EXPECT_EQ(m_view.calls[0], (std::pair<int, int>{2, g_nPanel}));
    EXPECT_TRUE(prompts.Texts().contains(QStringLiteral("备份文件,恢复成功!")));
}

}  // namespace
