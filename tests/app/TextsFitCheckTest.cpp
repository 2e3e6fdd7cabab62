// The fit check itself: each kind of text it looks at is found when its widget is made too small
// for it, and left alone while it fits (or shows shortened with its whole text in its tool tip).
#include "support/TextFit.h"
#include "ui/ImageStrip.h"
#include "ui/RibbonBar.h"
#include "ui/RibbonButton.h"
#include "ui/RibbonCategory.h"
#include "ui/RibbonComboBox.h"
#include "ui/RibbonPanel.h"
#include "ui/RibbonStatusBar.h"
#include "ui/RibbonStatusPane.h"

#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace textsfitcheck {

// A window with the widget the case puts in; cut: the case makes its text not fit.
using Build = std::function<std::unique_ptr<QWidget>(bool cut)>;

std::unique_ptr<QWidget> ButtonForm(bool cut)
{
    auto form = std::make_unique<QWidget>();
    auto* layout = new QHBoxLayout(form.get());
    auto* button = new QPushButton(QStringLiteral("Switch to output"), form.get());
    layout->addWidget(button);
    layout->addStretch();
    // As wide as the style asks for, or 20 px less.
    button->setFixedWidth(button->sizeHint().width() - (cut ? 20 : 0));
    return form;
}

std::unique_ptr<QWidget> TreeForm(bool cut, bool tip)
{
    auto form = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(form.get());
    auto* tree = new QTreeWidget(form.get());
    tree->setHeaderHidden(true);
    tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* root = new QTreeWidgetItem(tree, {QStringLiteral("Signal sources")});
    auto* item = new QTreeWidgetItem(root, {QStringLiteral("Network decoder card, four pictures")});
    if (tip)
        item->setToolTip(0, item->text(0));
    tree->expandAll();
    layout->addWidget(tree);
    form->resize(cut ? 150 : 420, 200);
    return form;
}

// A column as wide as its widest line, in a tree that scrolls sideways: the line is drawn whole,
// but the operator sees its end only after scrolling.
std::unique_ptr<QWidget> ScrollingTreeForm(bool cut)
{
    auto form = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(form.get());
    auto* tree = new QTreeWidget(form.get());
    tree->setHeaderHidden(true);
    tree->header()->setStretchLastSection(false);
    tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    auto* root = new QTreeWidgetItem(tree, {QStringLiteral("Control card")});
    new QTreeWidgetItem(root, {QStringLiteral("<this machine is dual_mode>  <controller 380 is 2>  <mode: is 1>")});
    tree->expandAll();
    layout->addWidget(tree);
    form->resize(cut ? 200 : 600, 200);
    return form;
}

