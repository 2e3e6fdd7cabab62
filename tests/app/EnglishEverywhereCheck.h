#pragma once
// What the rooms' English checks share: a window shown as the operator meets it, and a failure
// that lists each Chinese text it shows, one a line.

#include "app/DeviceRecords.h"
#include "support/VisibleText.h"

#include <QApplication>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

namespace englishcheck {

// For EXPECT_PRED_FORMAT1: passes on an empty list of texts.
inline ::testing::AssertionResult NoCjkText(const char* expression, const QStringList& texts)
{
    if (texts.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << expression << " shows Chinese:\n  "
                                         << texts.join(QStringLiteral("\n  ")).toStdString();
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

}  // namespace englishcheck
