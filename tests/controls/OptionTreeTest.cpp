/*
 * Drives the option tree with mouse clicks, space keys and direct calls, and reads the outcome
 * back from image indexes, item texts and the open editor. An item's image index is also its
 * state, so choosing a radio or ticking a box shows up as a changed number. A shared fixture
 * builds one small shown tree. The tests cover choosing radios, enabling and disabling, loading
 * and saving values, and in-place editors whose text returns to the item's label when they close.
 * The last ones cover painting and the swap of the picture strip.
 */
#include "controls/TreeOptionsCombo.h"
#include "controls/TreeOptionsCtrl.h"
#include "controls/TreeOptionsEdit.h"

#include "support/TestSupport.h"

#include <QAbstractItemModel>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Pair = std::pair<int, int>;

// An option tree that counts what its key handling passes on to the tree's own search.
class SpyTree : public CTreeOptionsCtrl {
public:
    int searches = 0;
    // A space key that the option tree does not use itself reaches this virtual through Qt's own
    // key handling. The base call keeps the normal search working, so counting changes nothing for
    // the tree.
    void keyboardSearch(const QString& search) override
    {
        ++searches;
        CTreeOptionsCtrl::keyboardSearch(search);
    }
};

// Two inputs with their cut modes as radio items, a check box, a radio without a parent and an
// edit item, shown with the placeholder pictures.
struct Tree {
    SpyTree tree;
    // The items belong to the tree widget and go with it; these pointers are only handles and must
    // not be deleted here.
    QTreeWidgetItem* inputA;
    QTreeWidgetItem* a1;
    QTreeWidgetItem* a2;
    QTreeWidgetItem* check;
    QTreeWidgetItem* inputB;
    QTreeWidgetItem* b1;
    QTreeWidgetItem* orphan;
    QTreeWidgetItem* mode;

    Tree()
    {
        // The strip holds 16 by 16 pictures, and the cell size given to CImageStrip has to match
        // the size they were drawn in.
        tree.SetImageList(CImageStrip(CTreeOptionsCtrl::DrawOptionImages(16), QSize(16, 16)));
        inputA = tree.AddGroupItem("Input 1", 0x100, 10);
        a1 = Radio("Full screen", inputA, true, 0x101);
        a2 = Radio("Quarter", inputA, false, 0x102);
        check = tree.AddCheckItem("Audio follows", inputA, false);
        // Enabling moves the unchecked box into the enabled image set, so it starts at 20.
        tree.SetCheckEnabled(check, true);
        inputB = tree.AddGroupItem("Input 2", 0x200, 11);
        b1 = Radio("Full screen", inputB, true, 0x201);
        // A null parent puts this radio at the top level, where there is no group whose data could
        // be recorded.
        orphan = Radio("Loose", nullptr, true, 0x301);
        mode = tree.AddGroupItem("Mode", 0, 12, inputB);
        // The editor kind is a property of the single item; without this call a click on it would
        // only select it.
        CTreeOptionsCtrl::SetItemEditor(mode, CTreeOptionsCtrl::kEditEditor);
        // Children of a collapsed item have no visible rectangle, so the click helpers need the
        // tree expanded and shown first.
        tree.expandAll();
        tree.resize(320, 300);
        tree.show();
    }
    // The third argument of AddRadioItem is the chosen state, so each radio starts unchosen: image
    // 93 in the first look, 95 in the second.
    QTreeWidgetItem* Radio(const char* text, QTreeWidgetItem* parent, bool bFirstLook, quint32 data)
    {
        QTreeWidgetItem* item = tree.AddRadioItem(text, parent, false, bFirstLook);
        CTreeOptionsCtrl::SetItemData(item, data);
        return item;
    }

