#include "app/AudioDeviceStore.h"
#include "app/Log.h"
#include "support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

const char kFile[] = "Controllers/1/Config/AudioMatrix.xml";
const QString kUntouched = QStringLiteral("<untouched>");

std::string Repeat(char c, int count)
{
    return std::string(static_cast<size_t>(count), c);
}

// Device 1 names some channels as installations have them; the rest of the file holds what a hand
// edit or an older program version can leave behind.
std::string Names()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
           "<factory>\r\n"
           "    <devices>\r\n"
           "        <device id=\"1\">\r\n"
           "            <channel id=\"1\" InputName=\"话筒 1\" OutputName=\"Hall left\" />\r\n"
           "            <channel id=\"2\" InputName=\"" + Repeat('a', 70) + "\" OutputName=\"" + Repeat('b', 64) + "\" />\r\n"
           "            <channel id=\"3\" InputName=\"" + Repeat('c', 65) + "\" />\r\n"
           "            <channel id=\"4\" InputName=\"" + Repeat('d', 59) + "\xF0\x9F\x8E\xA4" + Repeat('e', 10) + "\" />\r\n"
           "            <channel id=\"5\" InputName=\"100% %d %s\" OutputName=\"\" />\r\n"
           "            <channel id=\"1\" InputName=\"second element of channel 1\" />\r\n"
           "            <channel id=\"17\" InputName=\"no channel 17\" />\r\n"
           "            <channel InputName=\"no id\" />\r\n"
           "        </device>\r\n"
           "        <device id=\"144\"><channel id=\"16\" OutputName=\"Last\" /></device>\r\n"
           "        <device id=\"145\"><channel id=\"1\" InputName=\"no device 145\" /></device>\r\n"
           "        <device id=\"0\"><channel id=\"1\" InputName=\"no device 0\" /></device>\r\n"
           "        <device><channel id=\"6\" InputName=\"device without id\" /></device>\r\n"
           "    </devices>\r\n"
           "</factory>\r\n";
}

class audionames : public ::testing::Test {
protected:
    void SetUp() override { SetLogDir(folder.Path() + "Log"); }

    QString Path() const { return folder.Path() + "Controllers\\1\\" + "Config\\AudioMatrix.xml"; }

    int LoadText(const std::string& text)
    {
        EXPECT_TRUE(folder.Write(kFile, QByteArray::fromStdString(text)));
        return store.Load(Path());
    }

    static QString Input(const CAudioDeviceStore& s, int device, int channel, int language = 0)
    {
        QString out = kUntouched;
        s.GetInputName(device, channel, &out, language);
        return out;
    }
    static QString Output(const CAudioDeviceStore& s, int device, int channel, int language = 0)
    {
        QString out = kUntouched;
        s.GetOutputName(device, channel, &out, language);
        return out;
    }

    // Each channel element of the file as "device/channel attr=value ...", attributes in their
    // order, elements in file order.
    std::vector<std::string> FileChannels() const
    {
        std::vector<std::string> out;
        TiXmlDocument doc;
        doc.Parse(folder.Read(kFile).constData());
        EXPECT_FALSE(doc.Error());
        const TiXmlElement* devices = TiXmlHandle(&doc).FirstChildElement("factory").FirstChildElement("devices").ToElement();
        for (const TiXmlElement* d = devices ? devices->FirstChildElement("device") : nullptr; d;
             d = d->NextSiblingElement("device")) {
            for (const TiXmlElement* c = d->FirstChildElement("channel"); c; c = c->NextSiblingElement("channel")) {
                std::string line = std::string(d->Attribute("id") ? d->Attribute("id") : "-") + "/";
                for (const TiXmlAttribute* a = c->FirstAttribute(); a; a = a->Next())
                    line += std::string(a == c->FirstAttribute() ? "" : " ") + a->Name() + "=" + a->Value();
                out.push_back(line);
            }
        }
        return out;
    }

    testsupport::TempFolder folder;
    CAudioDeviceStore store;
};

