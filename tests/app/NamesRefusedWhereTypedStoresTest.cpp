// Every XML store that keeps a name the operator types tries the name before it changes anything:
// one a file of its could not give back as typed (a text of blanks alone, a value that runs past
// the end of its last UTF-8 character) is refused by the setter with its reason, and memory and
// file keep what they held; any other name is kept as typed, blanks in an attribute included.
// Either way the next ordinary rename of another item of the same file reaches the file and a new
// store's load.
#include "app/AudioDeviceStore.h"
#include "app/DeviceList.h"
#include "app/FixedText.h"
#include "app/Log.h"
#include "app/SignalSourceStore.h"
#include "app/StoreValueRefusal.h"
#include "app/UserRights.h"
#include "link/Korvaths500Config.h"
#include "matrix/MatrixManager.h"
#include "matrix/sdi/SDIMatrixScenes.h"
#include "support/DeviceExFake.h"
#include "support/PromptRecorder.h"
#include "support/TestSupport.h"
#include "ui/XListCtrl.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace namesrefusedwheretypedstorestest {

// Paths are relative to the temporary folder. The "1" in some of them is the controller number
// that OpenMatrices passes on.
const char kNamesFile[] = "Controllers/Config/SpM_Name.xml";
const char kWallFile[] = "Controllers/1/Config/OuputChannl.xml";
const char kAudioFile[] = "Controllers/1/Config/AudioMatrix.xml";
const char kListFile[] = "Controllers/Config/MultiDevice.xml";
// SetUp writes no such file, so the rights start out empty and the file first appears when a case
// stores a user.
const char kRightsFile[] = "Controllers/Config/UserRights.xml";
const char kRouteFile[] = "Controllers/1/Config/Matrix-Route.xml";
// Not written by SetUp either: the first layout name stored creates it.
const char kLayoutNamesFile[] = "Controllers/1/matrixLayout/name/Layout_Name.xml";
const char kSdiFile[] = "Controllers/1/Config/SDIMatrixScene.xml";

