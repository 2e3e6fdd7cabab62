// The operator's matrix command templates: how they are read from the settings file, filled in
// and turned into the bytes a matrix switcher receives.
#include "app/Log.h"
#include "matrix/AsciiMatrixProtocol.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// The defaults stand for an unpadded template with start address 0, under which channels and ids
// go out one lower than the caller's number: Selection("%in") turns input 3 into "2".
tagMatrixCommandSelection Selection(const char* text, int channelPad = 0, int addrPad = 0, int startAddr = 0)
{
    tagMatrixCommandSelection s;
    s.strTemplate = QString::fromUtf8(text);
    s.nChannelZeroPad = channelPad;
    s.nAddrZeroPad = addrPad;
    s.nStartAddr = startAddr;
    return s;
}

// Only the three fields the expansion tests depend on are set; the default address 3 is what
// appears as "03" or "3" in the close test.
tagMatrixInfo Matrix(int protocol, int linkType, int address = 3)
{
    tagMatrixInfo m;
    m.nProtocol = protocol;
    m.nLinkType = linkType;
    m.nAddress = address;
    return m;
}

}  // namespace

TEST(templateExpand, PlaceholdersAreFilledByTheNumberingOfTheMatrixType)
{
    // The numbers are the caller's, counted from 1, in the argument order of ExpandCommand;
    // expected is the whole text after filling.
    struct Case {
        const char* name;
        tagMatrixCommandSelection selection;
        int input, output, address, id;
        const char* expected;
    };
    // Start address 0 lowers input, output and id by one but leaves the address, and start address
    // 1 lowers nothing. Lowering comes before padding, and the pad is a minimum width that counts
    // the minus sign: input 0 from 0 becomes -1, which at width 3 reads "-01". The channel pad
    // also rules %id, so id 2 at pad 3 gives "001". Pad 6 is no width: it leaves the placeholder
    // empty.
    const Case cases[] = {
        {"channels counted from 0", Selection("%in"), 3, 5, 1, 0, "2"},
        {"switch from 0", Selection("%in*%out!"), 3, 5, 1, 0, "2*4!"},
        {"the address is never lowered", Selection("%addr:%in", 0, 0, 0), 3, 5, 1, 0, "1:2"},
        {"zero-filled from 1", Selection("%addr,%in,%out", 3, 2, 1), 5, 12, 1, 0, "01,005,012"},
        {"widths 4 and 5", Selection("%addr,%in", 4, 5, 1), 5, 0, 7, 0, "00007,0005"},
        {"a longer number kept whole", Selection("%in", 2, 0, 1), 123, 0, 0, 0, "123"},
        {"pad 1 is plain", Selection("%in", 1, 1, 1), 7, 0, 0, 0, "7"},
        {"pad 6 blanks the channels", Selection("[%in|%out|%id|%addr]", 6, 0, 1), 5, 12, 2, 3, "[|||2]"},
        {"address pad 6 blanks the address", Selection("[%addr|%in]", 0, 6, 1), 5, 12, 2, 3, "[|5]"},
        {"a close from 0 gives -1", Selection("%in %id %out", 0, 0, 0), 0, 7, 1, 0, "-1 -1 6"},
        {"-1 zero-filled", Selection("%in", 3, 0, 0), 0, 0, 0, 0, "-01"},
        {"every occurrence", Selection("%in-%in", 0, 0, 1), 4, 0, 0, 0, "4-4"},
        {"scene ids lowered from 0", Selection("S%id.", 3), 0, 0, 1, 2, "S001."},
        {"no placeholders", Selection("CALL 1\r\n"), 4, 5, 6, 7, "CALL 1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CAsciiMatrixProtocol::ExpandCommand(c.selection, c.input, c.output, c.address, c.id),
                  QString::fromUtf8(c.expected));
    }
}

// With protocol 47 on link type 1 the close has its own numbering: address and output in two
// digits without lowering, 90 in place of the input, and the id as given. Protocol 12 shows the
// contrast: start address 0 turns input 0 into -1 and output 7 into 6.
TEST(templateExpand, TheMuseMakersCloseIgnoresTheNumberingOnItsOwnLink)
{
    // Closing output 7 of the matrix at address 3, whatever the pads and start address say.
    for (const tagMatrixCommandSelection& s :
         {Selection("<%addr,%in,%out,%id>"), Selection("<%addr,%in,%out,%id>", 5, 5, 1),
          Selection("<%addr,%in,%out,%id>", 6, 6, 0)}) {
        // The pads 5 and 6 would widen or blank the numbers in an ordinary expansion, and start
        // address 0 would lower 7 to 6, so equal text for all three selections shows that none of
        // them is consulted.
        EXPECT_EQ(CAsciiMatrixProtocol::ExpandCloseCommand(s, Matrix(47, 1), 0, 7, 0), QStringLiteral("<03,90,07,0>"));
    }
    // Another maker's close is the ordinary expansion.
    EXPECT_EQ(CAsciiMatrixProtocol::ExpandCloseCommand(Selection("<%addr,%in,%out>"), Matrix(12, 1), 0, 7, 0),
              QStringLiteral("<3,-1,6>"));
}

