// The outside programs and documents started from the client: the EDID editors only while none of
// the name runs, the tools of the list by number, the documents of the Doc folder, and the edit of
// the tool list through its dialog.
#include "link/ConnectFixture.h"

#include "app/DialogResult.h"
#include "frame/OutsideTools.h"
#include "platform/Paths.h"
#include "platform/Processes.h"
#include "platform/Profile.h"
#include "platform/Programs.h"
#include "support/FrameDialogFakes.h"

#include <QFile>

namespace {

using testsupport::TempFolder;

// Programs started and documents opened, recorded instead of run.
class Launches {
public:
    // Both hooks capture this object, so it has to stay in place while they are installed.
    // startResult is read when a program is started, so a test can change it at any time.
    Launches()
    {
        m_previousStarter = platform::SetProgramStarter([this](const QString& program, const QStringList& arguments) {
            started << program;
            EXPECT_TRUE(arguments.isEmpty()) << "nothing of a path becomes an argument";
            return startResult;
        });
        m_previousOpener = COutsideTools::SetDocumentOpener([this](const QString& path) {
            opened << path;
            return true;
        });
    }
    // Puts the earlier hooks back, as the recording ones would call into a destroyed object.
    ~Launches()
    {
        platform::SetProgramStarter(std::move(m_previousStarter));
        COutsideTools::SetDocumentOpener(std::move(m_previousOpener));
        platform::SetProcessFolder(QString());
    }

    // The process list holds processes running these executables.
    void Running(const QStringList& executables)
    {
        // A new folder for each call, so processes of an earlier list do not remain.
        m_processes = std::make_unique<TempFolder>();
        int id = 100;
        for (const QString& exe : executables) {
            QDir().mkpath(m_processes->File(QString::number(id)));
            // Laid out like /proc: a folder named by the process number with a link called exe.
            // The first executable gets 100, the next 101. The link's target does not have to
            // exist.
            QFile::link(exe, m_processes->File(QStringLiteral("%1/exe").arg(id++)));
        }
        // An entry that is not a number, as /proc has too; the search has to get past it.
        QDir().mkpath(m_processes->File("self"));
        platform::SetProcessFolder(m_processes->Path());
    }

    QStringList started;
    QStringList opened;
    bool startResult = true;

private:
    std::unique_ptr<TempFolder> m_processes;
    platform::ProgramStarter m_previousStarter;
    COutsideTools::DocumentOpener m_previousOpener;
};

class tools : public ConnectTest {
protected:
    void SetUp() override
    {
        ConnectTest::SetUp();
        m_savedTools = theApp.m_arrExtPlatforms;
    }
    void TearDown() override
    {
        theApp.m_arrExtPlatforms = m_savedTools;
        ConnectTest::TearDown();
    }
    bool Send(uint id) { return m_frame->GetCommandRouter()->SendCommand(id); }