// Channel names stand here as element text, the controller's name as an attribute. That decides
// the outcome for blanks: text of blanks alone is refused, an attribute keeps them. Each section
// used has a second item for the ordinary rename.
const char kNames[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
                      "<ROOT>\r\n"
                      "    <Controller id=\"1\" name=\"Hall\">\r\n"
                      "        <SignalSourceListName>\r\n"
                      "            <channel id=\"3\"><main>PC 3</main><sub id=\"1\">Left</sub></channel>\r\n"
                      "            <channel id=\"4\"><main>PC 4</main></channel>\r\n"
                      "        </SignalSourceListName>\r\n"
                      "    </Controller>\r\n"
                      "    <MixMatrixList>\r\n"
                      "        <MixMatrix id=\"1\">\r\n"
                      "            <SignalSourceListName>\r\n"
                      "                <channel id=\"1\">Camera</channel>\r\n"
                      "                <channel id=\"2\">Desk</channel>\r\n"
                      "            </SignalSourceListName>\r\n"
                      "            <OutputChannelListName>\r\n"
                      "                <channel id=\"1\">Left screen</channel>\r\n"
                      "                <channel id=\"2\">Right screen</channel>\r\n"
                      "            </OutputChannelListName>\r\n"
                      "        </MixMatrix>\r\n"
                      "    </MixMatrixList>\r\n"
                      "</ROOT>\r\n";

// Names are element text, so blanks alone are refused here as well.
const char kWall[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
                     "<ROOT><screen id=\"1\"><channel id=\"1\">West</channel><channel id=\"2\">East</channel></screen></ROOT>\r\n";

// Both names are attributes of one channel element. The ordinary rename changes OutputName, and
// InputName next to it must stay as it is.
const char kAudio[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
                      "<factory><devices><device id=\"2\"><channel id=\"3\" InputName=\"Lectern\" OutputName=\"Hall\" />"
                      "</device></devices></factory>\r\n";

const char kList[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
                     "<device_list selected=\"1\">\r\n"
                     "    <device id=\"1\" enable=\"1\" name=\"North\" type=\"4\" NetModeType=\"1\" ip=\"10.0.0.1\" "
                     "port=\"5000\" com=\"COM1\" baudrate=\"9600\" />\r\n"
                     "    <device id=\"2\" enable=\"1\" name=\"South\" type=\"4\" NetModeType=\"1\" ip=\"10.0.0.2\" "
                     "port=\"5000\" com=\"COM1\" baudrate=\"9600\" />\r\n"
                     "</device_list>\r\n";

// The matrix's name and the channel's are both attributes. One is the name under test, the other
// the ordinary rename.
const char kRoutes[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                       "<matrixs>\r\n"
                       "    <matrix id=\"2\" name=\"Studio\">\r\n"
                       "        <channel id=\"5\" name=\"Camera 5\" />\r\n"
                       "    </matrix>\r\n"
                       "</matrixs>\r\n";

// Holds scene 1 only. The ordinary step of its case adds scene 2 instead of renaming one.
const char kSdi[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
                    "<ROOT><scene id=\"1\" name=\"Morning\"><input id=\"1\">2,</input></scene></ROOT>\r\n";

// Read as UTF-8, a value whose last character runs past its end takes the closing quote with it,
// and its blank keeps it from standing unquoted: no bytes give it back.
const char kCutName[] = "Hall \xE5";

// One store given a name it refuses or keeps, then an ordinary rename of another item of its file.
struct tagStoreCase {
    // Names the case in the trace of a failure.
    const char* what;
    // The file whose bytes are compared before and after each step.
    const char* file;
    // Gives the name to the store's setter: its answer.
    std::function<XmlStoreValueFault()> give;
    // Decides which checks apply: with None the name must be found as typed, with any other fault
    // as it was before.
    XmlStoreValueFault expected;  // None: the name is kept
    // The named item as the store in use holds it.
    std::function<QString()> held;
    // Renames another item of the same file to `other`.
    std::function<void()> ordinary;
    // The named item and the other one as a new store loads them from the file.
    std::function<std::pair<QString, QString>()> loaded;
    QString before;  // the named item's name before
    // Compared only when the name is kept. In a refused case it just records what was given.
    QString typed;   // the name as given
    // The name the ordinary step gives, expected as the second half of what `loaded` returns.
    QString other;
};

QString NameText(const tagNameSet& names)
{
    // The same index that the other readers pass to their stores, so all comparisons look at the
    // same text of a set.
    return names.Text(2);
}

// Holds one store of each kind, all opened on files of the same folder. They stand for the
// program's stores in use, while the readers below take a store as parameter, so that the same
// code reads the one in use and one newly loaded.
class namesRefusedWhereTyped : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetLogDir(m_folder.Path() + "Log");
        // The first pair is spelled out to fix the element type: std::pair deduces pointers from
        // the arrays, and the plain braces after it convert to that type.
        for (const auto& [file, bytes] : {std::pair{kNamesFile, kNames}, {kWallFile, kWall}, {kAudioFile, kAudio},
                                          {kListFile, kList}, {kRouteFile, kRoutes}, {kSdiFile, kSdi}})
            ASSERT_TRUE(m_folder.Write(file, bytes)) << file;
        // These loads answer 1 on success. Stopping here keeps a broken starting file from showing
        // up later as a wrong refusal.
        ASSERT_EQ(m_names.LoadSourceNames(File(kNamesFile)), 1);
        ASSERT_EQ(m_names.LoadWallChannels(File(kWallFile)), 1);
        ASSERT_EQ(m_audio.Load(File(kAudioFile)), 1);
        m_devices.Load(File(kListFile));
        // There is no file to read at this point. The path given here is the one the rights case
        // later expects its users in.
        m_rights.Load(File(kRightsFile));
        OpenMatrices(m_matrices);
        ASSERT_EQ(m_sdi.Load(File(kSdiFile)), 1);
    }

    QString File(const char* relative) const { return m_folder.File(relative); }
    void OpenMatrices(CMatrixManager& manager) const
    {
        // The folder and controller number come first, since Reload needs them to find the files.
        // The fixture's manager and each new one go through here, so both read the same place.
        manager.SetControllerPaths(m_folder.Path(), 1);
        manager.Reload();
    }

    // The names of a new names store, read from the file.
    std::unique_ptr<CSignalSourceStore> NewNames() const
    {
        auto fresh = std::make_unique<CSignalSourceStore>();
        // EXPECT and not ASSERT: a fatal assertion returns without a value and does not compile in
        // a function that returns one.
        EXPECT_EQ(fresh->LoadSourceNames(File(kNamesFile)), 1);
        return fresh;
    }
    static QString MixSource(const CSignalSourceStore& store, int channel)
    {
        QString name;
        return store.GetMixSourceText(1, channel, &name, 2) ? name : QStringLiteral("<none>");
    }
    static QString MixOutput(const CSignalSourceStore& store, int channel)
    {
        QString name;
        return store.GetMixOutputText(1, channel, &name, 2) ? name : QStringLiteral("<none>");
    }
    // Reads the channel's main name, which SetSourceName stores under mode 0. Names of the other
    // modes are read by Mode.
    static QString Source(const CSignalSourceStore& store, int channel)
    {
        QString name;
        return store.GetSourceName(1, 2, channel, &name) ? name : QStringLiteral("<none>");
    }
    static QString Mode(const CSignalSourceStore& store, int channel, int mode)
    {
        const auto& list = store.GetSourceList(1);
        // Looks up with find, count and at, none of which adds an entry, so reading a missing mode
        // leaves the list as it was.
        const auto it = list.find(channel);
        if (it == list.end() || !it->second.m_mapModes.count(mode))
            return QStringLiteral("<none>");
        return NameText(it->second.m_mapModes.at(mode));
    }
    static QString Controller(const CSignalSourceStore& store, int id)
    {
        std::string name;
        // Converts from UTF-8 just as the expected text of the cut name is converted, so the two
        // can be compared even though the bytes are incomplete.
        return store.GetControllerName(id, &name) ? QString::fromStdString(name) : QStringLiteral("<none>");
    }
    static QString Wall(const CSignalSourceStore& store, int channel)
    {
        tagNameSet names;
        // Screens are counted from 0 here: index 0 is the screen with id 1 in the file.
        return store.GetWallChannelRecord(0, channel, &names) ? NameText(names) : QStringLiteral("<none>");
    }
    static QString Audio(const CAudioDeviceStore& store, bool input, int channel)
    {
        QString name = QStringLiteral("<none>");
        if (input)
            store.GetInputName(2, channel, &name, 2);
        else
            store.GetOutputName(2, channel, &name, 2);
        return name;
    }
    static QString User(const CUserRights& rights, const std::string& name)
    {
        tagUserScreenRights user;
        // A user counts as present only with screens in the first group, so the reload also proves
        // that the screens came back and not just the name. The name returned is the record's own,
        // not the one asked for.
        return rights.FindUser(name, &user) && !user.vecScreens[0].empty() ? QString::fromStdString(user.strName)
                                                                            : QStringLiteral("<none>");
    }
    static QString MatrixName(const CMatrixManager& manager)
    {
        tagMatrixKindInfo kind;
        // Matrix 2 is the one the route file lists.
        return manager.GetKindInfo(2, &kind) ? FixedText(kind.szName) : QStringLiteral("<none>");
    }
    static QString MatrixChannel(const CMatrixManager& manager, int channel)
    {
        tagMatrixKindInfo kind;
        if (!manager.GetKindInfo(2, &kind) || !kind.mapChannelNames.count(channel))
            return QStringLiteral("<none>");
        return kind.mapChannelNames.at(channel).Text(2);
    }
    static QString Layout(const CMatrixManager& manager, int sceneId)
    {
        for (const tagMatrixLayoutName& name : manager.GetLayoutNames(2)) {
            if (name.nSceneId == sceneId)
                return name.strName;
        }
        return QStringLiteral("<none>");
    }
    static QString Scene(const CSDIMatrixScenes& scenes, int id)
    {
        // Kept in a variable, so that the iterator and the end it is compared with belong to the
        // same container.
        const auto all = scenes.GetScenes();
        const auto it = all.find(id);
        return it == all.end() ? QStringLiteral("<none>") : QString::fromStdString(it->second.strSceneName);
    }
    // The controller's name as a new list loads it.
    QString Listed(int id) const
    {
        CDeviceList reread;
        reread.Load(File(kListFile));
        std::map<int, tagControllerInfo> devices;
        // Goes through the map, because GetDevice gives a record for an absent id too, and only
        // the map tells a missing controller from one without a name.
        reread.GetDeviceMap(devices);
        return devices.count(id) ? devices[id].strName : QStringLiteral("<none>");
    }

    // Declared first and so destroyed last, after the stores that were opened on its files.
    testsupport::TempFolder m_folder;
    testsupport::DeviceExFake m_plugIn;
    CSignalSourceStore m_names;
    CAudioDeviceStore m_audio;
    CDeviceList m_devices;
    CUserRights m_rights;
    CMatrixManager m_matrices;
    CSDIMatrixScenes m_sdi;
};


// Each case gives one store a name, checks the answer, the store and the file, then renames
// something else in the same file and loads it anew. The cases share the fixture's stores and run
// in table order, so what one leaves behind is the starting point of the next: the controller is
// still "Hall" for its second case only because the first one was refused.
TEST_F(namesRefusedWhereTyped, EveryStoreRefusesANameItsFileCannotGiveBackAndKeepsTheNextRename)
{
    using F = XmlStoreValueFault;
    const QString blanks = QStringLiteral("   ");
    // Decoded the same way as the readers decode a stored name. The incomplete last character
    // becomes a replacement mark on both sides.
    const QString cut = QString::fromUtf8(kCutName);
    const auto names = [this] { return NewNames(); };
    // The functions capture by reference and run only in the loop below, while the locals they use
    // are still alive. The ordinary rename of source 4 takes a new name each time (Lobby, Foyer,
    // Atrium, Gallery), as a repeated one would not change the file.
    const tagStoreCase cases[] = {
        {"a cut mode's name of blanks", kNamesFile,
         [&] { return m_names.SetSourceName(1, 3, 1, "   "); }, F::BlankText, [&] { return Mode(m_names, 3, 1); },
         [&] { m_names.SetSourceName(1, 4, 0, "Lobby"); },
         [&] { auto n = names(); return std::pair{Mode(*n, 3, 1), Source(*n, 4)}; }, "Left", blanks, "Lobby"},
        {"a mixed-matrix input's name of a tab", kNamesFile,
         [&] { return m_names.SetMixSourceName(1, 1, QStringLiteral("\t")); }, F::BlankText,
         [&] { return MixSource(m_names, 1); }, [&] { m_names.SetMixSourceName(1, 2, QStringLiteral("Stage")); },
         [&] { auto n = names(); return std::pair{MixSource(*n, 1), MixSource(*n, 2)}; }, "Camera", "\t", "Stage"},
        {"a mixed-matrix output's name of a line end and blanks", kNamesFile,
         [&] { return m_names.SetMixOutputName(1, 1, QStringLiteral(" \n ")); }, F::BlankText,
         [&] { return MixOutput(m_names, 1); }, [&] { m_names.SetMixOutputName(1, 2, QStringLiteral("Centre")); },
         [&] { auto n = names(); return std::pair{MixOutput(*n, 1), MixOutput(*n, 2)}; }, "Left screen", " \n ",
         "Centre"},
        {"a controller's name cut inside its last character", kNamesFile,
         [&] { return m_names.SetControllerName(1, kCutName); }, F::Unwritable,
         [&] { return Controller(m_names, 1); }, [&] { m_names.SetSourceName(1, 4, 0, "Foyer"); },
         [&] { auto n = names(); return std::pair{Controller(*n, 1), Source(*n, 4)}; }, "Hall", cut, "Foyer"},
        // An attribute keeps its blanks as they stand.
        {"a controller's name of blanks", kNamesFile, [&] { return m_names.SetControllerName(1, "   "); }, F::None,
         [&] { return Controller(m_names, 1); }, [&] { m_names.SetSourceName(1, 4, 0, "Atrium"); },
         [&] { auto n = names(); return std::pair{Controller(*n, 1), Source(*n, 4)}; }, "Hall", blanks, "Atrium"},
        {"a monitor array channel's name of blanks", kNamesFile,
         [&] {
             // No such channel is in the file at first, which is why the name before is empty.
             // Storing the record creates it.
             tagMatrixArrayChannel record;
             SetFixedText(record.Name, blanks);
             return m_names.SetLeftArrayChannel(0, 1, record);
         },
         F::None, [&] { return FixedText(m_names.GetLeftArray(0).at(1).Name); },
         [&] { m_names.SetSourceName(1, 4, 0, "Gallery"); },
         [&] {
             // The new store is held in a variable, because both halves of the pair are read from
             // it.
             auto n = names();
             return std::pair{FixedText(n->GetLeftArray(0).at(1).Name), Source(*n, 4)};
         },
         QString(), blanks, "Gallery"},
        {"a wall output channel's name of blanks", kWallFile,
         [&] {
             tagNameSet typed;
             // Fills all texts of the set alike, so the one read back at index 2 is the one typed.
             typed.SetAll(QStringLiteral("  "));
             // Starts with a value other than the expected one, so a setter that never reports a
             // fault fails the case. The other cases with a fault parameter start the same way,
             // with Unwritable where None is expected.
             F fault = F::None;
             // A refusal is answered with 0, an accepted name with 1, apart from the fault itself.
             EXPECT_EQ(m_names.SetWallChannelName(0, 1, &typed, &fault), 0);
             return fault;
         },
         F::BlankText, [&] { return Wall(m_names, 1); },
         [&] {
             // Passes no fault: callers that do not need the reason can leave it out.
             tagNameSet typed;
             typed.SetAll(QStringLiteral("Far East"));
             EXPECT_EQ(m_names.SetWallChannelName(0, 2, &typed), 1);
         },
         [&] {
             // Only the wall file is loaded, as it alone holds these names.
             CSignalSourceStore fresh;
             EXPECT_EQ(fresh.LoadWallChannels(File(kWallFile)), 1);
             return std::pair{Wall(fresh, 1), Wall(fresh, 2)};
         },
         "West", "  ", "Far East"},
        {"an audio input's name of blanks", kAudioFile, [&] { return m_audio.SetInputName(2, 3, "   "); }, F::None,
         [&] { return Audio(m_audio, true, 3); }, [&] { m_audio.SetOutputName(2, 3, "Balcony"); },
         [&] {
             CAudioDeviceStore fresh;
             EXPECT_EQ(fresh.Load(File(kAudioFile)), 1);
             return std::pair{Audio(fresh, true, 3), Audio(fresh, false, 3)};
         },
         "Lectern", blanks, "Balcony"},
        {"a listed controller's name of blanks", kListFile,
         [&] {
             // Starts from the stored record and changes the name alone, so the update does not
             // overwrite the address and port with defaults.
             tagControllerInfo record = m_devices.GetDevice(1);
             record.strName = blanks;
             F fault = F::Unwritable;
             EXPECT_TRUE(m_devices.UpdateDevice(1, record, &fault));
             return fault;
         },
         F::None, [&] { return m_devices.GetDevice(1).strName; },
         [&] {
             tagControllerInfo record = m_devices.GetDevice(2);
             record.strName = QStringLiteral("Harbour");
             EXPECT_TRUE(m_devices.UpdateDevice(2, record));
         },
         [&] { return std::pair{Listed(1), Listed(2)}; }, "North", blanks, "Harbour"},
        {"a user's screens under a name of blanks", kRightsFile,
         [&] {
             F fault = F::Unwritable;
             EXPECT_TRUE(m_rights.SetUserScreens("   ", 1, 0, {1, 2}, &fault));
             return fault;
         },
         F::None, [&] { return User(m_rights, "   "); }, [&] { m_rights.SetUserScreens("op", 1, 0, {3}); },
         [&] {
             // A new object starts with no users, so both names can only come from the file, which
             // this case itself has created.
             CUserRights fresh;
             fresh.Load(File(kRightsFile));
             return std::pair{User(fresh, "   "), User(fresh, "op")};
         },
         "<none>", blanks, "op"},
        {"a matrix's name of blanks", kRouteFile,
         [&] {
             F fault = F::Unwritable;
             // The output count goes in by the same call as the name. The case checks only the
             // name.
             EXPECT_EQ(m_matrices.SetMatrixNameAndOutputs(2, blanks, 16, &fault), 1);
             return fault;
         },
         F::None, [&] { return MatrixName(m_matrices); },
         [&] { EXPECT_EQ(m_matrices.SetChannelInfo(2, 5, 5, QStringLiteral("Stage left")), 1); },
         [&] {
             // Opened through the same helper as the one in use, so it reads the same folder and
             // controller.
             CMatrixManager fresh;
             OpenMatrices(fresh);
             return std::pair{MatrixName(fresh), MatrixChannel(fresh, 5)};
         },
         "Studio", blanks, "Stage left"},
        {"a matrix layout's name of blanks", kLayoutNamesFile,
         [&] {
             F fault = F::Unwritable;
             EXPECT_EQ(m_matrices.SetLayoutName(2, 1, blanks, &fault), 1);
             return fault;
         },
         F::None, [&] { return Layout(m_matrices, 1); },
         [&] { EXPECT_EQ(m_matrices.SetLayoutName(2, 2, QStringLiteral("Evening")), 1); },
         [&] {
             CMatrixManager fresh;
             OpenMatrices(fresh);
             // Layout names are loaded by a call of their own after the manager is opened. They
             // live in a separate file.
             EXPECT_EQ(fresh.LoadLayoutNames(), 1);
             return std::pair{Layout(fresh, 1), Layout(fresh, 2)};
         },
         "<none>", blanks, "Evening"},
        {"an SDI matrix scene's name cut inside its last character", kSdiFile,
         [&] {
             F fault = F::None;
             // The name is the only unusual part: the routing is empty here and in the ordinary
             // save of scene 2, so the answer 0 is due to the name.
             EXPECT_EQ(m_sdi.SaveScene(1, kCutName, CSDIMatrixRouting(), &fault), 0);
             return fault;
         },
         F::Unwritable, [&] { return Scene(m_sdi, 1); },
         [&] { EXPECT_EQ(m_sdi.SaveScene(2, "Night", CSDIMatrixRouting()), 1); },
         [&] {
             // Scene 1 must still be "Morning" next to the new scene 2: the refused save neither
             // renamed nor dropped it.
             CSDIMatrixScenes fresh;
             EXPECT_EQ(fresh.Load(File(kSdiFile)), 1);
             return std::pair{Scene(fresh, 1), Scene(fresh, 2)};
         },
         "Morning", cut, "Night"},
    };

    for (const tagStoreCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Read again for each case, because earlier cases have already changed the files they
        // share.
        const QByteArray before = m_folder.Read(c.file);
        const bool refused = c.expected != F::None;
        EXPECT_EQ(c.give(), c.expected);
        // One expectation for both the store in use and the reloaded one: the old name after a
        // refusal, the typed one otherwise.
        const QString kept = refused ? c.before : c.typed;
        EXPECT_EQ(c.held(), kept);
        if (refused)
            EXPECT_EQ(m_folder.Read(c.file), before) << "a refused name changes nothing in the file";

        // Saves the file once more. A refused value left behind in the store would now reach the
        // file and be found by the reload.
        c.ordinary();
        // After a refusal the file was still unchanged, so a difference can only come from this
        // rename. For a kept name the first save may already account for it, and the reload below
        // is the proof.
        EXPECT_NE(m_folder.Read(c.file), before) << "the next rename reaches the file";
        // Read by a new store, since the one in use would give back its own memory whatever the
        // file holds.
        const auto [named, other] = c.loaded();
        EXPECT_EQ(named, kept);
        EXPECT_EQ(other, c.other);
    }
}

// The same rule as seen from the dialog: a controller's name is an attribute, so blanks pass
// without a prompt.
TEST_F(namesRefusedWhereTyped, TheControllerListsDialogStoresANameOfBlanksAsTyped)
{
    testsupport::PromptRecorder prompts;
    CKorvaths500Config dialog(m_devices, 2, nullptr);
    // Row 1 is controller 2. Its address and port keep the valid values loaded from the file, so
    // nothing but the name could cause a refusal.
    dialog.List().SetItemText(1, CKorvaths500Config::kColName, QStringLiteral("   "));
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(prompts.Texts().isEmpty());
    EXPECT_EQ(Listed(2), QStringLiteral("   "));
    // OK handles both rows, and the one not edited must keep its name.
    EXPECT_EQ(Listed(1), QStringLiteral("North"));
}

TEST_F(namesRefusedWhereTyped, EachFaultHasItsReasonInEachLanguageAndAKeptNameNone)
{
    // An empty text stands for "no reason", so a caller can tell a kept name by it.
    EXPECT_TRUE(StoreValueRefusalText(XmlStoreValueFault::None).isEmpty());
    // An empty text is written as no text at all, as it always was: no fault.
    EXPECT_EQ(CheckXmlStoreValue(TiXmlDocument(), std::string(), true), XmlStoreValueFault::None);
    // The texts are listed by language index: 0 simplified Chinese, 1 traditional Chinese, 2
    // English. The inner loop uses that index for both the setting and the expected text.
    const std::pair<XmlStoreValueFault, QStringList> reasons[] = {
        {XmlStoreValueFault::BlankText,
         {QStringLiteral("名称不能只有空格、制表符或换行: 请输入其他名称"),
          QStringLiteral("名稱不能只有空格、定位字元或換行: 請輸入其他名稱"),
          QStringLiteral("A name cannot be only blanks, tabs or line breaks: type another name")}},
        {XmlStoreValueFault::Unwritable,
         {QStringLiteral("名称含有无法保存的字符: 请输入其他名称"), QStringLiteral("名稱含有無法儲存的字元: 請輸入其他名稱"),
          QStringLiteral("The name holds characters that cannot be saved: type another name")}},
    };
    // The language is a setting outside the fixture and would carry over to later tests, so it is
    // remembered here and put back at the end.
    const int language = GetLanguageIndex();
    for (const auto& [fault, texts] : reasons) {
        for (const int shown : {0, 1, 2}) {
            // Has to come before the text is asked for, as the refusal text takes no language
            // parameter and follows the current setting.
            SetLanguageIndex(shown);
            EXPECT_EQ(StoreValueRefusalText(fault), texts[shown]);
        }
    }
    // Reached even after a mismatch, because EXPECT records a failure without leaving the test.
    SetLanguageIndex(language);
}

}  // namespace namesrefusedwheretypedstorestest
