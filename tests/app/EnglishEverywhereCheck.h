#pragma once
// What the rooms' English checks share: a window shown as the operator meets it, and a failure
// that lists each Chinese text it shows, one a line. The fit checks build the same windows in the
// three languages; in Traditional Chinese they also gather every Chinese text shown and, once the
// room's pass is done, judge them all by one run of the build's own Simplified-to-Traditional
// conversion (the Traditional Chinese check, in the same pass).

#include "app/DeviceRecords.h"
#include "support/TextFit.h"
#include "support/TraditionalText.h"
#include "support/VisibleText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <QStringList>
#include <QStyle>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace englishcheck {

// For EXPECT_PRED_FORMAT1: passes on an empty list of texts.
inline ::testing::AssertionResult NoCjkText(const char* expression, const QStringList& texts)
{
    if (texts.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << expression << " shows Chinese:\n  "
                                         << texts.join(QStringLiteral("\n  ")).toStdString();
}

// For EXPECT_PRED_FORMAT1: passes on an empty list of cut texts.
inline ::testing::AssertionResult NoClippedText(const char* expression, const QStringList& texts)
{
    if (texts.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << expression << " cuts short:\n  "
                                         << texts.join(QStringLiteral("\n  ")).toStdString();
}

// For EXPECT_PRED_FORMAT1: passes on an empty list of texts that do not fit.
inline ::testing::AssertionResult NoCutText(const char* expression, const QStringList& texts)
{
    if (texts.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << expression << " does not fit:\n  "
                                         << texts.join(QStringLiteral("\n  ")).toStdString();
}

// For EXPECT_PRED_FORMAT1: passes on an empty list of Simplified texts.
inline ::testing::AssertionResult NoSimplifiedText(const char* expression, const QStringList& texts)
{
    if (texts.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << expression << " shows Simplified Chinese in the Traditional interface:\n  "
                                         << texts.join(QStringLiteral("\n  ")).toStdString();
}

// What a room's form checks look for: Chinese left in the English forms (the English checks), or
// texts that do not fit in any of the three languages (the fit checks, which build the same forms),
// and in Traditional Chinese also the Chinese texts shown, gathered for the Traditional check.
struct Looking {
    bool forCuts = false;
    int language = 2;  // the interface language the forms are built in
    QList<testsupport::ShownText> chinese;
};
inline Looking& Look()
{
    static Looking look;
    return look;
}

// The interface language the room's forms are built in.
inline int Language() { return Look().language; }
// The forms are checked for Chinese texts in English (not for the fit of their texts).
inline bool ForChinese() { return !Look().forCuts; }

// The fit check's Traditional Chinese pass, which gathers the Chinese texts shown.
inline bool ForTraditional() { return Look().forCuts && Look().language == 1; }

// In the Traditional Chinese pass: the texts kept for the check at the pass's end, each under
// the name of what showed it.
inline void GatherChinese(const QList<testsupport::ShownText>& texts, const std::string& name)
{
    if (!ForTraditional())
        return;
    for (const testsupport::ShownText& shown : texts)
        Look().chinese.append({QString::fromStdString(name) + QStringLiteral(": ") + shown.where, shown.text});
}

// Runs a room's form check in Simplified Chinese, Traditional Chinese and English, looking for
// texts that do not fit, and in Traditional Chinese for Simplified texts.
template <class Body>
void InEveryLanguage(Body body)
{
    Look().forCuts = true;
    for (const int language : {0, 1, 2}) {
        Look().language = language;
        SCOPED_TRACE(language == 0 ? "Simplified Chinese" : language == 1 ? "Traditional Chinese" : "English");
        body();
        if (language == 1)
            EXPECT_PRED_FORMAT1(NoSimplifiedText, testsupport::SimplifiedTexts(Look().chinese));
    }
    Look() = Looking{};
}

// The window shown and checked for what the check looks for; data are names an operator gave or a
// device reported.
inline void CheckWindow(QWidget& window, const QStringList& data, const std::string& name)
{
    if (Look().forCuts) {
        EXPECT_PRED_FORMAT1(NoCutText, testsupport::CutTexts(window, data)) << name;
        if (ForTraditional())
            GatherChinese(testsupport::ShownChineseTexts(window, data), name);
        return;
    }
    window.show();
    QApplication::processEvents();
    EXPECT_PRED_FORMAT1(NoCjkText, testsupport::CjkTexts(&window, data)) << name;
}

// What the check finds in a menu (opened as the operator opens it): its Chinese texts in
// English, or its texts that do not fit.
inline QStringList MenuFindings(QMenu& menu, const QStringList& data, const std::string& name = "menu")
{
    if (!Look().forCuts)
        return testsupport::CjkMenuTexts(&menu, data);
    const QStringList cut = testsupport::CutMenuTexts(menu, data);
    if (ForTraditional())
        GatherChinese(testsupport::ShownCjkMenuTexts(&menu, data), name);
    return cut;
}

// For EXPECT_PRED_FORMAT1: passes on a menu where the check found nothing.
inline ::testing::AssertionResult MenuClean(const char* expression, const QStringList& findings)
{
    return Look().forCuts ? NoCutText(expression, findings) : NoCjkText(expression, findings);
}

inline void CheckMenu(QMenu& menu, const QStringList& data, const std::string& name)
{
    EXPECT_PRED_FORMAT1(MenuClean, MenuFindings(menu, data, name)) << name;
}

// The window shown, its pending events handled: the texts it shows that hold Chinese, but for
// the data listed.
inline QStringList ShownCjkTexts(QWidget& window, const QStringList& data)
{
    window.show();
    QApplication::processEvents();
    return testsupport::CjkTexts(&window, data);
}

// One check of a scene: the scene set up (a fatal failure there ends the test), then the check.
template <class Scene>
void RunScene(void (Scene::*check)())
{
    Scene scene;
    ASSERT_NO_FATAL_FAILURE(scene.SetUp());
    (scene.*check)();
}

// A valid input record of that slot and card type.
inline tagSourceRecord InputRecord(int slot, int type)
{
    tagSourceRecord record;
    record.nSlotId = slot;
    record.nCardType = type;
    record.nValid = 1;
    return record;
}

// The column heads cut short in every list the window shows, as "list column: text".
inline QStringList ClippedHeads(const QWidget& window)
{
    QStringList clipped;
    for (const QHeaderView* header : window.findChildren<QHeaderView*>()) {
        if (!header->isVisible() || header->orientation() != Qt::Horizontal)
            continue;
        const QString list = header->parentWidget() ? header->parentWidget()->objectName() : QString();
        for (const QString& text : testsupport::ClippedHeaderTexts(*header))
            clipped << list + QLatin1Char(' ') + text;
    }
    return clipped;
}

}  // namespace englishcheck