    // As a member it is in force before SetUp and until after TearDown, so starts made by the base
    // fixture are recorded as well.
    Launches m_launches;
    std::vector<tagExtPlatform> m_savedTools;
};

TEST_F(tools, AnEditorStartsOnlyWhileNoProcessOfItsExactNameRuns)
{
    const QString edid = platform::NativePath(m_folder.Path() + "EdidEditor.exe");
    const QString eedit = platform::NativePath(m_folder.Path() + "EEdit2/EEdit.exe");
    struct Case {
        const char* what;
        QStringList running;
        uint command;
        QStringList started;
    };
    // Commands 33166 and 33207 share one editor, 33167 has the other. The file name decides,
    // whatever the folder, and its letter case counts.
    const Case cases[] = {
        {"EDID(128), none runs", {"/usr/bin/bash"}, 33166, {edid}},
        {"EDID(128) runs", {"/usr/bin/bash", "/opt/x/EdidEditor.exe"}, 33166, {}},
        {"the EDID button, one runs", {"/opt/x/EdidEditor.exe"}, 33207, {}},
        {"a name in other letter case does not count", {"/opt/x/edideditor.exe"}, 33207, {edid}},
        {"EDID(256), none runs", {}, 33167, {eedit}},
        {"EDID(256) runs from another folder", {"/elsewhere/EEdit.exe"}, 33167, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_launches.started.clear();
        m_launches.Running(c.running);
        // The command counts as handled even when the editor is already running and nothing is
        // started.
        ASSERT_TRUE(Send(c.command));
        EXPECT_EQ(m_launches.started, c.started);
    }
    // Uses the process list of the last case, where 100 is the only process.
    EXPECT_EQ(platform::IsProcessRunning(100, QStringLiteral("EEdit.exe")), 1);
    EXPECT_EQ(platform::IsProcessRunning(101, QStringLiteral("EEdit.exe")), 0) << "no such process";
}

TEST_F(tools, ToolCommandsStartTheToolOfTheirNumberAsAProgramOnly)
{
    // The command is 10 plus the tool's number, so 13 means tool 3. Two entries carry that number
    // and the first one wins. Commands 11 and 20 find no tool and start nothing, yet are still
    // handled.
    theApp.m_arrExtPlatforms = {{2, "Player", "/opt/tools/player"},
                                {3, "Local", "bin\\viewer"},
                                {4, "Odd", "/opt/t/x; rm -rf ~"},
                                {3, "Second of three", "/opt/tools/never"}};
    struct Case {
        uint command;
        QStringList started;
    };
    const Case cases[] = {
        {12, {"/opt/tools/player"}},
        {13, {platform::NativePath(m_folder.Path() + "bin/viewer")}},
        {14, {"/opt/t/x; rm -rf ~"}},  // one program name, no shell
        {11, {}},
        {20, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        m_launches.started.clear();
        ASSERT_TRUE(Send(c.command));
        EXPECT_EQ(m_launches.started, c.started);
    }

    // A start that fails is logged.
    m_launches.startResult = false;
    // Called directly because the return value, 0 for a failed start, is what is checked here.
    EXPECT_EQ(COutsideTools::StartTool(theApp.m_arrExtPlatforms, 2), 0);
    EXPECT_TRUE(LogText().contains(QStringLiteral("外部程序启动失败: /opt/tools/player")));
}

TEST_F(tools, OnlyDocumentsOfTheDocFolderAreOpened)
{
    // The ending decides, in either letter case. Source, script and program files are left out,
    // and so is "pdf", which is a name without an ending.
    for (const char* name : {"a.pdf", "Manual.PDF", "x.c", "notes.txt", "run.sh", "setup.exe", "page.html", "pdf"})
        m_folder.Write(QStringLiteral("Doc/") + name, "x");
    // A folder with a document's ending, which must not be opened.
    QDir().mkpath(m_folder.File("Doc/Guides.pdf"));
    // Set beforehand so that the last check shows that opening the documents takes the flag away.
    m_frame->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    m_frame->OpenDocFolderFiles();
    QStringList names;
    for (const QString& path : m_launches.opened)
        names << QFileInfo(path).fileName();
    // Sorted because the order of opening is not part of the test; capitals come before small
    // letters.
    names.sort();
    EXPECT_EQ(names, (QStringList{"Manual.PDF", "a.pdf", "notes.txt", "page.html"}));
    EXPECT_TRUE(m_launches.started.isEmpty()) << "nothing of the folder runs as a program";
    EXPECT_FALSE(m_frame->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(tools, TheEditedListIsSavedOnlyAfterOK)
{
    testsupport::FrameDialogFakes dialogs;
    theApp.m_arrExtPlatforms = {{1, "Old", "/opt/old"}};
    std::vector<tagExtPlatform> given;
    // The dialog hands back a list even though it is cancelled, so the test fails if the output is
    // taken without looking at the result.
    dialogs.Fake(QStringLiteral("CExPlatformToolBox"), IDCANCEL, [&](tagFrameDialogIo* io) {
        given = std::any_cast<std::vector<tagExtPlatform>>(io->input);
        io->output = std::vector<tagExtPlatform>{{1, "Lost", "/opt/lost"}};
    });
    ASSERT_TRUE(Send(33112));
    ASSERT_EQ(given.size(), 1u);
    EXPECT_EQ(given[0].strName, QStringLiteral("Old"));
    EXPECT_EQ(theApp.m_arrExtPlatforms[0].strName, QStringLiteral("Old"));
    EXPECT_FALSE(QFile::exists(platform::NativePath(m_folder.Path() + "Controllers/Config/explatform.txt")));

    dialogs.Fake(QStringLiteral("CExPlatformToolBox"), IDOK, [&](tagFrameDialogIo* io) {
        io->output = std::vector<tagExtPlatform>{{1, "Player", "/opt/player"}, {2, "Viewer", "/opt/viewer"}};
    });
    ASSERT_TRUE(Send(33112));
    ASSERT_EQ(theApp.m_arrExtPlatforms.size(), 2u);
    // Each tool is a section named by its number, with the keys name and path. The profile
    // functions are given the path with backslashes, while QFile above needs it converted by
    // NativePath.
    const QString file = m_folder.Path() + "Controllers\\Config\\explatform.txt";
    EXPECT_EQ(platform::GetPrivateProfileString("2", "name", "", file, 260), QStringLiteral("Viewer"));
    EXPECT_EQ(platform::GetPrivateProfileString("2", "path", "", file, 260), QStringLiteral("/opt/viewer"));
    EXPECT_EQ(platform::GetPrivateProfileString("1", "name", "", file, 260), QStringLiteral("Player"));
}

}  // namespace