    QPoint OnLabel(QTreeWidgetItem* item) const { return tree.GetLabelRect(item).center(); }
    // Aims 40 pixels past the end of the label but still on the row, to show that the hit area of
    // a radio is wider than its text.
    QPoint RightOfLabel(QTreeWidgetItem* item) const
    {
        const QRect label = tree.GetLabelRect(item);
        return QPoint(label.left() + label.width() + 40, label.center().y());
    }
    // The item's rectangle starts after the indentation, so 4 pixels to the left of it lies in the
    // indent of a child row.
    QPoint InIndent(QTreeWidgetItem* item) const
    {
        const QRect cell = tree.visualItemRect(item);
        return QPoint(cell.left() - 4, cell.center().y());
    }
    void Click(QPoint point) { QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, point); }
    // Making the item current comes first because the key acts on the current item. On an item
    // with an editor this step alone would already open it.
    void Space(QTreeWidgetItem* item)
    {
        tree.setCurrentItem(item);
        QTest::keyClick(&tree, Qt::Key_Space);
    }
    // Choosing a radio adds one to its image: 93 becomes 94 in the first look and 95 becomes 96 in
    // the second. The untouched tree therefore reads 93, 95, 93, 93.
    std::vector<int> RadioImages() const
    {
        return {CTreeOptionsCtrl::GetItemImage(a1), CTreeOptionsCtrl::GetItemImage(a2),
                CTreeOptionsCtrl::GetItemImage(b1), CTreeOptionsCtrl::GetItemImage(orphan)};
    }
    Pair LastPair() const
    {
        // Both numbers start at zero, so a tree in which nothing was chosen compares equal to {0,
        // 0}.
        Pair pair;
        tree.GetLastRadioSelection(&pair.first, &pair.second);
        return pair;
    }
};

}  // namespace

