// The window caption: the product name of the processor type from the language's file, the
// suffix of the link state, and the language it stores as the one in use.
#include "ConnectFixture.h"

#include "platform/Profile.h"

namespace {

// A language number is an index into this list, so the order is fixed: 2 is English, 5 is Russian.
// The same word serves as the file's base name and as the stored Language value.
const char* const kLanguageFiles[6] = {"Chinese", "ChineseT", "English", "Spanish", "Korean", "Russian"};
// The order here carries no meaning, because names are looked up by key. By the table below, type
// 0 takes CaptionName and types 2 to 6 take the others in this order.
const char* const kKeys[] = {"CaptionName",          "SimpleCaptionName",    "MatrixCaptionName",
                             "QuorlinCaptionName",   "MixMatrixCaptionName", "SDIMatrixCaptionName"};

// Tests that expect a product name call WriteLanguageFiles first; without the file a caption has
// only its suffix.
class connectCaption : public ConnectTest {
protected:
    // Every language file names each product "<key> <language>", the Chinese one in Chinese: the
    // files as the product lays them in the program folder (the program only reads them).
    void WriteLanguageFiles()
    {
        for (const char* language : kLanguageFiles) {
            QString text = QStringLiteral("[Setting]\r\n");
            for (const char* key : kKeys)
                text += QString::fromLatin1(key) + QLatin1Char('=') + ProductName(key, language) + QStringLiteral("\r\n");
            // The text is UTF-8 behind a byte order mark, which keeps the Chinese names intact. A
            // failed ASSERT returns from this helper only, so the calling test runs on and then
            // fails at its captions.
            ASSERT_TRUE(m_folder.Write(QStringLiteral("Languages/%1.ini").arg(QLatin1String(language)),
                                       "\xEF\xBB\xBF" + text.toUtf8()));
        }
    }

    static QString ProductName(const char* key, const char* language)
    {
        // Key and language both go into the name, as in "CaptionName English", so a title built
        // from the wrong key or the wrong file cannot match by chance.
        return QString::fromLatin1(key) + (QString::fromLatin1(language) == "Chinese" ? QStringLiteral(" 视频墙")
                                                                                      : " " + QString::fromLatin1(language));
    }

    QString StoredLanguage() const
    {
        return platform::GetPrivateProfileString(QStringLiteral("SoftWare"), QStringLiteral("Language"), QString(),
                                                 CMainFrame::SettingFilePath());
    }
};

}  // namespace

TEST_F(connectCaption, EachLanguageAndProcessorTypeGivesItsCaption)
{
    WriteLanguageFiles();
    struct Case {
        int nLanguage;
        int nType;
        int bOnline;
        QString caption;
    };
    // The suffix is simplified Chinese for language 0, traditional for 1 and English for 2 to 5.
    // Types 1 and 7 have no product name, which leaves the bare suffix: {2, 7, 0} gives
    // "[Disconnected]".
    const Case cases[] = {
        {0, 0, 0, QStringLiteral("CaptionName 视频墙[未连接]")},
        {0, 4, 1, QStringLiteral("QuorlinCaptionName 视频墙[已连接]")},
        {0, 1, 0, QStringLiteral("[未连接]")},
        {1, 2, 1, QStringLiteral("SimpleCaptionName ChineseT[已連接]")},
        {1, 3, 0, QStringLiteral("MatrixCaptionName ChineseT[未連接]")},
        {2, 4, 1, QStringLiteral("QuorlinCaptionName English[Connected]")},
        {2, 7, 0, QStringLiteral("[Disconnected]")},
        {3, 5, 0, QStringLiteral("MixMatrixCaptionName Spanish[Disconnected]")},
        {4, 6, 1, QStringLiteral("SDIMatrixCaptionName Korean[Connected]")},
        {5, 0, 1, QStringLiteral("CaptionName Russian[Connected]")},
        {5, 2, 0, QStringLiteral("SimpleCaptionName Russian[Disconnected]")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        // The call takes only the language; type and link state come from this global and the
        // frame's flag, so both must be set before it.
        g_nProcessorType = c.nType;
        m_frame->m_bOnline = c.bOnline;

        m_frame->SetCaptionByLanguage(c.nLanguage);

        EXPECT_EQ(m_frame->windowTitle(), c.caption);
        EXPECT_EQ(StoredLanguage(), QString::fromLatin1(kLanguageFiles[c.nLanguage]));
        EXPECT_EQ(GetLanguageIndex(), c.nLanguage);
        // The expected path has a backslash before the file name although the file was written
        // with a forward slash; the comparison is on the exact string.
        EXPECT_EQ(g_strLanguageFile, m_folder.Path() + "Languages\\" + kLanguageFiles[c.nLanguage] + ".ini");
    }
}

TEST_F(connectCaption, AMissingNameLeavesTheSuffixAlone)
{
    // Type 4 looks for QuorlinCaptionName, so "Wall" must not turn up as a substitute in the
    // title.
    ASSERT_TRUE(m_folder.Write(QStringLiteral("Languages/English.ini"), "[Setting]\r\nCaptionName=Wall\r\n"));
    g_nProcessorType = 4;
    m_frame->SetCaptionByLanguage(2);  // the file lacks the key
    EXPECT_EQ(m_frame->windowTitle(), QStringLiteral("[Disconnected]"));
    m_frame->SetCaptionByLanguage(4);  // there is no Korean file
    EXPECT_EQ(m_frame->windowTitle(), QStringLiteral("[Disconnected]"));
    // The choice of language is stored even when its file cannot be found.
    EXPECT_EQ(StoredLanguage(), QStringLiteral("Korean"));
}

TEST_F(connectCaption, OnlyTheLaterOfTwoLanguagesStaysAndAnUnknownOneChangesNothing)
{
    WriteLanguageFiles();
    g_nProcessorType = 2;
    m_frame->SetCaptionByLanguage(3);
    m_frame->SetCaptionByLanguage(1);
    const QString caption = m_frame->windowTitle();
    EXPECT_EQ(caption, QStringLiteral("SimpleCaptionName ChineseT[未連接]"));

    // Valid numbers run from 0 to 5, so these lie just past the end, below the start and further
    // out. Title, stored name and index must all keep the values of language 1.
    for (int language : {6, -1, 7}) {
        m_frame->SetCaptionByLanguage(language);
        EXPECT_EQ(m_frame->windowTitle(), caption);
        EXPECT_EQ(StoredLanguage(), QStringLiteral("ChineseT"));
        EXPECT_EQ(GetLanguageIndex(), 1);
    }
}

TEST_F(connectCaption, AConnectShowsTheLinkInTheCaption)
{
    WriteLanguageFiles();
    ASSERT_TRUE(m_sim.Start(testsupport::SimScenario("processor-basic.json")));
    UseSimController(2);
    // No test code sets the caption here; Connect has to take the language from this index.
    SetLanguageIndex(2);

    ASSERT_EQ(Connect(), 1);
    // The caption is set right after the link is up, before the type is read.
    EXPECT_EQ(m_frame->windowTitle(), QStringLiteral("SimpleCaptionName English[Connected]"));

    m_frame->Disconnect();
    // The connect has read the processor type in the meantime, so the name changes along with the
    // suffix, to the one type 4 has in the table above.
    EXPECT_EQ(m_frame->windowTitle(), QStringLiteral("QuorlinCaptionName English[Disconnected]"));
}
