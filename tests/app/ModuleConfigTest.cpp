/*
 * Checks the module switches kept in AppModule.ini and the settings dialog that edits them along
 * with two global flags stored in setting.ini. The switch object is a single shared instance, so
 * tests load it from their own file before relying on its values. Getters return numbers as they
 * were read or set, while the file receives only 1 or 0 on writing; the dialog works with ticked
 * boxes and so loses any other number once OK is pressed. Cancel must leave the files, the
 * switches and the flags untouched.
 */
#include "app/AppModulConfig.h"
#include "app/Globals.h"
#include "app/Log.h"
#include "app/ModuleConfig.h"
#include "app/TessalyApp.h"
#include "platform/Profile.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

const char kModuleFile[] = "Controllers/Config/AppModule.ini";
const char kSettingFile[] = "Controllers/Config/setting.ini";

// Supplies a temporary application folder and restores the two global flags after each test, since
// they outlive the fixture.
class modules : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetLogDir(folder.Path() + "Log");
        savedDecoder = g_bDecoderUseI2C;
        savedMatrixScene = g_bCallMatrixScene;
    }
    void TearDown() override
    {
        g_bDecoderUseI2C = savedDecoder;
        g_bCallMatrixScene = savedMatrixScene;
    }

    // Loads the switches the way start-up does, from the given file text (null: no file).
    CModuleConfig& LoadModules(const QByteArray& ini)
    {
        // A null array means that no file is written; an empty but non-null one would create an
        // empty file.
        if (!ini.isNull()) {
            EXPECT_TRUE(folder.Write(kModuleFile, ini));
        }
        // The reference is to the shared instance, so values left by an earlier test stay in it
        // until Load replaces them.
        CModuleConfig& config = CModuleConfig::GetInstance();
        config.Load(theApp.g_strAppDir + "Controllers\\Config\\AppModule.ini");
        return config;
    }

    // Reads from disk, with "(absent)" marking a key that was never written, as opposed to one
    // holding 0.
    QString Key(const char* file, const char* section, const char* key) const
    {
        return platform::GetPrivateProfileString(section, key, "(absent)", folder.File(file));
    }

    testsupport::TempFolder folder;
    testsupport::ScopedAppDir appDir{folder.Path()};
    int savedDecoder = 0;
    int savedMatrixScene = 0;
};

// The order of the fields has to match Read, PrintTo and the expected lists in the tests, which
// are filled by position.
struct Switches {
    int screen, matrix, depend, alarm, audioVideo, scene, version, about;
};

Switches Read(const CModuleConfig& c)
{
    return {c.GetScreenControl(), c.GetMatrixControl(), c.GetDependMonitor(), c.GetAlarmLinkedControl(),
            c.GetAudioVideoSync(), c.GetSceneControl(), c.GetVersionControl(), c.GetAboutControl()};
}