TEST(optionTree, ClicksAndTheSpaceKeyChooseRadios)
{
    struct Case {
        const char* what;
        std::function<void(Tree&)> act;
        std::vector<int> images;  // a1, a2, b1, orphan
        // The parent's data, then the low part of the radio's data: radio 0x102 under group 0x100
        // gives {0x100, 2}.
        Pair pair;
        int searches;  // space keys passed on to the tree
    };
    const Case cases[] = {
        {"a click on the label chooses", [](Tree& t) { t.Click(t.OnLabel(t.a2)); }, {93, 96, 93, 93}, {0x100, 2}, 0},
        {"a click right of the label chooses", [](Tree& t) { t.Click(t.RightOfLabel(t.a1)); }, {94, 95, 93, 93},
         {0x100, 1}, 0},
        {"a click in the indent chooses", [](Tree& t) { t.Click(t.InIndent(t.b1)); }, {93, 95, 94, 93}, {0x200, 1}, 0},
        {"choosing under another input unmarks the radio chosen before",
         [](Tree& t) {
             t.Click(t.OnLabel(t.a1));
             t.Click(t.OnLabel(t.b1));
         },
         {93, 95, 94, 93}, {0x200, 1}, 0},
        {"a second click keeps the images and records the pair again",
         [](Tree& t) {
             t.Click(t.OnLabel(t.a1));
             // The new data shows whether the second click records again: 0x1107 gives 7, with the
             // higher digits left out, where the first click gave 1.
             CTreeOptionsCtrl::SetItemData(t.a1, 0x1107);
             t.Click(t.OnLabel(t.a1));
         },
         {94, 95, 93, 93}, {0x100, 7}, 0},
        {"after ClearState the next choice leaves the earlier radio chosen",
         [](Tree& t) {
             t.Click(t.OnLabel(t.a1));
             // Unmarking relies on the tree remembering the last chosen radio. Once that is
             // forgotten, a1 keeps 94 while b1 becomes 94 too.
             t.tree.ClearState();
             t.Click(t.OnLabel(t.b1));
         },
         {94, 95, 94, 93}, {0x200, 1}, 0},
        {"space on an unchosen radio chooses it", [](Tree& t) { t.Space(t.a2); }, {93, 96, 93, 93}, {0x100, 2}, 0},
        {"space on a chosen radio does nothing and goes no further",
         [](Tree& t) {
             t.Click(t.OnLabel(t.a1));
             // Had the space key recorded the pair again, it would now read 7; the expected 1 is
             // still that of the click.
             CTreeOptionsCtrl::SetItemData(t.a1, 0x107);
             t.Space(t.a1);
         },
         {94, 95, 93, 93}, {0x100, 1}, 0},
        {"space on a group goes on to the tree", [](Tree& t) { t.Space(t.inputA); }, {93, 95, 93, 93}, {0, 0}, 1},
        {"a click on no item", [](Tree& t) { t.Click(QPoint(100, 290)); }, {93, 95, 93, 93}, {0, 0}, 0},
        {"a click on a group", [](Tree& t) { t.Click(t.OnLabel(t.inputA)); }, {93, 95, 93, 93}, {0, 0}, 0},
        {"a click on a radio without a parent", [](Tree& t) { t.Click(t.OnLabel(t.orphan)); }, {93, 95, 93, 93},
         {0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new tree for each case, because the remembered radio and the recorded pair would
        // otherwise carry over into the next one.
        Tree t;
        c.act(t);
        EXPECT_EQ(t.RadioImages(), c.images);
        EXPECT_EQ(t.LastPair(), c.pair);
        EXPECT_EQ(t.tree.searches, c.searches);
    }

    // Space on an enabled check box inverts it and goes no further.
    Tree t;
    t.Space(t.check);
    EXPECT_TRUE(CTreeOptionsCtrl::GetCheck(t.check));
    EXPECT_EQ(t.tree.searches, 0);
}

TEST(optionTree, CheckedRadioUnderAParent)
{
    CTreeOptionsCtrl tree;
    QTreeWidgetItem* parent = tree.AddGroupItem("Input", 0x100, 10);
    QTreeWidgetItem* first = tree.AddRadioItem("One", parent, false, true);
    tree.AddCheckItem("Not a radio", parent, true);
    QTreeWidgetItem* third = tree.AddRadioItem("Three", parent, false, false);
    QTreeWidgetItem* empty = tree.AddGroupItem("Empty", 0x200, 10);

    // 7 is no possible result here, so it reveals whether the call wrote the index at all.
    int index = 7;
    QTreeWidgetItem* found = nullptr;
    EXPECT_EQ(tree.GetCheckedRadio(parent, &index, &found), 0);
    // With no radio chosen the index ends on the last child: three children give 2. A parent
    // without children leaves the caller's value alone.
    EXPECT_EQ(index, 2);  // every child counted
    index = 7;
    EXPECT_EQ(tree.GetCheckedRadio(empty, &index, &found), 0);
    EXPECT_EQ(index, 7);

    // Image 96 alone makes the radio chosen, with no click involved. Its index is 2 and not 1,
    // since the check box between the two radios counts as well.
    tree.SetItemImage(third, 96);
    EXPECT_EQ(tree.GetCheckedRadio(parent, &index, &found), 1);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(found, third);
    EXPECT_FALSE(CTreeOptionsCtrl::IsRadioChosen(first));
}

TEST(optionTree, EnableOperationsKeepTheStateInTheirImageSets)
{
    CTreeOptionsCtrl tree;
    QTreeWidgetItem* parent = tree.AddGroupItem("Input", 0, 10);
    struct Case {
        const char* what;
        int image;
        std::function<void(CTreeOptionsCtrl&, QTreeWidgetItem*)> op;
        int result;
    };
    // Different pictures can stand for the same state. Images 1 and 5 are both checked, and lead
    // to 21 when enabled and to 25 when disabled; 4 is unchecked and leads to 20.
    const Case cases[] = {
        {"check enabled, checked", 1, [](auto& t, auto* i) { t.SetCheckEnabled(i, true); }, 21},
        {"check enabled, unchecked", 4, [](auto& t, auto* i) { t.SetCheckEnabled(i, true); }, 20},
        {"check disabled, checked", 5, [](auto& t, auto* i) { t.SetCheckEnabled(i, false); }, 25},
        {"radio enabled, chosen", 96, [](auto& t, auto* i) { t.SetRadioEnabled(i, true); }, 23},
        {"radio disabled, not chosen", 93, [](auto& t, auto* i) { t.SetRadioEnabled(i, false); }, 26},
        {"check set", 20, [](auto& t, auto* i) { t.SetCheck(i, true); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTreeWidgetItem* item = tree.AddGroupItem("item", 0, c.image, parent);
        c.op(tree, item);
        EXPECT_EQ(CTreeOptionsCtrl::GetItemImage(item), c.result);
    }

    CTreeOptionsCtrl group;
    QTreeWidgetItem* input = group.AddGroupItem("Input", 0, 10);
    QTreeWidgetItem* radio = group.AddGroupItem("radio", 0x11, 94, input);
    QTreeWidgetItem* checked = group.AddGroupItem("checked", 0x12, 1, input);
    QTreeWidgetItem* unchecked = group.AddGroupItem("unchecked", 0x13, 0, input);
    // None of the images 94, 1 and 0 is a match for this search, which answers -1. Once the group
    // is disabled, the checked box shows 25 and its data 0x12 is found.
    EXPECT_EQ(group.FindCheckedData(input), -1);
    group.SetGroupEnabled(input, false);
    EXPECT_EQ(CTreeOptionsCtrl::GetItemImage(radio), 26);
    EXPECT_EQ(CTreeOptionsCtrl::GetItemImage(checked), 25);
    EXPECT_EQ(CTreeOptionsCtrl::GetItemImage(unchecked), 24);
    EXPECT_EQ(group.FindCheckedData(input), 0x12);
    // Switching a whole group must leave the widget repainting afterwards.
    EXPECT_TRUE(group.updatesEnabled());
}

TEST(optionTree, DataExchangeRoundTrips)
{
    Tree t;
    t.Click(t.OnLabel(t.b1));  // chosen under the other input

    // Loading a radio index shows that radio alone as chosen, in the whole tree, and saving
    // finds it again.
    int index = 1;
    // The first argument gives the direction: false loads the variable into the tree, true saves
    // the tree into the variable. Index 1 turns a2 to 96 and takes b1, chosen under the other
    // input, back to 93.
    DDX_OptionRadio(false, t.tree, t.inputA, index);
    EXPECT_EQ(t.RadioImages(), (std::vector<int>{93, 96, 93, 93}));
    // An index of -1 makes sure that the 1 expected below comes from the tree and not from the
    // earlier load.
    index = -1;
    DDX_OptionRadio(true, t.tree, t.inputA, index);
    EXPECT_EQ(index, 1);
    index = 0;
    DDX_OptionRadio(false, t.tree, t.inputA, index);
    EXPECT_EQ(t.RadioImages(), (std::vector<int>{94, 95, 93, 93}));

    bool bChecked = true;
    DDX_OptionCheck(false, t.tree, t.check, bChecked);
    // Flipped before saving, so that only a value read from the box can make it true again.
    bChecked = false;
    DDX_OptionCheck(true, t.tree, t.check, bChecked);
    EXPECT_TRUE(bChecked);

    // Loading a value twice shows the last one, not both.
    QString value = "5";
    DDX_OptionEdit(false, t.tree, t.mode, value);
    value = "6";
    DDX_OptionEdit(false, t.tree, t.mode, value);
    EXPECT_EQ(t.mode->text(0), "Mode: 6");
    value.clear();
    DDX_OptionEdit(true, t.tree, t.mode, value);
    EXPECT_EQ(value, "6");
    EXPECT_EQ(t.mode->text(0), "Mode: 6");
}

TEST(optionTree, EditItemsOpenBesideTheLabelAndCommitOnSelectionOrScroll)
{
    Tree t;
    t.Click(t.OnLabel(t.mode));
    auto* edit = qobject_cast<QLineEdit*>(t.tree.GetOpenEditor());
    ASSERT_NE(edit, nullptr);
    EXPECT_NE(dynamic_cast<CTreeOptionsEdit*>(edit), nullptr);
    EXPECT_EQ(t.tree.GetEditedItem(), t.mode);
    // While the editor is open the label keeps only its name and separator; the value lives in the
    // editor. An item that never had a value gains the separator here.
    EXPECT_EQ(t.mode->text(0), "Mode: ");
    EXPECT_EQ(edit->text(), "");
    // Measured after opening, since the label has just changed from "Mode" to "Mode: " and the
    // editor is placed by the new width: 2 pixels to its right, 100 wide and 5 taller than the
    // label.
    const QRect label = t.tree.GetLabelRect(t.mode);
    EXPECT_EQ(edit->geometry(), QRect(label.left() + label.width() + 2, label.top(), 100, label.height() + 5));
    EXPECT_EQ(edit->font(), t.tree.font());

    // Another selection commits the value and closes the editor.
    edit->setText("5");
    t.Click(t.OnLabel(t.inputB));
    EXPECT_EQ(t.tree.GetOpenEditor(), nullptr);
    EXPECT_EQ(t.mode->text(0), "Mode: 5");

    // A click on the selected editor item opens it again with its value.
    t.tree.setCurrentItem(t.mode);
    // Making the item current is enough to open the editor, without a click.
    ASSERT_NE(t.tree.GetOpenEditor(), nullptr);
    EXPECT_EQ(qobject_cast<QLineEdit*>(t.tree.GetOpenEditor())->text(), "5");
    t.Click(t.OnLabel(t.a1));
    t.Click(t.OnLabel(t.mode));
    ASSERT_NE(t.tree.GetOpenEditor(), nullptr);

    // Scrolling commits too.
    for (int i = 0; i < 60; ++i)
        t.tree.AddGroupItem(QString("Row %1").arg(i), 0, 10);
    // The editor has to survive the 60 added rows; only the scroll below may close it.
    qobject_cast<QLineEdit*>(t.tree.GetOpenEditor())->setText("7");
    t.tree.scrollToBottom();
    // Proves that the view really moved; with too few rows nothing would scroll and the commit
    // would not be tested.
    ASSERT_GT(t.tree.verticalScrollBar()->value(), 0);
    EXPECT_EQ(t.tree.GetOpenEditor(), nullptr);
    EXPECT_EQ(t.mode->text(0), "Mode: 7");
}

TEST(optionTree, DestroyingTheTreeDropsAnOpenEdit)
{
    auto t = std::make_unique<Tree>();
    t->Click(t->OnLabel(t->mode));
    ASSERT_NE(t->tree.GetOpenEditor(), nullptr);
    qobject_cast<QLineEdit*>(t->tree.GetOpenEditor())->setText("9");
    QStringList texts;
    QObject watcher;
    // A commit changes the item's text, which the model reports through dataChanged. Listening
    // there catches a write during destruction, when the item can no longer be asked.
    QObject::connect(t->tree.model(), &QAbstractItemModel::dataChanged, &watcher,
                     [&](const QModelIndex& index) { texts.append(index.data().toString()); });
    t.reset();
    EXPECT_TRUE(texts.filter("9").isEmpty()) << texts.join(" | ").toStdString();
}

TEST(optionTree, ComboItemsSelectTheEntryBeginningWithTheValue)
{
    class AspectTree : public CTreeOptionsCtrl {
    protected:
        // The tree asks this virtual for the combo box of an item, so a derived tree supplies the
        // entries by overriding it.
        CTreeOptionsCombo* CreateComboEditor() override
        {
            auto* combo = new CTreeOptionsCombo;
            combo->addItems({"4:3", "16:9"});
            return combo;
        }
    };
    AspectTree tree;
    QTreeWidgetItem* aspect = tree.AddGroupItem("Aspect: 16", 0, 12);
    CTreeOptionsCtrl::SetItemEditor(aspect, CTreeOptionsCtrl::kComboEditor);
    QTreeWidgetItem* plain = tree.AddGroupItem("Source", 0xA0000001, 10);
    QTreeWidgetItem* other = tree.AddGroupItem("Other", 0, 10);
    // Neither item has a usable editor kind: one has none set, the other holds an unknown number.
    // A click must open nothing on both.
    other->setData(0, CTreeOptionsCtrl::kEditorRole, 7);  // no editor kind
    tree.resize(320, 200);
    tree.show();

    for (QTreeWidgetItem* item : {plain, other}) {
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.GetLabelRect(item).center());
        EXPECT_EQ(tree.GetOpenEditor(), nullptr);
    }
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.GetLabelRect(aspect).center());
    auto* combo = qobject_cast<QComboBox*>(tree.GetOpenEditor());
    ASSERT_NE(combo, nullptr);
    // The label's value "16" is only the start of an entry; the match by beginning picks "16:9"
    // and passes over "4:3".
    EXPECT_EQ(combo->currentText(), "16:9");
    EXPECT_EQ(aspect->text(0), "Aspect: ");
    EXPECT_EQ(combo->width(), 100);

    // The value may hold ": " itself; only the first one separates.
    combo->setCurrentIndex(0);
    tree.setCurrentItem(plain);
    EXPECT_EQ(aspect->text(0), "Aspect: 4:3");
    QTreeWidgetItem* size = tree.AddGroupItem("Size: 1: 2", 0, 12);
    // Reading the value also takes it out of the label, as the next check shows, so a caller that
    // wants it kept there has to write it back.
    EXPECT_EQ(tree.GetItemValue(size), "1: 2");
    EXPECT_EQ(size->text(0), "Size: ");
}

TEST(optionTree, Picture)
{
    Tree t;
    t.tree.SetItemImage(t.check, 21);
    t.Click(t.OnLabel(t.a2));
    CTreeOptionsCtrl::SetItemEditor(t.mode, CTreeOptionsCtrl::kEditEditor);
    // The value is set before the click, so that the editor opens with 5 in it and appears that
    // way in the picture.
    t.mode->setText(0, "Mode: 5");
    t.tree.AddGroupItem("Disabled mode", 0, 26, t.inputB);
    t.Click(t.OnLabel(t.mode));
    ASSERT_NE(t.tree.GetOpenEditor(), nullptr);
    testsupport::WriteWindowPicture(t.tree, "controls-optiontree.png");
}

// Items show the strip's picture of their image index, also when they were filled before joining
// the tree, and follow a new index and a new strip.
TEST(optionTree, ItemsShowThePictureOfTheirImageFromTheCurrentStrip)
{
    Tree t;
    auto shown = [](QTreeWidgetItem* item) { return item->icon(0).pixmap(QSize(16, 16)).toImage(); };
    // Looks up the strip at each call, so after a new strip is set the same call returns the new
    // picture.
    auto picture = [&t](int image) { return t.tree.GetImageList().GetImage(image).toImage(); };
    // NewItem fills the item while it is in no tree; its picture has to be right once addChild
    // brings it in.
    QTreeWidgetItem* loose = t.tree.NewItem("Built apart", 7, 11);
    t.inputA->addChild(loose);
    EXPECT_EQ(CTreeOptionsCtrl::GetItemData(loose), 7u);
    EXPECT_EQ(shown(loose), picture(11));
    EXPECT_EQ(shown(t.inputB), picture(11));
    // Input 1 has image 10. If the pictures 10 and 11 looked alike, the equal comparisons above
    // would prove nothing.
    EXPECT_NE(shown(t.inputA), picture(11));
    t.tree.SetCheck(t.check, true);
    EXPECT_EQ(shown(t.check), picture(1));

    t.tree.SetImageList(CImageStrip(CImageStrip::DrawStrip(CTreeOptionsCtrl::kImageCount, 16), QSize(16, 16)));
    EXPECT_EQ(shown(loose), picture(11)) << "a new strip replaces the pictures shown";
    EXPECT_EQ(shown(t.tree.AddGroupItem("Added after", 0, 12, t.inputB)), picture(12));
    // Guards the checks around it: the two strips must differ for image 1, or an item still
    // showing the old strip would pass.
    EXPECT_NE(picture(1), CImageStrip(CTreeOptionsCtrl::DrawOptionImages(16), QSize(16, 16)).GetImage(1).toImage());
    EXPECT_EQ(shown(t.check), picture(1));
}
