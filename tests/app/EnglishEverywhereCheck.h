#pragma once
// What the rooms' English checks share: a window shown as the operator meets it, and a failure
// that lists each Chinese text it shows, one a line.

#include "app/DeviceRecords.h"
#include "support/VisibleText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStringList>
#include <QStyle>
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

// For EXPECT_PRED_FORMAT1: passes on an empty list of cut texts.
inline ::testing::AssertionResult NoClippedText(const char* expression, const QStringList& texts)
{
    if (texts.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << expression << " cuts short:\n  "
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

// The column heads of a list that their columns cut short, as "column: text".
inline QStringList ClippedHeaderTexts(const QHeaderView& header)
{
    QStringList clipped;
    const QFontMetrics metrics(header.font());
    const int margins = 2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    for (int i = 0; i < header.count(); ++i) {
        const QString text = header.model()->headerData(i, header.orientation(), Qt::DisplayRole).toString();
        if (!header.isSectionHidden(i) && metrics.horizontalAdvance(text) + margins > header.sectionSize(i))
            clipped << QStringLiteral("%1: %2").arg(i).arg(text);
    }
    return clipped;
}

// The column heads cut short in every list the window shows, as "list column: text".
inline QStringList ClippedHeads(const QWidget& window)
{
    QStringList clipped;
    for (const QHeaderView* header : window.findChildren<QHeaderView*>()) {
        if (!header->isVisible() || header->orientation() != Qt::Horizontal)
            continue;
        const QString list = header->parentWidget() ? header->parentWidget()->objectName() : QString();
        for (const QString& text : ClippedHeaderTexts(*header))
            clipped << list + QLatin1Char(' ') + text;
    }
    return clipped;
}

}  // namespace englishcheck
