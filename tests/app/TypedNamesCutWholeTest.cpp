// A typed name longer than its field is cut at whole characters, by the one cut every field
// uses: never inside a surrogate pair (an emoji), between the two code points of a flag, or
// between a letter and its combining accent. The fixed fields of the records and the stores'
// own cuts give the same, and a cut name stored in the names file loads back as it was cut.
#include "app/AudioDeviceStore.h"
#include "app/FixedText.h"
#include "app/Helpers.h"
#include "app/Log.h"
#include "app/NameSet.h"
#include "app/SignalSourceStore.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace typednamescutwholetest {

struct tagCutRow {
    const char* what;
    QString tail;  // after limit - 1 letters
    QString kept;  // what of it the cut keeps
};

const tagCutRow kCutRows[] = {
    {"an emoji", QStringLiteral("\U0001F600"), QString()},
    {"a flag of two code points", QStringLiteral("\U0001F1E8\U0001F1F3"), QString()},
    {"an e and a combining accent", QStringLiteral("e\u0301"), QString()},
    {"a Chinese character", QStringLiteral("\u5927"), QStringLiteral("\u5927")},
    {"an e with its accent in one code point", QStringLiteral("\u00E9"), QStringLiteral("\u00E9")},
};

TEST(typedNamesCutWhole, EveryFieldCutsAtWholeCharacters)
{
    // The lengths of the fields typed names are cut to: the source tree's and the audio names'
    // 60, a screen protocol name's 63, a monitor's label 31, the wall's output names 127.
    for (const int limit : {60, 63, 31, 127}) {
        for (const tagCutRow& row : kCutRows) {
            SCOPED_TRACE(testing::Message() << row.what << ", " << limit << " characters");
            const QString letters(limit - 1, u'n');
            EXPECT_EQ(CutWholeCharacters(letters + row.tail, limit), letters + row.kept);
            EXPECT_EQ(CutWholeCharacters(letters + row.tail + QStringLiteral("xyz"), limit), letters + row.kept);
        }
    }
    EXPECT_EQ(CutWholeCharacters(QStringLiteral("ab"), 5), QStringLiteral("ab"));
    EXPECT_EQ(CutWholeCharacters(QStringLiteral("\U0001F600"), 1), QString());

    for (const tagCutRow& row : kCutRows) {
        SCOPED_TRACE(row.what);
        const QString letters(kNameSlotChars - 2, u'n');
        tagNameSet names;
        names.SetAll(letters + row.tail);
        EXPECT_EQ(names.Text(0), letters + row.kept);
        const QString audio(CAudioDeviceStore::kCutName - 1, u'n');
        EXPECT_EQ(CAudioDeviceStore::CutName(audio + row.tail + QStringLiteral("more")), audio + row.kept);
    }
}

TEST(typedNamesCutWhole, ACutSourceNameLoadsBackAsCut)
{
    testsupport::TempFolder folder;
    SetLogDir(folder.Path() + "Log");
    ASSERT_TRUE(folder.Write("SpM_Name.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<ROOT />\r\n"));
    CSignalSourceStore store;
    ASSERT_EQ(store.LoadSourceNames(folder.File("SpM_Name.xml")), 1);
    int channel = 0;
    for (const tagCutRow& row : kCutRows) {
        SCOPED_TRACE(row.what);
        const QString letters(59, u'n');
        const QString cut = CutWholeCharacters(letters + row.tail, 60);
        ASSERT_EQ(store.SetSourceName(1, ++channel, 0, WideToUtf8(cut)), XmlStoreValueFault::None);
        CSignalSourceStore fresh;
        ASSERT_EQ(fresh.LoadSourceNames(folder.File("SpM_Name.xml")), 1);
        QString loaded;
        ASSERT_EQ(fresh.GetSourceName(1, 2, channel, &loaded), 1);
        EXPECT_EQ(loaded, letters + row.kept);
    }
}

}  // namespace typednamescutwholetest