// Both conditions must hold for the brackets to go: protocol 47 and link type 1. The cases change
// one of them at a time. Stripping takes every bracket at either end, as "<<03,90,07>>" shows, and
// leaves those inside the text.
TEST(templateExpand, TheWireTextIsTheAnsiTextWithoutBracketsOnlyOnTheMuseSerialLine)
{
    struct Case {
        const char* name;
        int protocol, linkType;
        const char* text;
        QByteArray wire;
    };
    const Case cases[] = {
        {"serial strips", 47, 1, "<<03,90,07>>", "03,90,07"},
        {"only the ends", 47, 1, "<a>b<c>", "a>b<c"},
        {"tcp keeps", 47, 2, "<03,90,07>", "<03,90,07>"},
        {"udp keeps", 47, 3, "<03,90,07>", "<03,90,07>"},
        {"another maker keeps", 12, 1, "<03>", "<03>"},
        {"no terminator or line end", 1, 2, "5*3!", "5*3!"},
        {"Chinese in the ANSI code page", 1, 1, "切换", "\xC7\xD0\xBB\xBB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The comparison is made on bytes, since the wire text is in the ANSI code page: the two
        // Chinese characters become four bytes there, not the six of UTF-8.
        EXPECT_EQ(QByteArray::fromStdString(
                      CAsciiMatrixProtocol::MakeWireText(Matrix(c.protocol, c.linkType), QString::fromUtf8(c.text))),
                  c.wire);
    }
}

TEST(templateExpand, TheFourSectionsAreReadTrimmedAndCutWithTheirDefaults)
{
    testsupport::TempFolder folder;
    SetLogDir(folder.Path() + "Log");
    // Three characters more than the 127 that are kept, so the cut can be seen in strCloseChannel
    // below.
    const QByteArray longValue(130, 'x');
    // Only the sections of types 2 and 3 are written, each with some keys left out, so that one
    // file shows values read, defaults inside a section and a section missing altogether. The
    // blanks around the switch command test the trimming.
    folder.Write("setting.ini", "[VGA_Matrix]\r\n"
                                "CostomeredSwitchCommand=  %in*%out!  \r\n"
                                "CostomeredCloseChannelCommand=" + longValue + "\r\n"
                                "ChannelZeroPadCount=3\r\n"
                                "[VIDEO_Matrix]\r\n"
                                "CostomeredCallSceneCommand=R%id.\r\n"
                                "CostomeredSaveSceneCommand=S%id.\r\n"
                                "CostomeredPTZCommand=P%id\r\n"
                                "AddrZeroPadCount=-4\r\n"
                                "MatrixStartAddr=9\r\n");
    CAsciiMatrixProtocol protocol;
    protocol.Load(folder.File("setting.ini"));

    tagMatrixCommandSet set;
    // Starting from -1, a value these cases do not expect, makes an output that GetTemplates
    // leaves unwritten show up as a failure.
    int channelPad = -1, addrPad = -1, startAddr = -1;
    ASSERT_TRUE(protocol.GetTemplates(2, &set, &channelPad, &addrPad, &startAddr));
    EXPECT_EQ(set.strSwitch, QStringLiteral("%in*%out!"));
    EXPECT_EQ(set.strCloseChannel, QString(127, QLatin1Char('x')));
    // The VGA section has no PTZ key, so the built-in default stands here; the VIDEO section below
    // overrides it with its own.
    EXPECT_EQ(set.strPtz, QStringLiteral("%idLa"));
    EXPECT_EQ(channelPad, 3);
    EXPECT_EQ(addrPad, 0);
    ASSERT_TRUE(protocol.GetTemplates(3, &set, &channelPad, &addrPad, &startAddr));
    EXPECT_TRUE(set.strSwitch.isEmpty());
    EXPECT_EQ(set.strCallScene, QStringLiteral("R%id."));
    EXPECT_EQ(set.strSaveScene, QStringLiteral("S%id."));
    EXPECT_EQ(set.strPtz, QStringLiteral("P%id"));
    EXPECT_EQ(addrPad, -4) << "the numbers are taken as the file has them";
    EXPECT_EQ(startAddr, 9);
    // Type 1 has no section in the file and still succeeds with defaults. The variables are reused
    // from type 3, so the start address going from 9 back to 0 shows that the outputs are
    // overwritten.
    ASSERT_TRUE(protocol.GetTemplates(1, &set, &channelPad, &addrPad, &startAddr));
    EXPECT_TRUE(set.strSwitch.isEmpty());
    EXPECT_EQ(startAddr, 0);
    // A type outside the four sections is reported by the return value, unlike a known type whose
    // section is absent.
    EXPECT_FALSE(protocol.GetTemplates(5, &set, &channelPad, &addrPad, &startAddr));
}