bool operator==(const Switches& a, const Switches& b)
{
    // A plain memory comparison is enough because the struct is eight ints with no padding between
    // them.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// GoogleTest picks this up by its name and argument type, so a failed comparison prints the eight
// numbers instead of raw bytes.
void PrintTo(const Switches& s, std::ostream* os)
{
    *os << s.screen << "," << s.matrix << "," << s.depend << "," << s.alarm << "," << s.audioVideo << ","
        << s.scene << "," << s.version << "," << s.about;
}

TEST_F(modules, LoadTakesValuesAsReadAndDefaultsAbsentKeys)
{
    struct Case {
        const char* name;
        QByteArray ini;
        Switches expected;
    };
    // Without a key, the version and about switches are 1 and the other six are 0. The last case
    // also shows that section and key names ignore case, that 2, -1 and 7 are kept as they are,
    // and that "abc" reads as 0.
    const Case cases[] = {
        {"no file", QByteArray(), {0, 0, 0, 0, 0, 0, 1, 1}},
        {"other section only", "[Other]\r\nScreenControl=1\r\n", {0, 0, 0, 0, 0, 0, 1, 1}},
        {"all set",
         "[Moduls]\r\nScreenControl=1\r\nMatrixControl=1\r\nDependMonitor=1\r\nAlarmLinkedControl=1\r\n"
         "AudioVideoSync=1\r\nSceneControl=1\r\nVersionControl=0\r\nAboutControl=0\r\n",
         {1, 1, 1, 1, 1, 1, 0, 0}},
        {"any number", "[moduls]\r\nscreencontrol=2\r\nMatrixControl=-1\r\nDependMonitor=abc\r\nAboutControl=7\r\n",
         {2, -1, 0, 0, 0, 0, 1, 7}},
    };
    for (const Case& c : cases) {
        // Removes the file of the case before, so that "no file" holds whatever the order of the
        // cases.
        QFile::remove(folder.File(kModuleFile));
        EXPECT_EQ(c.expected, Read(LoadModules(c.ini))) << c.name;
    }
}

TEST_F(modules, SettersStoreTheValueAndWriteOneOrZero)
{
    // The comment line and VersionControl=0 are there to be preserved; no setter in the table
    // touches them.
    CModuleConfig& config = LoadModules("; switches of this site\r\n[Moduls]\r\nScreenControl=2\r\nVersionControl=0\r\n");
    using Setter = void (CModuleConfig::*)(int);
    using Getter = int (CModuleConfig::*)() const;
    struct Case {
        const char* key;
        Setter set;
        Getter get;
    };
    const Case cases[] = {
        {"ScreenControl", &CModuleConfig::SetScreenControl, &CModuleConfig::GetScreenControl},
        {"MatrixControl", &CModuleConfig::SetMatrixControl, &CModuleConfig::GetMatrixControl},
        {"DependMonitor", &CModuleConfig::SetDependMonitor, &CModuleConfig::GetDependMonitor},
        {"AlarmLinkedControl", &CModuleConfig::SetAlarmLinkedControl, &CModuleConfig::GetAlarmLinkedControl},
        {"AudioVideoSync", &CModuleConfig::SetAudioVideoSync, &CModuleConfig::GetAudioVideoSync},
        {"SceneControl", &CModuleConfig::SetSceneControl, &CModuleConfig::GetSceneControl},
    };
    for (const Case& c : cases) {
        // 3 and -1 show the difference between memory and file: the getter gives them back
        // unchanged, the file gets 1. The round ends with 1, which the check of the file's
        // beginning relies on.
        for (int value : {3, 0, -1, 1}) {
            (config.*c.set)(value);
            EXPECT_EQ(value, (config.*c.get)()) << c.key;
            EXPECT_EQ(value != 0 ? QString("1") : QString("0"), Key(kModuleFile, "Moduls", c.key)) << c.key << value;
        }
    }
    // The value is replaced in its old place, below the comment and the section line, not added a
    // second time.
    EXPECT_TRUE(folder.Read(kModuleFile).startsWith("; switches of this site\r\n[Moduls]\r\nScreenControl=1\r\n"));
    EXPECT_EQ(QString("0"), Key(kModuleFile, "Moduls", "VersionControl"));
}

// ---- The dialog ------------------------------------------------------------------------------

class modulesDialog : public modules {
protected:
    void ClickOk(CAppModulConfig& dialog)
    {
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        EXPECT_EQ(QDialog::Accepted, dialog.result());
    }
};

TEST_F(modulesDialog, OpensWithBoxesFromSwitchesAndFlags)
{
    LoadModules("[Moduls]\r\nScreenControl=2\r\nAlarmLinkedControl=1\r\nSceneControl=1\r\n");
    g_bDecoderUseI2C = 0;
    g_bCallMatrixScene = 1;
    CAppModulConfig dialog;
    EXPECT_EQ(QString::fromUtf8("功能模块配置"), dialog.windowTitle());

    struct Case {
        int id;
        bool ticked;
    };
    // ScreenControl=2 ticks its box, as any number but 0 would count as on. Box 1753 works the
    // other way round: it is ticked because g_bDecoderUseI2C is 0. It is also the only hidden box.
    const Case cases[] = {{1747, true}, {1748, false}, {1749, false}, {1750, false},
                          {1751, true}, {1752, true},  {1753, true},  {1754, true}};
    for (const Case& c : cases) {
        QCheckBox* box = dialog.GetBox(c.id);
        ASSERT_NE(nullptr, box) << c.id;
        EXPECT_EQ(c.ticked, box->isChecked()) << c.id;
        EXPECT_EQ(c.id == 1753, box->isHidden()) << c.id;
        EXPECT_EQ(box, dialog.findChild<QCheckBox*>(QString("check%1").arg(c.id)));
    }
    // An id without a box gives a null pointer, so callers can ask for any number.
    EXPECT_EQ(nullptr, dialog.GetBox(1));

    g_bDecoderUseI2C = 1;
    g_bCallMatrixScene = 2;  // only 1 ticks the box
    CAppModulConfig second;
    EXPECT_FALSE(second.GetBox(1753)->isChecked());
    EXPECT_FALSE(second.GetBox(1754)->isChecked());
}

TEST_F(modulesDialog, OkWritesTickedBoxesAsOneAndOthersAsZero)
{
    CModuleConfig& config = LoadModules("[Moduls]\r\nScreenControl=2\r\nMatrixControl=1\r\n");
    CAppModulConfig dialog;
    dialog.GetBox(1750)->setChecked(false);  // matrix off
    dialog.GetBox(1747)->setChecked(true);   // alarm linkage on
    dialog.GetBox(1749)->setChecked(true);   // audio-video sync on
    ClickOk(dialog);

    // The 2 from the file becomes 1 although the box was not touched, because OK writes every
    // switch from its box.
    EXPECT_EQ(QString("1"), Key(kModuleFile, "Moduls", "ScreenControl"));
    EXPECT_EQ(QString("0"), Key(kModuleFile, "Moduls", "MatrixControl"));
    EXPECT_EQ(QString("1"), Key(kModuleFile, "Moduls", "AlarmLinkedControl"));
    EXPECT_EQ(QString("1"), Key(kModuleFile, "Moduls", "AudioVideoSync"));
    // This key was not in the file before; OK adds it with 0.
    EXPECT_EQ(QString("0"), Key(kModuleFile, "Moduls", "DependMonitor"));
    EXPECT_EQ(QString("0"), Key(kModuleFile, "Moduls", "SceneControl"));
    EXPECT_EQ((Switches{1, 0, 0, 1, 1, 0, 1, 1}), Read(config));
}

// The box shows the flag inverted, so writing has to invert it again: 0 opens as ticked and must
// be stored as 0. A missing second inversion would flip the flag at each OK, unseen because the
// box is hidden.
TEST_F(modulesDialog, HiddenDecoderBoxWritesBackTheFlagItWasOpenedWith)
{
    LoadModules(QByteArray());
    for (int opened : {0, 1}) {
        g_bDecoderUseI2C = opened;
        CAppModulConfig dialog;
        ClickOk(dialog);
        EXPECT_EQ(opened, g_bDecoderUseI2C);
        EXPECT_EQ(QString::number(opened), Key(kSettingFile, "DECODER_USE_I2C", "Enale"));
    }
}

TEST_F(modulesDialog, MatrixSceneBoxSetsFlagAndSettingFile)
{
    LoadModules(QByteArray());
    // The Skin entry belongs to another section and is checked at the end, to show that only the
    // one key is rewritten.
    ASSERT_TRUE(folder.Write(kSettingFile, "[SoftWare]\r\nSkin=3\r\n[CallMatrixScene]\r\nEnable=0\r\n"));
    // Ticks first and then unticks, so both rounds really change the stored value, which starts at
    // 0.
    for (bool ticked : {true, false}) {
        CAppModulConfig dialog;
        dialog.GetBox(1754)->setChecked(ticked);
        ClickOk(dialog);
        EXPECT_EQ(ticked ? 1 : 0, g_bCallMatrixScene);
        EXPECT_EQ(ticked ? QString("1") : QString("0"), Key(kSettingFile, "CallMatrixScene", "Enable"));
    }
    EXPECT_EQ(QString("3"), Key(kSettingFile, "SoftWare", "Skin"));
}

TEST_F(modulesDialog, CancelChangesNothing)
{
    const QByteArray ini = "[Moduls]\r\nScreenControl=2\r\n";
    CModuleConfig& config = LoadModules(ini);
    g_bDecoderUseI2C = 1;
    g_bCallMatrixScene = 0;
    CAppModulConfig dialog;
    // Toggles all eight boxes, the hidden one included, so that any value leaking through Cancel
    // would differ from its starting point.
    for (int id = 1747; id <= 1754; ++id)
        dialog.GetBox(id)->toggle();
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();

    EXPECT_EQ(QDialog::Rejected, dialog.result());
    EXPECT_EQ(ini, folder.Read(kModuleFile));
    // The settings file did not exist before, and Cancel must not create it.
    EXPECT_FALSE(QFile::exists(folder.File(kSettingFile)));
    EXPECT_EQ(2, config.GetScreenControl());
    EXPECT_EQ(1, g_bDecoderUseI2C);
    EXPECT_EQ(0, g_bCallMatrixScene);
}

}  // namespace