TEST_F(audionames, LoadNamesChannelsFromFileOverDefaults)
{
    ASSERT_EQ(1, LoadText(Names()));
    EXPECT_EQ(Path(), store.GetPath());

    struct Case {
        int device, channel, language;
        bool input;
        QString expected;
    };
    const Case cases[] = {
        {1, 1, 0, true, QStringLiteral("话筒 1")},
        {1, 1, 5, true, QStringLiteral("话筒 1")},  // one name in every language
        {1, 1, 2, false, QStringLiteral("Hall left")},
        // Over 64 characters: the first 60; 64 are kept whole.
        {1, 2, 0, true, QString::fromStdString(Repeat('a', 60))},
        {1, 2, 0, false, QString::fromStdString(Repeat('b', 64))},
        {1, 3, 0, true, QString::fromStdString(Repeat('c', 60))},
        // The cut does not split a character outside the basic plane.
        {1, 4, 0, true, QString::fromStdString(Repeat('d', 59))},
        {1, 5, 0, true, QStringLiteral("100% %d %s")},
        // An empty name (what renaming the other side writes) keeps the generated one.
        {1, 5, 2, false, QStringLiteral("Audio Output 5")},
        // A channel without OutputName keeps its generated name.
        {1, 3, 0, false, QStringLiteral("音频输出 3")},
        {144, 16, 3, false, QStringLiteral("Last")},
        // Generated names of the six languages.
        {144, 16, 0, true, QStringLiteral("音频输入16")},
        {2, 7, 1, true, QStringLiteral("音頻輸入7")},
        {2, 7, 2, true, QStringLiteral("AudioInput 7")},
        {2, 7, 4, true, QStringLiteral("AudioInput 7")},
        {2, 7, 1, false, QStringLiteral("音頻輸出 7")},
        {2, 7, 5, false, QStringLiteral("Audio Output 7")},
        {1, 6, 0, true, QStringLiteral("音频输入6")},  // the device without id names nothing
        // A language outside 0..5 gives an empty name.
        {2, 7, 6, false, QString()},
        {2, 7, -1, true, QString()},
        // No channel 17, no device 0 or 145: nothing is held there.
        {1, 17, 0, true, kUntouched},
        {1, 0, 0, false, kUntouched},
        {145, 1, 0, true, kUntouched},
        {0, 1, 0, true, kUntouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "device " << c.device << " channel " << c.channel << " language "
                                        << c.language << (c.input ? " input" : " output"));
        EXPECT_EQ(c.expected, c.input ? Input(store, c.device, c.channel, c.language)
                                      : Output(store, c.device, c.channel, c.language));
    }
}

TEST_F(audionames, FirstElementOfAChannelHoldsSoRenamesSurviveAReload)
{
    ASSERT_EQ(1, LoadText(Names()));
    EXPECT_EQ(QStringLiteral("话筒 1"), Input(store, 1, 1));

    store.SetInputName(1, 1, "Lectern");
    CAudioDeviceStore reloaded;
    ASSERT_EQ(1, reloaded.Load(Path()));
    EXPECT_EQ(QStringLiteral("Lectern"), Input(reloaded, 1, 1));
}

