// The configuration export: the nine folders copied into the folder the operator names.

#include "scenes/SceneFileExport.h"
#include "support/PromptRecorder.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>

#include <gtest/gtest.h>

#include <map>

namespace {

// Checks the export of nine program folders into a backup folder. The fixture builds a small
// program folder, and Export runs the dialog's OK with a path picker that answers at once and
// counts how often it was asked. Results are compared through Tree, which turns a folder into a
// map from relative path to bytes, so that names, nesting and contents are checked together. The
// recorder catches the messages the dialog would show. The last test skips the dialog and calls
// ExportFolders directly.
const char* const kFolders[] = {"Controllers", "camera_scene", "Config", "ImportFile", "info",
                                "Languages",   "Log",          "pictures", "Layouts"};

class sceneExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every folder but info, with a file and a nested one; a folder that is not exported.
        for (const char* name : kFolders) {
            // Leaving info out gives the case of a listed folder that does not exist in the
            // program folder.
            if (QLatin1String(name) == QLatin1String("info"))
                continue;
            const QString folder = QString::fromLatin1(name);
            // The bytes are the folder's own name, so a file copied into the wrong folder would
            // differ from its source.
            ASSERT_TRUE(m_program.Write(folder + QStringLiteral("/top.txt"), folder.toUtf8()));
            ASSERT_TRUE(m_program.Write(folder + QStringLiteral("/1/deep/file.ini"), "x=" + folder.toUtf8()));
        }
        ASSERT_TRUE(m_program.Write(QStringLiteral("Config/TopPlant.ini"), "[login]\npassword=secret\n"));
        ASSERT_TRUE(QFile::setPermissions(m_program.File(QStringLiteral("Config/TopPlant.ini")),
                                          QFile::ReadOwner | QFile::WriteOwner));
        ASSERT_TRUE(m_program.Write(QStringLiteral("Doc/manual.txt"), "m"));
    }

    // Every file below the folder by its relative path, with its bytes.
    static std::map<QString, QByteArray> Tree(const QString& folder)
    {
        // A folder that does not exist gives an empty map. For info both sides are therefore
        // equal, and the first test checks separately that no empty folder was made.
        std::map<QString, QByteArray> files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            files[QDir(folder).relativeFilePath(path)] = file.readAll();
        }
        return files;
    }

    // The dialog over the test's program folder, its file dialog answering path.
    void Export(CSceneFileExport& dialog, const QString& path)
    {
        dialog.SetProgramFolder(m_program.Path());
        // The path is captured by value, so the picker can still answer after this function has
        // returned.
        dialog.SetPathPicker([this, path](QWidget*) {
            ++m_asked;
            return path;
        });
        dialog.OnOK();
    }

    testsupport::TempFolder m_program;
    testsupport::TempFolder m_target;
    testsupport::PromptRecorder m_prompts;
    int m_asked = 0;
};

}  // namespace

TEST_F(sceneExport, TheNineFoldersCompareEqualAndControllersLosesItsStrayFiles)
{
    const QString backup = m_target.File(QStringLiteral("File Backup.DAT"));
    // The target already holds three files, one for each rule: the stray one in Controllers has to
    // go, Config's top.txt has to be overwritten, and mine.txt has no counterpart in the program
    // folder and has to stay.
    ASSERT_TRUE(m_target.Write(QStringLiteral("File Backup.DAT/Controllers/stray.txt"), "old"));
    ASSERT_TRUE(m_target.Write(QStringLiteral("File Backup.DAT/Config/top.txt"), "old"));
    ASSERT_TRUE(m_target.Write(QStringLiteral("File Backup.DAT/Config/mine.txt"), "kept"));

    CSceneFileExport dialog;
    EXPECT_TRUE(dialog.DataCheck()->isChecked());
    EXPECT_FALSE(dialog.DeviceDataCheck()->isChecked());
    EXPECT_FALSE(dialog.DeviceDataCheck()->isEnabled());
    EXPECT_TRUE(dialog.LoginsNotice()->text().contains(QStringLiteral("登录")));
    Export(dialog, backup);
    EXPECT_EQ(m_asked, 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(m_prompts.Texts().isEmpty());

    for (const char* name : kFolders) {
        const QString folder = QString::fromLatin1(name);
        std::map<QString, QByteArray> copied = Tree(backup + QLatin1Char('/') + folder);
        if (folder == QLatin1String("Config")) {
            EXPECT_EQ(copied[QStringLiteral("mine.txt")], "kept") << "only Controllers is cleared";
            // The kept file is taken out of the map so that the rest of Config can be compared
            // with its source as a whole.
            copied.erase(QStringLiteral("mine.txt"));
        }
        EXPECT_EQ(copied, Tree(m_program.File(folder))) << name;
    }
    EXPECT_FALSE(QDir(backup + QStringLiteral("/info")).exists()) << "a missing folder copies nothing";
    EXPECT_FALSE(QDir(backup + QStringLiteral("/Doc")).exists());
    // Owner rights are left out of this mask; a single bit set for group or others in the copy
    // fails the check.
    const QFileDevice::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                            QFile::WriteOther | QFile::ExeOther;
    const QFileDevice::Permissions copy = QFile::permissions(backup + QStringLiteral("/Config/TopPlant.ini"));
    EXPECT_TRUE(copy & QFile::ReadOwner);
    EXPECT_FALSE(copy & others) << "an owner-only file stays owner-only";
    EXPECT_EQ(QFile::permissions(backup + QStringLiteral("/Config/top.txt")),
              QFile::permissions(m_program.File(QStringLiteral("Config/top.txt"))));
}

TEST_F(sceneExport, NoFileDialogWithoutTheDataAndAFolderThatCannotBeMadeIsReported)
{
    CSceneFileExport unchecked;
    unchecked.DataCheck()->setChecked(false);
    Export(unchecked, m_target.File(QStringLiteral("a")));
    EXPECT_EQ(m_asked, 0);
    EXPECT_EQ(unchecked.result(), QDialog::Accepted);

    ASSERT_TRUE(m_target.Write(QStringLiteral("file"), "f"));
    // Two ways a folder cannot be made: a plain file already has the name, or the parent folder is
    // missing. The parent is not created on the way, so only the plain file is left in the target
    // at the end.
    for (const QString& path : {m_target.File(QStringLiteral("file")), m_target.File(QStringLiteral("no/such"))}) {
        // Earlier messages are dropped so that the count of one belongs to this path alone.
        m_prompts.Forget();
        CSceneFileExport dialog;
        Export(dialog, path);
        ASSERT_EQ(m_prompts.Texts().size(), 1) << path.toStdString();
        EXPECT_TRUE(m_prompts.Texts().front().endsWith(path));
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(QDir(m_target.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"file"}));
}

TEST_F(sceneExport, AnExportInsideAnExportedFolderEnds)
{
    // Log is one of the nine folders, so copying it meets the backup that is being filled. Without
    // a stop, each copied level would offer a further one to copy.
    const QString backup = m_program.File(QStringLiteral("Log/backup"));
    ASSERT_EQ(CSceneFileExport::ExportFolders(m_program.Path(), backup), 1);
    EXPECT_EQ(m_program.Read(QStringLiteral("Log/backup/Log/top.txt")), "Log");
    EXPECT_FALSE(QDir(backup + QStringLiteral("/Log/backup/Log")).exists()) << "not copied into itself";
}