std::unique_ptr<QWidget> StatusForm(bool cut)
{
    auto form = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(form.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new CRibbonStatusBar(form.get());
    bar->AddElement(new CRibbonStatusPane(1, QStringLiteral("Connected to the controller at 192.168.1.100")), QStringLiteral("link"));
    bar->AddExtendedElement(new CRibbonStatusPane(2, QStringLiteral("Operator: administrator")), QStringLiteral("user"));
    layout->addStretch();
    layout->addWidget(bar);
    // The bar narrows the link pane, which then shortens its text, but not a pane at its right.
    form->resize(cut ? 100 : 900, 80);
    return form;
}

std::unique_ptr<QWidget> LowStatusForm(bool cut)
{
    auto form = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(form.get());
    auto* bar = new CRibbonStatusBar(form.get());
    // A large font's line: its underscore and descenders go below a bar of the usual height.
    QFont large = bar->font();
    large.setPixelSize(22);
    bar->setFont(large);
    bar->AddElement(new CRibbonStatusPane(1, QStringLiteral("SpM_Name.xml kept its old content")), QStringLiteral("file"));
    layout->addStretch();
    layout->addWidget(bar);
    bar->setFixedHeight(cut ? CRibbonStatusBar::kHeight : bar->sizeHint().height());
    form->resize(600, 80);
    return form;
}

std::unique_ptr<QWidget> EditComboForm(bool cut)
{
    auto form = std::make_unique<QWidget>();
    auto* layout = new QHBoxLayout(form.get());
    auto* combo = new QComboBox(form.get());
    combo->setEditable(true);
    combo->addItems({QStringLiteral("English"), QStringLiteral("Traditional Chinese")});
    combo->setCurrentIndex(1);
    layout->addWidget(combo);
    layout->addStretch();
    combo->setFixedWidth(cut ? 90 : 260);
    return form;
}

// A ribbon combo box in a large font, as high as its text's ink needs or held at the 20 px the
// ribbon's boxes had: the descender of the "g" of "English" goes below its edit part.
std::unique_ptr<QWidget> LowComboForm(bool cut)
{
    auto form = std::make_unique<QWidget>();
    auto* layout = new QHBoxLayout(form.get());
    QFont large = form->font();
    large.setPixelSize(20);
    form->setFont(large);
    auto* combo = new CRibbonComboBox(33118, true, 160);
    combo->AddItem(QStringLiteral("English"), 2);
    combo->AddItem(QStringLiteral("Simplified Chinese"), 0);
    combo->SelectItem(0);
    layout->addWidget(combo);
    layout->addStretch();
    if (cut)
        combo->GetComboBox()->setFixedHeight(20);
    return form;
}

// A dialog's drop-down list in a large font, as high as it asks or held lower than its line: the
// descender of the "p" of "Input 1" goes below its field.
std::unique_ptr<QWidget> LowListForm(bool cut)
{
    auto form = std::make_unique<QWidget>();
    QFont large = form->font();
    large.setPixelSize(20);
    form->setFont(large);
    auto* combo = new QComboBox(form.get());
    combo->addItems({QStringLiteral("Input 1"), QStringLiteral("Input 2")});
    combo->setGeometry(8, 8, 200, cut ? QFontMetrics(large).height() : combo->sizeHint().height());
    form->resize(220, 80);
    return form;
}

std::unique_ptr<QWidget> DockForm(bool cut)
{
    auto frame = std::make_unique<QMainWindow>();
    frame->setCentralWidget(new QLabel(QStringLiteral("Wall")));
    auto* pane = new QDockWidget(QStringLiteral("Matrix switching and scene calling"), frame.get());
    pane->setWidget(new QWidget);
    frame->addDockWidget(Qt::LeftDockWidgetArea, pane);
    pane->setFixedWidth(cut ? 120 : 360);
    frame->resize(800, 400);
    return frame;
}

TEST(textsFit, TheCheckFindsEachKindOfTextItsWidgetCuts)
{
    struct Case {
        const char* what;
        Build build;
        const char* why;  // part of what the check says about the cut text
    };
    const Case cases[] = {
        {"a button narrowed by 20 px", ButtonForm, "needs"},
        {"a tree item its column elides", [](bool cut) { return TreeForm(cut, false); }, "item needs"},
        {"a tree line past the view of a tree that scrolls sideways", ScrollingTreeForm, "of the tree's view"},
        {"a status pane wider than its bar", StatusForm, "past the status bar"},
        {"a status pane lower than its line", LowStatusForm, "px high"},
        {"a combo box's edit part", EditComboForm, "needs"},
        {"a combo box lower than its text's ink", LowComboForm, "more height"},
        {"a dialog's drop-down list lower than its text's ink", LowListForm, "more height"},
        {"a pane's caption", DockForm, "caption needs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<QWidget> fits = c.build(false);
        EXPECT_EQ(testsupport::CutTexts(*fits), QStringList());
        const std::unique_ptr<QWidget> cut = c.build(true);
        const QStringList found = testsupport::CutTexts(*cut);
        ASSERT_FALSE(found.isEmpty());
        EXPECT_TRUE(found.join('\n').contains(QLatin1String(c.why))) << found.join('\n').toStdString();
    }
    // A tree item shortened with its whole text in its tool tip reads whole.
    const std::unique_ptr<QWidget> tipped = TreeForm(true, true);
    EXPECT_EQ(testsupport::CutTexts(*tipped), QStringList());
}

// A ribbon of three pages in a window of 600 px: its last panels fold into buttons there, and
// every command is reached on the page or in a folded panel's popup. Laid out for a window wider
// than the one it shows in (a page made too wide), its last commands lie outside the window.
TEST(textsFit, TheRibbonCheckFindsCommandsOutsideTheWindow)
{
    const QImage small = CImageStrip::DrawStrip(40, 16);
    const QImage large = CImageStrip::DrawStrip(40, 32);
    for (const int ribbonWidth : {600, 1400}) {
        SCOPED_TRACE(ribbonWidth);
        QWidget window;
        window.resize(600, 300);
        auto* ribbon = new CRibbonBar(&window);
        ribbon->setGeometry(0, 0, ribbonWidth, ribbon->sizeHint().height());
        CRibbonCategory* page = ribbon->AddCategory(QStringLiteral("Basic operation"), small, large);
        uint id = 33300;
        for (const char* name : {"Settings", "Scenes", "Screen control", "Preview"}) {
            CRibbonPanel* panel = page->AddPanel(QString::fromUtf8(name));
            for (const char* text : {"New window", "Close all windows", "Bring to front", "Pass-through mode"})
                panel->Add(new CRibbonButton(++id, QString::fromUtf8(text), 3, 3));
        }
        window.show();
        QApplication::processEvents();
        const QStringList found = testsupport::RibbonCuts(*ribbon);
        if (ribbonWidth == 600) {
            EXPECT_GT(page->GetFoldedCount(), 0);
            EXPECT_EQ(found, QStringList());
        } else {
            EXPECT_EQ(page->GetFoldedCount(), 0);
            ASSERT_FALSE(found.isEmpty());
            EXPECT_TRUE(found.join('\n').contains(QLatin1String("Preview/33316: \"Pass-through mode\" (outside the window)")))
                << found.join('\n').toStdString();
        }
    }
}

// The heads a widget paints itself: whole or shortened with an ellipsis pass; a head too narrow
// for its name, a name cut to another word, a head lower than its line's ink do not.
TEST(textsFit, ThePaintedTextCheckFindsHeadsTooNarrowOrLow)
{
    QFont font;
    font.setPixelSize(15);
    const QFontMetrics fm(font);
    const QString name = QStringLiteral("Hall left");
    const int wide = fm.horizontalAdvance(name) + 4;
    const QRect head(0, 0, wide, 40);
    struct Case {
        const char* what;
        QRect rect;
        QString shown;
        const char* why;  // empty: passes
        int lower = 0;    // the line drawn this much below the head's middle
    };
    // A row head as low as the crossbar's on a small screen, its name drawn below its middle: the
    // line's descenders fall below it, though this name has none.
    const int low = fm.height() + 12;
    const Case cases[] = {
        {"whole", head, name, ""},
        {"shortened with an ellipsis", QRect(0, 0, 40, 40), fm.elidedText(name, Qt::ElideRight, 40), ""},
        {"a head made too narrow", QRect(0, 0, wide - 20, 40), name, "needs"},
        {"cut to another word", QRect(0, 0, wide, 40), QStringLiteral("Hall lef"), "without an ellipsis"},
        {"a head lower than its line", QRect(0, 0, wide, 8), name, "more height"},
        {"a row head cutting its line's descenders", QRect(0, 0, wide, low), name, "more height", 10},
        {"the same head, its line inside it", QRect(0, 0, wide, low), name, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList found = testsupport::CutPaintedTexts(
            {{QStringLiteral("head"), c.rect, c.rect.translated(0, c.lower), name, c.shown, font}});
        if (*c.why == '\0') {
            EXPECT_EQ(found, QStringList());
        } else {
            ASSERT_EQ(found.size(), 1);
            EXPECT_TRUE(found[0].contains(QLatin1String(c.why))) << found[0].toStdString();
        }
    }
}

TEST(textsFit, TheMenuCheckFindsAnItemWithoutText)
{
    QMenu menu;
    menu.addAction(QStringLiteral("Properties"));
    menu.addMenu(QStringLiteral("Picture mode"))->addAction(QStringLiteral("Four pictures"));
    EXPECT_EQ(testsupport::CutMenuTexts(menu), QStringList());
    // A text the language table lost, inside the sub-menu.
    menu.actions().at(1)->menu()->addAction(QString());
    const QStringList found = testsupport::CutMenuTexts(menu);
    ASSERT_EQ(found.size(), 1);
    EXPECT_TRUE(found[0].contains(QLatin1String("Picture mode"))) << found[0].toStdString();
}

}  // namespace textsfitcheck