// A file that does not load gives every channel its generated name, so the audio dialog's rename
// has a channel to name: a missing or empty file is made by it, an unparsable one kept as it is.
TEST_F(audionames, MissingOrUnreadableFileGivesGeneratedNamesAndKeepsWhatItCannotRead)
{
    struct Case {
        const char* what;
        const char* content;  // null: no file
    };
    const Case cases[] = {
        {"missing", nullptr},
        {"empty", ""},
        {"unparsable", "<factory><devices><device id=\"1\"><channel id=\"1\" InputName=\"x\" /></devices>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempFolder own;
        if (c.content) {
            ASSERT_TRUE(own.Write(kFile, c.content));
        }
        CAudioDeviceStore s;
        EXPECT_EQ(0, s.Load(own.File(kFile)));
        EXPECT_EQ(QStringLiteral("音频输入1"), Input(s, 1, 1));
        EXPECT_EQ(QStringLiteral("音频输出 16"), Output(s, 144, 16));

        s.SetInputName(1, 1, "new");
        s.SetOutputName(2, 2, "new");
        EXPECT_EQ(QStringLiteral("new"), Input(s, 1, 1));
        CAudioDeviceStore restarted;
        restarted.Load(own.File(kFile));
        if (std::string_view(c.what) == "unparsable") {
            EXPECT_EQ(QByteArray(c.content), own.Read(kFile));
        } else {
            EXPECT_EQ(QStringLiteral("new"), Input(restarted, 1, 1));
            EXPECT_EQ(QStringLiteral("new"), Output(restarted, 2, 2));
        }
    }
}

TEST_F(audionames, RenamingWritesTheChannelAndAddsWhatTheFileLacks)
{
    ASSERT_EQ(1, LoadText("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
                          "<factory><devices>\r\n"
                          "    <device id=\"1\"><channel id=\"1\" InputName=\"old\" OutputName=\"out 1\" /></device>\r\n"
                          "    <device id=\"1\"><channel id=\"2\" InputName=\"second device 1\" /></device>\r\n"
                          "</devices></factory>\r\n"));

    store.SetInputName(1, 1, "话筒");
    store.SetInputName(2, 3, "100% %s");  // no device 2 in the file
    store.SetOutputName(3, 4, "Hall");      // no device 3 either
    store.SetOutputName(1, 5, "Stage");     // device 1 without channel 5
    store.SetInputName(1, 2, "renamed");    // the first device 1 has no channel 2: it gets one
    store.SetInputName(1, 17, "not held");  // no such channel: nothing changes
    store.SetOutputName(145, 1, "not held");
    // Clearing a name gives the generated one back.
    store.SetOutputName(1, 1, "");
    EXPECT_EQ(QStringLiteral("Audio Output 1"), Output(store, 1, 1, 2));

    const std::vector<std::string> expected = {
        "1/id=1 InputName=话筒 OutputName=",
        "1/id=5 InputName= OutputName=Stage",
        "1/id=2 InputName=renamed OutputName=",
        "1/id=2 InputName=second device 1",
        "2/id=3 InputName=100% %s OutputName=",
        "3/id=4 OutputName=Hall InputName=",
    };
    EXPECT_EQ(expected, FileChannels());

    EXPECT_EQ(QStringLiteral("100% %s"), Input(store, 2, 3, 4));
    EXPECT_EQ(QStringLiteral("Hall"), Output(store, 3, 4, 1));
    // The side not renamed keeps its generated name, now and after a restart.
    EXPECT_EQ(QStringLiteral("音频输出 3"), Output(store, 2, 3));

    // What a restart reads is what the operator saw.
    CAudioDeviceStore reloaded;
    ASSERT_EQ(1, reloaded.Load(Path()));
    const std::pair<int, int> renamed[] = {{1, 1}, {2, 3}, {1, 2}, {1, 5}, {3, 4}};
    for (const auto& [device, channel] : renamed) {
        EXPECT_EQ(Input(store, device, channel), Input(reloaded, device, channel));
        EXPECT_EQ(Output(store, device, channel), Output(reloaded, device, channel));
    }
}

TEST_F(audionames, LongRenameIsCutAsTheNextLoadWouldCutIt)
{
    ASSERT_EQ(1, LoadText("<factory><devices /></factory>"));
    store.SetInputName(4, 4, Repeat('x', 90));
    store.SetOutputName(4, 4, Repeat('y', 64));
    EXPECT_EQ(QString::fromStdString(Repeat('x', 60)), Input(store, 4, 4));
    EXPECT_EQ(QString::fromStdString(Repeat('y', 64)), Output(store, 4, 4));
    EXPECT_EQ(std::vector<std::string>({"4/id=4 InputName=" + Repeat('x', 60) + " OutputName=" + Repeat('y', 64)}),
              FileChannels());
}

TEST_F(audionames, FileWithoutTheListGetsItAndKeepsTheRest)
{
    // Kept in memory only, the name would be gone at the next start.
    const char text[] = "<?xml version=\"1.0\" ?>\r\n<factory>\r\n    <other />\r\n</factory>\r\n";
    ASSERT_EQ(1, LoadText(text));
    store.SetInputName(1, 1, "kept");
    EXPECT_EQ(QStringLiteral("kept"), Input(store, 1, 1));
    EXPECT_EQ(std::vector<std::string>({"1/id=1 InputName=kept OutputName="}), FileChannels());
    EXPECT_TRUE(folder.Read(kFile).contains("<other />"));
}

}  // namespace
