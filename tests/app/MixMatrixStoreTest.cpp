/*
 * Exercises the store of mixed-matrix walls against real files in a temporary application folder.
 * One XML file supplies each wall's grid and the type and resolution index of its outputs; a
 * separate map file turns logical outputs into physical ones. Edits go to the tables in memory
 * and, when the rules allow it, back into the file, so many tests compare both sides, some through
 * a second store that stands for a restart. The setters take no path, so a load has to come before
 * any edit that is meant to reach a file.
 */
#include "app/Log.h"
#include "app/MixMatrixStore.h"
#include "app/TessalyApp.h"
#include "platform/Profile.h"
#include "support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <optional>
#include <string>

namespace {

// Relative to the temporary folder, with forward slashes. XmlPath and MapPath name the same files
// with backslashes, so the tests also cover the store's handling of such paths.
const char kXmlFile[] = "Controllers/Config/MixMatrixMap.xml";
const char kMapFile[] = "Controllers/2/Config/MixMatrixMap.map";

// A fixture that cannot be opened gives an empty array, so its absence shows up in the
// expectations of the test that loads it.
QByteArray FixtureBytes(const char* name)
{
    QFile f(testsupport::Fixture(QStringLiteral("app/fixtures/") + QString::fromLatin1(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A consistent 1080p timing: of 2200 pixels per line, 1920 are visible, 88 front porch and 44
// sync, which leaves 148 for the back porch. Vertically, 1125 - 1080 - 4 - 5 leaves 36. The id 12
// is what later appears as the resolution index of the outputs.
tagRESOLUTION_TIMING Timing1080p()
{
    tagRESOLUTION_TIMING t;
    t.nId = 12;
    t.nHFrontPorch = 88;
    t.nVFrontPorch = 4;
    t.nDeLength = 1920;
    t.nDeHeight = 1080;
    t.nPixelRate = 2200;
    t.nLineRate = 1125;
    t.nVSyncWidth = 5;
    t.nHSyncWidth = 44;
    t.nHPolarity = 1;
    t.nVPolarity = 1;
    t.nRefreshRate = 60;
    return t;
}

// Refresh rate 50 differs from the timing's 60, so a test can see whether it was replaced. The 7
// and the 3 mark fields that a timing does not contain and that must survive it.
tagPhyOutput Output(int channel, int width, int height)
{
    tagPhyOutput rec;
    rec.res.nChannel = channel;
    rec.res.nDeLength = width;
    rec.res.nDeHeight = height;
    rec.res.nRefreshRate = 50;
    rec.res.nInterlaceV = 7;
    rec.lMode = 3;
    return rec;
}

// Joins a temporary application folder with one store. The helpers turn the store's found-or-not
// results and output parameters into values that a case table can compare.
class mixmatrix : public ::testing::Test {
protected:
    void SetUp() override { SetLogDir(folder.Path() + "Log"); }

    // The paths the way start-up builds them.
    QString XmlPath() const { return theApp.g_strAppDir + "Controllers\\Config\\MixMatrixMap.xml"; }
    QString MapPath() const { return theApp.g_strAppDir + "Controllers\\2\\Config\\MixMatrixMap.map"; }

    // Copies the fixture into the folder before loading it, so edits rewrite the copy and leave
    // the original alone.
    void LoadFixture()
    {
        ASSERT_TRUE(folder.Write(kXmlFile, FixtureBytes("MixMatrixMap.xml")));
        store.LoadMixMatrix(XmlPath());
    }

    // An unknown grid becomes nullopt, which keeps it apart from a grid the store reports with odd
    // numbers.
    std::optional<std::pair<int, int>> Combination(int mix) const
    {
        int h = -1;
        int v = -1;
        if (!store.GetCombination(mix, &h, &v))
            return std::nullopt;
        return std::make_pair(h, v);
    }

    std::optional<std::pair<int, int>> WallOutput(int mix, int output) const
    {
        int type = -1;
        int res = -1;
        if (!store.LookupWallOutput(mix, output, &type, &res))
            return std::nullopt;
        return std::make_pair(type, res);
    }

    // Returns 0 when the logical output is not in the map. A record that is found but not filled
    // in would give -1, so the two cases stay distinct.
    int Physical(int logical) const
    {
        tagMixOutput rec;
        rec.nPhysical = -1;
        return store.FindLogicalOutput(2, logical, &rec) ? rec.nPhysical : 0;
    }

    // The mix elements of the file on disk with that id, parsed.
    std::vector<const TiXmlElement*> FileMixes(TiXmlDocument& doc, int id) const
    {
        // The returned pointers belong to the caller's document, which has to outlive them. A file
        // without a root or a list gives an empty vector.
        const QByteArray bytes = folder.Read(kXmlFile);
        doc.Parse(bytes.constData());
        EXPECT_FALSE(doc.Error());
        std::vector<const TiXmlElement*> found;
        const TiXmlElement* list = doc.RootElement() ? doc.RootElement()->FirstChildElement("mixmatrix_list") : nullptr;
        for (const TiXmlElement* e = list ? list->FirstChildElement("mix") : nullptr; e; e = e->NextSiblingElement("mix")) {
            int eid = 0;
            // Elements whose id is missing or not a number are passed over. Duplicates are all
            // returned, so a test can check that a wall is there only once.
            if (e->QueryIntAttribute("id", &eid) == TIXML_SUCCESS && eid == id)
                found.push_back(e);
        }
        return found;
    }

    // "id:type:res" for each phy_output of the element.
    static std::vector<std::string> Outputs(const TiXmlElement* mix)
    {
        std::vector<std::string> out;
        for (const TiXmlElement* o = mix->FirstChildElement("phy_output"); o; o = o->NextSiblingElement("phy_output")) {
            const char* id = o->Attribute("id");
            const char* type = o->Attribute("phy_output_type");
            const char* res = o->Attribute("phy_output_res_index");
            // A missing attribute is shown as "-", which tells it from an empty or zero one:
            // "2:-:-" is output 2 with neither type nor resolution.
            out.push_back(std::string(id ? id : "-") + ":" + (type ? type : "-") + ":" + (res ? res : "-"));
        }
        return out;
    }

    // The folder is declared first because appDir is initialised from its path. Destruction runs
    // in reverse, so the folder is still there while the other two go.
    testsupport::TempFolder folder;
    testsupport::ScopedAppDir appDir{folder.Path()};
    CMixMatrixStore store;
};

using Pair = std::pair<int, int>;

// Covers how a grid is read when attributes are missing or unreadable, and which wall numbers
// exist at all.
TEST_F(mixmatrix, CombinationsOfTheFixture)
{
    LoadFixture();
    struct Case {
        int mix;
        std::optional<Pair> expected;
    };
    const Case cases[] = {
        {1, Pair{4, 2}},
        {2, Pair{3, 2}},     // no comb_h, comb_v: 3 x 2
        {3, Pair{3, 1}},     // an unreadable comb_h counts as absent
        {4, std::nullopt},   // not in the file: the caller keeps its own grid
        {5, std::nullopt},   // only walls 1 to 4 are read
        {0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Combination(c.mix)) << "mix " << c.mix;
}

TEST_F(mixmatrix, PhysicalOutputsTakeMissingTypeFromTheOutputBeforeAndResolutionFromTheirWall)
{
    LoadFixture();
    struct Case {
        int mix;
        int output;
        std::optional<Pair> expected;  // type, resolution index
    };
    // Wall 1 shows both fallbacks: output 2 has neither attribute, so it takes type 2 from output
    // 1 and resolution 7 from the wall. The type carries on across walls, the resolution does not:
    // output 1 of wall 2 gets type 1 from wall 1's output 3, but resolution 0. An element without
    // an id in wall 1 has type 9, and that type is not carried on.
    const Case cases[] = {
        {1, 1, Pair{2, 5}},
        {1, 2, Pair{2, 7}},    // type of output 1, the wall's resolution 7
        {1, 3, Pair{1, 7}},
        {2, 1, Pair{1, 0}},    // type of the last output read, on the wall before
        {2, 300, Pair{3, 4}},  // beyond 287 only when the file lists it
        {1, 287, Pair{0, 0}},  // not in the file: every output 1..287 is known as 0, 0
        {4, 1, Pair{0, 0}},
        {1, 288, std::nullopt},
        {5, 1, std::nullopt},  // no such wall: refused
        {0, 1, std::nullopt},
        {-1, 1, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, WallOutput(c.mix, c.output)) << "mix " << c.mix << " output " << c.output;
}

TEST_F(mixmatrix, MissingOrDamagedFileKeepsCombinationsAndResetsOutputs)
{
    CMixMatrixStore fresh;
    fresh.LoadMixMatrix(XmlPath());
    int h = -1;
    // Both output parameters point to the same variable, as only one thing matters: a refused
    // lookup leaves them untouched.
    EXPECT_EQ(0, fresh.GetCombination(1, &h, &h));
    EXPECT_EQ(-1, h);
    // Loading must not create the file it failed to find.
    EXPECT_FALSE(QFile::exists(folder.File(kXmlFile)));

    LoadFixture();
    // The text breaks off after a readable 6 by 6 grid. Since 4 by 2 is expected below, nothing
    // may be taken from the readable part of a damaged file.
    const QByteArray damaged = "<ROOT><mixmatrix_list><mix id=\"1\" comb_h=\"6\" comb_v=\"6\"><phy_output";
    ASSERT_TRUE(folder.Write(kXmlFile, damaged));
    store.LoadMixMatrix(XmlPath());
    EXPECT_TRUE(store.IsFileDamaged());
    // The restore found a file it cannot read: the grid in use stays, outputs go back to 0, 0.
    EXPECT_EQ(Pair(4, 2), Combination(1));
    EXPECT_EQ(Pair(0, 0), WallOutput(1, 1));

    // Nothing the operator changes afterwards may overwrite the file.
    const tagPhyOutput rec = Output(1, 1920, 1080);
    // The record has to be added before SetMixMatrix. Without a known output that call changes
    // only memory, and the test would prove nothing about protecting the file.
    store.AddPhyOutput(1, &rec);
    const tagRESOLUTION_TIMING timing = Timing1080p();
    store.SetMixMatrix(1, &timing, 1, 2, 2);
    store.SetPhyOutput(1, 1, &rec.res, 2, 3);
    EXPECT_EQ(damaged, folder.Read(kXmlFile));
}

TEST_F(mixmatrix, LogicalOutputsMappedThroughTheMapFile)
{
    // Logical 3 is left out and falls back to itself, while 288 is listed but lies beyond the last
    // mapped number, 287.
    ASSERT_TRUE(folder.Write(kMapFile, "[mixmtrix_log_phy]\r\n1=5\r\n2=9\r\n287=1\r\n288=3\r\n"));
    store.LoadLogPhyMap(MapPath());
    struct Case {
        int logical;
        int physical;  // 0: not in the map
    };
    const Case cases[] = {{1, 5}, {2, 9}, {3, 3}, {287, 1}, {288, 0}, {0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.physical, Physical(c.logical)) << "logical " << c.logical;

    // Memory and file are both updated; the second store below reads the 12 back from disk.
    store.SetLogicalOutput(2, 3, 12);
    EXPECT_EQ(12, Physical(3));
    store.SetLogicalOutput(2, 288, 4);  // written, but never part of the map
    EXPECT_EQ(0, Physical(288));

    CMixMatrixStore reread;
    reread.LoadLogPhyMap(MapPath());
    tagMixOutput rec;
    ASSERT_EQ(1, reread.FindLogicalOutput(2, 3, &rec));
    EXPECT_EQ(12, rec.nPhysical);
    EXPECT_EQ(0, rec.nValue);
    EXPECT_EQ(0, reread.FindLogicalOutput(2, 288, &rec));
    // The line for 288 did reach the file, so its absence from the map comes from the limit
    // applied on reading.
    EXPECT_EQ(QString("4"), platform::GetPrivateProfileString("mixmtrix_log_phy", "288", "", MapPath()));
}

// The identity holds for 1 to 287 both after the XML load alone and after a map load that finds no
// file. Neither load may create the map file.
TEST_F(mixmatrix, WithoutMapFileEveryLogicalOutputIsItsOwnPhysicalOutput)
{
    // Before any map file: the identity from the XML load.
    store.LoadMixMatrix(XmlPath());
    EXPECT_EQ(17, Physical(17));
    EXPECT_EQ(0, Physical(288));

    store.LoadLogPhyMap(MapPath());
    for (int logical : {1, 144, 287})
        EXPECT_EQ(logical, Physical(logical));
    EXPECT_EQ(0, Physical(288));
    EXPECT_FALSE(QFile::exists(folder.File(kMapFile)));
}

// With no output record added, the grid changes to 5 by 3, but output 1 keeps its type 2 and
// resolution 5, and the file stays byte for byte the same.
TEST_F(mixmatrix, SetMixMatrixBeforeAnyOutputIsKnownChangesOnlyTheGridInMemory)
{
    LoadFixture();
    const QByteArray before = folder.Read(kXmlFile);
    const tagRESOLUTION_TIMING timing = Timing1080p();
    EXPECT_EQ(0, store.SetMixMatrix(1, &timing, 4, 5, 3));
    EXPECT_EQ(Pair(5, 3), Combination(1));
    EXPECT_EQ(Pair(2, 5), WallOutput(1, 1));
    EXPECT_EQ(before, folder.Read(kXmlFile));
}

// Follows one change through its three places: the output records, the wall tables in memory and
// the XML file, then reads the file again with a new store.
TEST_F(mixmatrix, SetMixMatrixAppliesTheTimingAndRewritesTheWall)
{
    LoadFixture();
    // Two different sizes, so that the same 1920 by 1080 afterwards can only come from the timing.
    const tagPhyOutput first = Output(1, 1280, 720);
    const tagPhyOutput second = Output(2, 1024, 768);
    EXPECT_EQ(1, store.AddPhyOutput(1, &first));
    EXPECT_EQ(1, store.AddPhyOutput(1, &second));
    ASSERT_EQ(2u, store.m_vecPhyOutputs.size());

    const tagRESOLUTION_TIMING timing = Timing1080p();
    EXPECT_EQ(0, store.SetMixMatrix(1, &timing, 4, 3, 1));

    EXPECT_EQ(Pair(3, 1), Combination(1));
    for (const tagPhyOutput& rec : store.m_vecPhyOutputs) {
        EXPECT_EQ(1920, rec.res.nDeLength);
        EXPECT_EQ(1080, rec.res.nDeHeight);
        EXPECT_EQ(60, rec.res.nRefreshRate);
        EXPECT_EQ(1125, rec.res.nLineRate);
        EXPECT_EQ(2200, rec.res.nPixelRate);
        EXPECT_EQ(44, rec.res.nHSyncWidth);
        EXPECT_EQ(1, rec.res.nVPolarity);
        EXPECT_EQ(7, rec.res.nInterlaceV);  // not part of a timing
        EXPECT_EQ(3, rec.lMode);
    }
    // The channel numbers are not part of the timing, so each record keeps its own.
    EXPECT_EQ(1, store.m_vecPhyOutputs[0].res.nChannel);
    EXPECT_EQ(2, store.m_vecPhyOutputs[1].res.nChannel);
    // Every output of the wall takes the type and the timing's id; other walls keep theirs.
    EXPECT_EQ(Pair(4, 12), WallOutput(1, 1));
    // Output 287 is not in the file, yet in memory it changes along with the listed ones.
    EXPECT_EQ(Pair(4, 12), WallOutput(1, 287));
    EXPECT_EQ(Pair(1, 0), WallOutput(2, 1));

    TiXmlDocument doc;
    const auto walls = FileMixes(doc, 1);
    ASSERT_EQ(1u, walls.size());
    EXPECT_STREQ("3", walls[0]->Attribute("comb_h"));
    EXPECT_STREQ("1", walls[0]->Attribute("comb_v"));
    EXPECT_STREQ("12", walls[0]->Attribute("resolution"));
    // Only the three outputs with an id remain. Output 287 is not written although it changed in
    // memory, and the element without an id is gone after the rewrite.
    EXPECT_EQ((std::vector<std::string>{"1:4:12", "2:4:12", "3:4:12"}), Outputs(walls[0]));
    TiXmlDocument doc2;
    // Wall 2 keeps its missing attributes as they were; the defaults worked out on loading are not
    // written into it.
    EXPECT_EQ((std::vector<std::string>{"1:-:-", "300:3:4"}), Outputs(FileMixes(doc2, 2).at(0)));

    CMixMatrixStore reread;
    reread.LoadMixMatrix(XmlPath());
    int h = 0;
    int v = 0;
    ASSERT_EQ(1, reread.GetCombination(1, &h, &v));
    EXPECT_EQ(Pair(3, 1), Pair(h, v));
}

TEST_F(mixmatrix, WallNumbersOutsideOneToFourAreRefused)
{
    LoadFixture();
    const QByteArray before = folder.Read(kXmlFile);
    // The record is accepted even under wall number 5, which leaves something in the list that a
    // wrongly accepted call below would alter.
    const tagPhyOutput rec = Output(1, 1280, 720);
    store.AddPhyOutput(5, &rec);

    // Width 640 differs from the record's 1280 and the timing's 1920, so the final check would
    // reveal either setter getting through.
    tagOUTPUT_CHANNL_RESOLUTION other = rec.res;
    other.nDeLength = 640;
    const tagRESOLUTION_TIMING timing = Timing1080p();
    for (int mix : {5, 0, -1, 100}) {
        EXPECT_EQ(0, store.SetMixMatrix(mix, &timing, 4, 2, 2)) << mix;
        store.SetPhyOutput(mix, 1, &other, 4, 12);
        EXPECT_EQ(std::nullopt, Combination(mix)) << mix;
        EXPECT_EQ(std::nullopt, WallOutput(mix, 1)) << mix;
    }
    EXPECT_EQ(1280, store.m_vecPhyOutputs[0].res.nDeLength);
    EXPECT_EQ(before, folder.Read(kXmlFile));
}

// The splicing settings' OK on a connected mixed matrix whose walls file lists no element of the
// wall gives it one, which a restart reads; a file of another root is left byte for byte and the
// configuration refused, while the processor's outputs take the timing it was sent.
TEST_F(mixmatrix, SetMixMatrixGivesAFileWithoutTheWallItsElementAndRefusesAFileOfAnotherRoot)
{
    // The first four cases have no element for wall 1 and must gain one; only a file with a
    // foreign root is refused.
    const struct {
        const char* what;
        std::optional<QByteArray> bytes;
        bool refused;
    } cases[] = {
        {"missing", std::nullopt, false},
        {"empty", QByteArray(), false},
        {"declaration only", QByteArray("<?xml version=\"1.0\" ?>\r\n"), false},
        {"another wall only",
         QByteArray("<ROOT><mixmatrix_list><mix id=\"2\" comb_h=\"1\" comb_v=\"1\" /></mixmatrix_list></ROOT>\r\n"),
         false},
        {"another root", QByteArray("<OTHER><keep id=\"1\" /></OTHER>\r\n"), true},
    };
    const tagRESOLUTION_TIMING timing = Timing1080p();
    const tagPhyOutput first = Output(1, 1280, 720);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes what the case before left behind, so "missing" really means no file and not an
        // older one.
        QFile::remove(folder.File(kXmlFile));
        if (c.bytes)
            ASSERT_TRUE(folder.Write(kXmlFile, *c.bytes));
        CMixMatrixStore edited;
        edited.LoadMixMatrix(XmlPath());
        // One known output is needed, or SetMixMatrix would stop at the grid in memory and write
        // no element.
        ASSERT_EQ(1, edited.AddPhyOutput(1, &first));
        XmlStoreValueFault refused = XmlStoreValueFault::None;
        // The return value is 0 for success and refusal alike; only the fault passed by pointer
        // tells them apart.
        EXPECT_EQ(0, edited.SetMixMatrix(1, &timing, 4, 3, 1, &refused));
        EXPECT_EQ(1920, edited.m_vecPhyOutputs[0].res.nDeLength) << "the processor's output takes the timing";

        CMixMatrixStore reread;
        reread.LoadMixMatrix(XmlPath());
        int h = 0;
        int v = 0;
        int type = -1;
        int index = -1;
        if (c.refused) {
            EXPECT_EQ(refused, XmlStoreValueFault::OtherRoot);
            EXPECT_EQ(folder.Read(kXmlFile), *c.bytes) << "the file is left byte for byte";
            // A refusal also keeps the new grid and the output types out of memory, so the store
            // does not show a configuration that the file lacks.
            EXPECT_EQ(0, edited.GetCombination(1, &h, &v)) << "no grid configured";
            ASSERT_EQ(1, edited.LookupWallOutput(1, 3, &type, &index));
            EXPECT_EQ(Pair(0, 0), Pair(type, index));
        } else {
            EXPECT_EQ(refused, XmlStoreValueFault::None);
            ASSERT_EQ(1, reread.GetCombination(1, &h, &v)) << "the wall comes back";
            EXPECT_EQ(Pair(3, 1), Pair(h, v));
            // Output 3 was never added by hand, so its type 4 and index 12 must come from the
            // element that was written.
            ASSERT_EQ(1, reread.LookupWallOutput(1, 3, &type, &index));
            EXPECT_EQ(Pair(4, 12), Pair(type, index));
        }
    }
}

// Sets three outputs of wall 1: 3 is in the file, 8 is not, and 400 lies beyond the range known in
// memory. The end of the test checks what each leaves in the file.
TEST_F(mixmatrix, SetPhyOutputUpdatesOrAppendsTheOutputOfTheWall)
{
    LoadFixture();
    tagPhyOutput rec = Output(3, 1280, 720);
    rec.res.nRefreshRate = 50;
    rec.res.nHPolarity = 0;
    store.AddPhyOutput(1, &rec);

    tagOUTPUT_CHANNL_RESOLUTION res;
    // The 99 must not be stored: the record keeps the number it was found by, as the check for 3
    // below shows.
    res.nChannel = 99;
    res.nDeLength = 3840;
    res.nDeHeight = 2160;
    res.nLineRate = 2250;
    res.nRefreshRate = 30;
    res.nHPolarity = 1;
    res.nInterlaceH = 2;
    store.SetPhyOutput(1, 3, &res, 6, 9);
    store.SetPhyOutput(1, 8, &res, 5, 2);  // unknown to the file

    tagPhyOutput found;
    ASSERT_EQ(1, store.FindPhyOutput(1, 3, &found));
    EXPECT_EQ(3, found.res.nChannel);
    EXPECT_EQ(3840, found.res.nDeLength);
    EXPECT_EQ(2160, found.res.nDeHeight);
    EXPECT_EQ(2250, found.res.nLineRate);
    EXPECT_EQ(2, found.res.nInterlaceH);
    EXPECT_EQ(50, found.res.nRefreshRate);  // refresh rate and polarities stay
    EXPECT_EQ(0, found.res.nHPolarity);

    EXPECT_EQ(Pair(6, 9), WallOutput(1, 3));
    EXPECT_EQ(Pair(5, 2), WallOutput(1, 8));
    EXPECT_EQ(std::nullopt, WallOutput(1, 400));
    store.SetPhyOutput(1, 400, &res, 5, 2);  // not known in memory: only the file learns it
    EXPECT_EQ(std::nullopt, WallOutput(1, 400));

    TiXmlDocument doc;
    // Output 3 is changed where it stands, while 8 and 400 are appended in the order of the calls.
    // Unlike SetMixMatrix, this leaves the element without an id in place.
    EXPECT_EQ((std::vector<std::string>{"1:2:5", "2:-:-", "3:6:9", "-:9:-", "8:5:2", "400:5:2"}),
              Outputs(FileMixes(doc, 1).at(0)));
}

TEST_F(mixmatrix, PhysicalOutputRecordsAreFoundByTheirFirstNumber)
{
    // Both records carry number 2, so the test shows that lookups and changes stop at the first
    // match; the second keeps its 800 by 600.
    const tagPhyOutput a = Output(2, 1280, 720);
    const tagPhyOutput b = Output(2, 800, 600);
    store.AddPhyOutput(1, &a);
    store.AddPhyOutput(1, &b);

    EXPECT_NE(0, store.SetPhyOutputSize(2, 1920, 1200));
    // Called after SetPhyOutputSize, so its 1600 by 1080 replaces the 1920 by 1200 set just
    // before.
    store.StorePhyOutputSize(1, 2, 1080, 1600);  // height before width
    std::vector<tagPhyOutput> all;
    EXPECT_EQ(1, store.GetPhyOutputs(1, &all));
    ASSERT_EQ(2u, all.size());
    EXPECT_EQ(1600, all[0].res.nDeLength);
    EXPECT_EQ(1080, all[0].res.nDeHeight);
    EXPECT_EQ(800, all[1].res.nDeLength);

    // The 77 is a marker: a failed search must leave the caller's record as it was.
    tagPhyOutput untouched = Output(77, 1, 1);
    EXPECT_EQ(0, store.FindPhyOutput(1, 5, &untouched));
    EXPECT_EQ(77, untouched.res.nChannel);
    EXPECT_EQ(0, store.SetPhyOutputSize(5, 10, 10));

    store.ClearPhyOutputs(1);
    EXPECT_EQ(0, store.FindPhyOutput(1, 2, &untouched));
}

TEST_F(mixmatrix, OutputRecordsComeFromTheProcessorsMap)
{
    // The three numbers of a record follow different formulas, so a mixed-up field shows: logical
    // 4 gives physical 104, and logical 10 gives value 20.
    for (int j = 1; j <= 10; ++j) {
        tagMixOutput rec;
        rec.nLogical = j;
        rec.nPhysical = j + 100;
        rec.nValue = j * 2;
        store.m_vecDeviceLogPhy.push_back(rec);
    }
    tagMixOutput out;
    ASSERT_EQ(1, store.FindOutputRecord(1, 4, &out));
    EXPECT_EQ(104, out.nPhysical);
    ASSERT_EQ(1, store.FindOutputRecord2(3, 10, &out));
    EXPECT_EQ(20, out.nValue);
    // 11 and 0 lie just outside the ten records at either end.
    EXPECT_EQ(0, store.FindOutputRecord(1, 11, &out));
    EXPECT_EQ(0, store.FindOutputRecord2(1, 0, &out));
}

}  // namespace
