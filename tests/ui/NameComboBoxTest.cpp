// A list of names shows each name whole where it has room, else its start with an ellipsis and
// the whole name in its tool tip, and never nothing.
#include "ui/NameComboBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>

#include <gtest/gtest.h>

namespace {

TEST(nameComboBox, ALongNameShowsShortenedWithTheWholeNameInItsTip)
{
    // An operator's layout name, and a device's input name at its whole field length (15
    // bytes: fifteen of the widest capital, or seven Chinese characters and a letter).
    const QString deviceName = QStringLiteral("WWWWWWWWWWWWWWW");
    struct Case {
        const char* what;
        QString name;
        int width;
        bool shortened;
    };
    const Case cases[] = {
        {"short name", QStringLiteral("[1] Lobby"), 160, false},
        {"operator's long name", QStringLiteral("[1] Weather right, north wall, for the morning briefing"), 160, true},
        {"device's full-length name", deviceName, 120, true},
        {"device's full-length name, room enough", deviceName, 400, false},
        {"device's full-length Chinese name", QStringLiteral("北厅东侧大屏幕A"), 80, true},
        {"Chinese layout name", QStringLiteral("[12] 早班会议室全景与天气预报右侧"), 140, true},
        // The box narrower than an ellipsis: the name still shows its first letter.
        {"box narrower than an ellipsis", QStringLiteral("[3] Studio"), 24, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CNameComboBox box;
        box.addItem(QStringLiteral("[2] Night"));
        box.addItem(c.name);
        box.setFixedWidth(c.width);
        box.show();
        box.setCurrentIndex(1);
        QApplication::processEvents();
        const QString shown = box.DisplayedText();
        EXPECT_FALSE(shown.isEmpty());
        if (c.shortened) {
            EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
            EXPECT_TRUE(c.name.startsWith(shown.chopped(1))) << shown.toStdString();
            EXPECT_EQ(box.toolTip(), c.name);
        } else {
            EXPECT_EQ(shown, c.name);
            EXPECT_TRUE(box.toolTip().isEmpty()) << box.toolTip().toStdString();
        }
        // The list opens wide enough for the whole name.
        box.showPopup();
        EXPECT_GE(box.view()->viewport()->width(), QFontMetrics(box.view()->font()).horizontalAdvance(c.name));
        box.hidePopup();
        // A short name picked after the long one leaves no tip of the long one behind.
        box.setCurrentIndex(0);
        QApplication::processEvents();
        if (c.width >= 120) {
            EXPECT_EQ(box.DisplayedText(), QStringLiteral("[2] Night"));
            EXPECT_TRUE(box.toolTip().isEmpty());
        }
    }
}

TEST(nameComboBox, TheTipFollowsTheBoxWhenItGrowsOrTheNameIsRenamed)
{
    const QString name = QStringLiteral("[1] Weather right, north wall, for the morning briefing");
    CNameComboBox box;
    box.addItem(name);
    box.resize(150, box.sizeHint().height());
    box.show();
    QApplication::processEvents();
    EXPECT_EQ(box.toolTip(), name);
    // Widened until the name fits: shown whole, no tip.
    box.resize(QFontMetrics(box.font()).horizontalAdvance(name) + 80, box.height());
    QApplication::processEvents();
    EXPECT_EQ(box.DisplayedText(), name);
    EXPECT_TRUE(box.toolTip().isEmpty());
    // Renamed to a longer name in place.
    const QString longer = name + QStringLiteral(" and the evening shift");
    box.setItemText(0, longer);
    QApplication::processEvents();
    EXPECT_EQ(box.toolTip(), longer);
}

}  // namespace
