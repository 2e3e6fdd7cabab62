// Owner-drawn menus: adding, changing and removing items, swatches, check marks, menu templates,
// toolbar images and keyboard mnemonics.
#include "OwnerMenuFixture.h"

#include "controls/MenuResources.h"

#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace ownermenutest;

namespace {

// Builds one template entry. Nesting is carried by the flags alone: MF_POPUP opens a level and
// MF_END marks the last entry of one. Popup entries leave the id at 0, as they are given no
// command of their own.
tagMenuTemplateItem MenuLine(quint16 flags, const QString& text, quint16 id = 0)
{
    tagMenuTemplateItem item;
    item.flags = flags;
    item.text = text;
    item.id = id;
    return item;
}

// File { Open, separator, Recent { One, Two } }, Edit { Copy, Paste }: Recent is the last item of
// File's level, so File ends only after Recent's own items.
QByteArray NestedTemplate()
{
    // The list is flat and read in order. Recent carries both MF_POPUP and MF_END, so its level
    // opens first, and Two then closes Recent's level and File's together. That puts &Edit back at
    // the top, where its own MF_END, followed by Paste's, finishes the template. The entry with
    // neither text nor id is the separator.
    return WriteMenuTemplate({MenuLine(MF_POPUP, QStringLiteral("&File")),
                              MenuLine(0, QStringLiteral("&Open\tCtrl+O"), 101),
                              MenuLine(0, QString(), 0),
                              MenuLine(MF_POPUP | MF_END, QStringLiteral("&Recent")),
                              MenuLine(0, QStringLiteral("One"), 111),
                              MenuLine(MF_END, QStringLiteral("Two"), 112),
                              MenuLine(MF_POPUP | MF_END, QStringLiteral("&Edit")),
                              MenuLine(MF_CHECKED, QStringLiteral("&Copy\tCtrl+C"), 201),
                              MenuLine(MF_END, QStringLiteral("Paste"), 202)},
                             2);
}

// Reads the records and not the native items, because owner-drawn items have no native text. The
// list follows m_items, so comparing it checks the order as well as the captions.
QStringList RecordTexts(const BCMenu& menu)
{
    QStringList texts;
    for (const BCMenuData* record : menu.m_items)
        texts.push_back(record->GetText());
    return texts;
}

// The cast gives nullptr when the handle belongs to a menu object that is not a BCMenu, so a
// caller should check the result before reading its records. The pointer is borrowed and goes
// stale once the popup is deleted.
BCMenu* PopupAt(const BCMenu& menu, int position)
{
    return dynamic_cast<BCMenu*>(CMenu::FromHandlePermanent(menu.GetSubMenu(position)));
}

// Every native item carries the record at its position.
void ExpectItemsCarryTheirRecords(const BCMenu& menu)
{
    // A fatal check, since the loop below indexes the records by native position. It leaves just
    // this helper, and the calling test runs on. The item data compared below is the record's
    // address, the same value the fixture passes to DrawItem as itemData.
    ASSERT_EQ(menu.GetMenuItemCount(), menu.m_items.size());
    for (int i = 0; i < menu.m_items.size(); ++i)
        EXPECT_EQ(GetMenuItemData(menu.GetSafeHmenu(), static_cast<unsigned>(i), MF_BYPOSITION),
                  reinterpret_cast<quintptr>(menu.m_items[i]))
            << i;
}

// Makes a popup menu whose command ids count up from 1 in text order, so the text at position 0
// has command 1 and the one at position 2 has command 3. The checks are EXPECT and not ASSERT
// because a fatal assertion can't be used in a function that returns a value.
std::unique_ptr<BCMenu> MenuOf(const QStringList& texts)
{
    auto menu = std::make_unique<BCMenu>();
    EXPECT_TRUE(menu->CreatePopupMenu());
    quintptr id = 1;
    for (const QString& text : texts)
        EXPECT_TRUE(menu->AppendItem(text, MF_OWNERDRAW, id++));
    return menu;
}

}  // namespace

// ---- templates ----

class ownerMenuTemplates : public OwnerMenuTest {};

TEST_F(ownerMenuTemplates, APopupMarkedLastEndsItsLevelAfterItsOwnItems)
{
    // Both bitmaps must exist before SetCheckImages runs: with one of them absent no image list is
    // made, and the pointer comparisons further down would have nothing to compare.
    WriteBitmap(5, {Qt::green}, 16, 15);
    WriteBitmap(6, {Qt::blue}, 16, 15);
    WriteResource(QStringLiteral("menus"), QStringLiteral("300"), NestedTemplate());
    BCMenu menu;
    // Set before the load, so that the popups created while the template is read can take over the
    // list and both ids.
    menu.SetCheckImages(5, 6);
    ASSERT_NE(menu.m_checkImages, nullptr);
    ASSERT_TRUE(menu.LoadMenuById(300));
    EXPECT_TRUE(menu.m_loadedFromTemplate);

    // The top level: two plain string items (owner-drawn ones have no native text) opening the
    // popups.
    ASSERT_EQ(menu.GetMenuItemCount(), 2);
    EXPECT_EQ(menu.GetMenuString(0, MF_BYPOSITION), QStringLiteral("&File"));
    EXPECT_EQ(menu.GetMenuString(1, MF_BYPOSITION), QStringLiteral("&Edit"));
    EXPECT_EQ(menu.m_items[0]->flags, MF_POPUP | MF_BYPOSITION);
    // This search goes by native text. It finds Edit here because popups on the top level of a
    // loaded menu are plain strings; a popup added to an owner-drawn menu is not found this way.
    EXPECT_EQ(menu.FindPopupByText(QStringLiteral("&Edit")), menu.GetSubMenu(1));

    BCMenu* file = PopupAt(menu, 0);
    BCMenu* edit = PopupAt(menu, 1);
    ASSERT_NE(file, nullptr);
    ASSERT_NE(edit, nullptr);
    ASSERT_EQ(file->m_items.size(), 3);
    // The caption is checked in two halves because loading has put blanks between the text and the
    // tab to line up the accelerators, so the exact number of blanks depends on the font.
    EXPECT_TRUE(file->m_items[0]->GetText().startsWith(QStringLiteral("&Open ")));
    EXPECT_TRUE(file->m_items[0]->GetText().endsWith(QStringLiteral("\tCtrl+O")));
    EXPECT_TRUE(file->m_items[1]->flags & MF_SEPARATOR);
    // Reached through File and not through the top menu, which shows that Recent was nested at the
    // right depth, at position 2 behind Open and the separator.
    BCMenu* recent = PopupAt(*file, 2);
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(RecordTexts(*recent), QStringList({QStringLiteral("One"), QStringLiteral("Two")}));
    EXPECT_EQ(edit->m_items.size(), 2);
    EXPECT_TRUE(edit->GetMenuState(0, MF_BYPOSITION) & MF_CHECKED);
    for (BCMenu* popup : {file, edit, recent}) {
        ExpectItemsCarryTheirRecords(*popup);
        EXPECT_TRUE(popup->GetMenuState(0, MF_BYPOSITION) & MF_OWNERDRAW);
        EXPECT_TRUE(BCMenu::IsOwnedPopup(popup->GetSafeHmenu()));
        // The raw pointers are equal, so all three popups, Recent two levels down included, use
        // the parent's list itself and not a copy. The shared flag tells such a list from one the
        // menu loaded for itself.
        EXPECT_EQ(popup->m_checkImages.get(), menu.m_checkImages.get());
        EXPECT_TRUE(popup->m_checkImagesShared);
        EXPECT_EQ(popup->m_checkImageNormal, 5);
        EXPECT_EQ(popup->m_checkImageSelected, 6);
    }
}

TEST_F(ownerMenuTemplates, ADamagedTemplateLoadsNothingAndLeavesTheMenu)
{
    const QByteArray bytes = NestedTemplate();
    WriteResource(QStringLiteral("menus"), QStringLiteral("good"), bytes);
    BCMenu menu;
    ASSERT_TRUE(menu.LoadMenuByName(QStringLiteral("good")));
    const HMENU handle = menu.GetSafeHmenu();
    BCMenu* file = PopupAt(menu, 0);
    const QStringList fileTexts = RecordTexts(*file);
    // Tries every cut, from an empty file up to one byte short of the whole, so a template that
    // breaks off inside a number, a text or between two entries is refused as well.
    for (int length = 0; length < bytes.size(); ++length) {
        WriteResource(QStringLiteral("menus"), QStringLiteral("cut"), bytes.left(length));
        EXPECT_FALSE(menu.LoadMenuByName(QStringLiteral("cut"))) << length;
    }
    // B ends A's level, but A has no MF_END, so the top level is still open when the entries run
    // out.
    WriteResource(QStringLiteral("menus"), QStringLiteral("unended"),
                  WriteMenuTemplate({MenuLine(MF_POPUP, QStringLiteral("A")), MenuLine(MF_END, QStringLiteral("B"), 1)}));
    EXPECT_FALSE(menu.LoadMenuByName(QStringLiteral("unended")));
    EXPECT_FALSE(menu.LoadMenuByName(QStringLiteral("missing")));
    EXPECT_FALSE(menu.LoadMenuById(999));
    // The handle, the popup object and its texts are all compared with those taken before the
    // failed loads. A load must therefore not give up the current menu until the new template has
    // proved complete.
    EXPECT_EQ(menu.GetSafeHmenu(), handle);
    EXPECT_EQ(PopupAt(menu, 0), file);
    EXPECT_EQ(RecordTexts(*file), fileTexts);
    EXPECT_EQ(menu.GetMenuItemCount(), 2);
    EXPECT_TRUE(menu.m_loadedFromTemplate);
}

TEST_F(ownerMenuTemplates, PopupsAddedToALoadedMenuKeepTheirCaptions)
{
    WriteResource(QStringLiteral("menus"), QStringLiteral("good"), NestedTemplate());
    BCMenu menu;
    ASSERT_TRUE(menu.LoadMenuByName(QStringLiteral("good")));
    // Two native items and two records, so nothing stands in front of the records.
    EXPECT_EQ(menu.CountLeadingItems(), 0);
    // An item put in front natively: the records start one position later.
    ASSERT_TRUE(InsertMenu(menu.GetSafeHmenu(), 0, MF_BYPOSITION | MF_STRING, 77, QStringLiteral("Lead")));
    // Lead was inserted through the native call and has no record: three native items now face two
    // records, and record 0 belongs to position 1.
    EXPECT_EQ(menu.CountLeadingItems(), 1);

    BCMenu* tools = new BCMenu;
    ASSERT_TRUE(tools->CreatePopupMenu());
    // The position counts native items: Lead is 0, File 1 and Edit 2. Taking off the one leading
    // item gives record index 1, so Tools lands between File and Edit in both lists. Using 2 for
    // the records as well would put it after Edit.
    ASSERT_TRUE(menu.InsertItem(2, QStringLiteral("&Tools"), MF_BYPOSITION | MF_POPUP,
                                reinterpret_cast<quintptr>(tools->GetSafeHmenu())));
    EXPECT_EQ(RecordTexts(menu), QStringList({QStringLiteral("&File"), QStringLiteral("&Tools"), QStringLiteral("&Edit")}));
    BCMenu* help = menu.AddPopup(QStringLiteral("&Help"));
    ASSERT_NE(help, nullptr);
    const QStringList native = {QStringLiteral("Lead"), QStringLiteral("&File"), QStringLiteral("&Tools"),
                                QStringLiteral("&Edit"), QStringLiteral("&Help")};
    for (int i = 0; i < native.size(); ++i)
        EXPECT_EQ(menu.GetMenuString(static_cast<unsigned>(i), MF_BYPOSITION), native[i]) << i;
    EXPECT_EQ(menu.FindPopupByText(QStringLiteral("&Tools")), tools->GetSafeHmenu());
    EXPECT_EQ(menu.FindPopupByText(QStringLiteral("&Help")), help->GetSafeHmenu());
}

// ---- keys ----

class ownerMenuKeys : public OwnerMenuTest {};

TEST_F(ownerMenuKeys, MenuCharactersFindTheirItem)
{
    const auto menu = MenuOf({QStringLiteral("Open &File"), QStringLiteral("E&xit")});
    CMenu other;
    ASSERT_TRUE(other.CreatePopupMenu());
    // A match returns the item's position in the low word and 2 in the high word, which tells
    // Windows to execute that item: Exit at position 1 gives 0x20001. Zero means no match. The
    // expected values write out the 0 for File so that a hit on the first item is not mistaken for
    // a miss.
    const struct {
        unsigned ch;
        unsigned flags;
        CMenu* menu;
        LRESULT expected;
    } rows[] = {
        {'F', MF_POPUP, menu.get(), 0 | 0x20000},
        {'f', MF_POPUP, menu.get(), 0 | 0x20000},
        {'X', MF_POPUP, menu.get(), 1 | 0x20000},
        {'q', MF_POPUP, menu.get(), 0},
        {'F', 0, menu.get(), 0},          // a menu-bar call
        {'F', MF_POPUP, &other, 0},       // a menu of another class
        {'F', MF_POPUP, nullptr, 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(BCMenu::OnMenuChar(row.ch, row.flags, row.menu), row.expected) << char(row.ch) << row.flags;
}

TEST_F(ownerMenuKeys, RecordsOutOfStepAreSynchronisedFirst)
{
    const auto menu = MenuOf({QStringLiteral("Open &File"), QStringLiteral("E&xit")});
    // Appended behind the class's back: the menu now has three native items but two records, and
    // the third item is a plain string.
    ASSERT_TRUE(AppendMenu(menu->GetSafeHmenu(), MF_STRING, 3, QStringLiteral("&Quit")));
    // The key can be found only if the missing record is made first. Quit is then at position 2,
    // hence 2 in the low word.
    EXPECT_EQ(BCMenu::OnMenuChar('q', MF_POPUP, menu.get()), 2 | 0x20000);
    ASSERT_EQ(menu->m_items.size(), 3);
    EXPECT_EQ(menu->m_items[2]->GetText(), QStringLiteral("&Quit"));
    // Synchronising also turned the plain string into an owner-drawn item that carries its new
    // record.
    EXPECT_TRUE(menu->GetMenuState(2, MF_BYPOSITION) & MF_OWNERDRAW);
    ExpectItemsCarryTheirRecords(*menu);
}

TEST_F(ownerMenuKeys, AKeyPressedInTheShownPopupTriggersItsItem)
{
    const auto menu = MenuOf({QStringLiteral("Open &File"), QStringLiteral("E&xit")});
    // The handle is a QMenu here, so the popup can be shown and sent real key events. Its items
    // have no native text for Qt to read a mnemonic from, so the key has to be resolved through
    // the records.
    QMenu* native = menu->GetSafeHmenu();
    QSignalSpy triggered(native, &QMenu::triggered);
    native->popup(QPoint(30, 30));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(native));
    QTest::keyClick(native, 'x');
    ASSERT_EQ(triggered.size(), 1);
    EXPECT_EQ(triggered.at(0).at(0).value<QAction*>(), native->actions().at(1));
    EXPECT_FALSE(native->isVisible());

    // The first key closed the popup, so it is shown again. The spy keeps counting across both
    // rounds, which is why two signals are expected below.
    native->popup(QPoint(30, 30));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(native));
    QTest::keyClick(native, 'F');
    ASSERT_EQ(triggered.size(), 2);
    EXPECT_EQ(triggered.at(1).at(0).value<QAction*>(), native->actions().at(0));
}

// ---- items ----

class ownerMenuItems : public OwnerMenuTest {};

TEST_F(ownerMenuItems, AddedItemsKeepRecordsInItemOrder)
{
    BCMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    ASSERT_TRUE(menu.AppendItem(QStringLiteral("One"), MF_OWNERDRAW, 1));
    // Command 0 makes a separator even though the call asks for a text item. The record still
    // keeps the text, which is how the list below can name it.
    ASSERT_TRUE(menu.AppendItem(QStringLiteral("ignored"), MF_OWNERDRAW, 0));
    BCMenu* popup = menu.AddPopup(QStringLiteral("Sub"));
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(menu.InsertItem(0, QStringLiteral("Zero"), MF_BYPOSITION, 10));
    // With MF_BYCOMMAND the 1 is a command id and not a position: the new item goes in front of
    // One, which has moved to position 1 after Zero was inserted.
    ASSERT_TRUE(menu.InsertItem(1, QStringLiteral("Before one"), MF_BYCOMMAND, 11));
    // By position, kNoMenuItem stands for the end of the menu.
    ASSERT_TRUE(menu.InsertItem(kNoMenuItem, QStringLiteral("Last"), MF_BYPOSITION, 12));
    ASSERT_TRUE(popup->AppendItem(QStringLiteral("Deep"), MF_OWNERDRAW, 20));
    // Command 20 is in the popup, so the insertion happens there, and the top level keeps its six
    // items.
    ASSERT_TRUE(menu.InsertItem(20, QStringLiteral("Before deep"), MF_BYCOMMAND, 21));
    EXPECT_FALSE(menu.InsertItem(999, QStringLiteral("Nowhere"), MF_BYCOMMAND, 22));

    EXPECT_EQ(RecordTexts(menu), QStringList({QStringLiteral("Zero"), QStringLiteral("Before one"), QStringLiteral("One"),
                                              QStringLiteral("ignored"), QStringLiteral("Sub"), QStringLiteral("Last")}));
    EXPECT_EQ(RecordTexts(*popup), QStringList({QStringLiteral("Before deep"), QStringLiteral("Deep")}));
    ExpectItemsCarryTheirRecords(menu);
    ExpectItemsCarryTheirRecords(*popup);
    const BCMenuData* separator = menu.m_items[3];
    EXPECT_EQ(separator->flags, MF_SEPARATOR | MF_OWNERDRAW);
    EXPECT_TRUE(menu.GetMenuState(3, MF_BYPOSITION) & MF_SEPARATOR);
    const BCMenuData* sub = menu.m_items[4];
    EXPECT_TRUE(sub->flags & MF_POPUP);
    // A popup's record holds the handle of its menu where a plain item's record holds its command.
    EXPECT_EQ(sub->commandId, reinterpret_cast<quintptr>(popup->GetSafeHmenu()));
    EXPECT_TRUE(menu.m_popups.contains(popup->GetSafeHmenu()));
    EXPECT_TRUE(BCMenu::IsOwnedPopup(popup->GetSafeHmenu()));

    // Texts by position and by command, and the searches.
    QString text;
    ASSERT_TRUE(menu.GetItemText(21, &text, MF_BYCOMMAND));
    EXPECT_EQ(text, QStringLiteral("Before deep"));
    ASSERT_TRUE(menu.SetItemText(5, QStringLiteral("Final"), MF_BYPOSITION));
    EXPECT_FALSE(menu.SetItemText(77, QStringLiteral("x"), MF_BYCOMMAND));
    EXPECT_EQ(menu.FindItemByText(QStringLiteral("Deep")), popup->m_items[1]);
    EXPECT_EQ(menu.FindItemByCommand(20), popup->m_items[1]);
    EXPECT_EQ(menu.FindItemByCommand(77), nullptr);
    EXPECT_EQ(menu.FindItemIndexByText(QStringLiteral("Final")), 5);
    // Sub does have a record, at index 4, but the index search passes over popups.
    // FindOwnPopupByText below is the search that finds them, and it in turn does not match plain
    // items such as Deep.
    EXPECT_EQ(menu.FindItemIndexByText(QStringLiteral("Sub")), -1);
    EXPECT_EQ(menu.FindOwnPopupByText(QStringLiteral("Sub")), popup);
    EXPECT_EQ(menu.FindOwnPopupByText(QStringLiteral("Deep")), nullptr);
    EXPECT_EQ(menu.FindPopupByText(QStringLiteral("Sub")), nullptr);  // owner-drawn items have no native text
    // The -1 asks for no image. The match is on the whole caption, so once the text is Deeper, a
    // second search for Deep fails.
    ASSERT_TRUE(menu.ModifyItemByText(QStringLiteral("Deep"), QStringLiteral("Deeper"), -1));
    EXPECT_EQ(popup->m_items[1]->GetText(), QStringLiteral("Deeper"));
    EXPECT_FALSE(menu.ModifyItemByText(QStringLiteral("Deep"), QStringLiteral("x"), -1));
    // A bitmap that cannot be added leaves the record without an image.
    ASSERT_TRUE(menu.ModifyItemByText(QStringLiteral("Deeper"), QString(), 404));
    EXPECT_EQ(popup->m_items[1]->imageSource, -1);
    EXPECT_EQ(popup->m_items[1]->ownImageIndex, -1);
    EXPECT_EQ(popup->m_items[1]->ownImages, nullptr);
    WriteBitmap(405, {Qt::red}, 16, 15);
    // Deeper is still found although the call before passed a null text: a null text leaves the
    // caption alone and changes just the image.
    ASSERT_TRUE(menu.ModifyItemByText(QStringLiteral("Deeper"), QString(), 405));
    EXPECT_EQ(popup->m_items[1]->imageSource, 405);
    EXPECT_TRUE(menu.GetItemImage(popup->m_items[1]).shown);
}

TEST_F(ownerMenuItems, RemovingByTextTakesTheItemsBeforeItToo)
{
    const QStringList texts = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                               QStringLiteral("E")};
    // The result is the position of the matched text before anything is removed, or -1. For D at
    // position 3, kind 0 takes D alone, kinds 1 and 2 take C as well, and kind 3 takes B, C and D.
    // A has nothing in front of it, so kind 3 takes just A.
    const struct {
        const char* text;
        int kind;
        int result;
        QStringList left;
    } rows[] = {
        {"nothing", 3, -1, texts},
        {"D", 0, 3, {"A", "B", "C", "E"}},
        {"D", 1, 3, {"A", "B", "E"}},
        {"D", 2, 3, {"A", "B", "E"}},
        {"D", 3, 3, {"A", "E"}},
        {"A", 3, 0, {"B", "C", "D", "E"}},
    };
    for (const auto& row : rows) {
        for (bool deleting : {false, true}) {
            // Built afresh for every run, since each call shortens the menu. Removing and deleting
            // must give the same result and leave the same records.
            const auto menu = MenuOf(texts);
            const QString text = QString::fromLatin1(row.text);
            EXPECT_EQ(deleting ? menu->DeleteItemByText(text, row.kind) : menu->RemoveItemByText(text, row.kind),
                      row.result)
                << row.text << row.kind;
            EXPECT_EQ(RecordTexts(*menu), row.left) << row.text << row.kind;
            ExpectItemsCarryTheirRecords(*menu);
        }
    }
}

TEST_F(ownerMenuItems, RemovingAPopupTakesItsRecordsAndObject)
{
    BCMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    ASSERT_TRUE(menu.AppendItem(QStringLiteral("Top"), MF_OWNERDRAW, 1));
    BCMenu* popup = menu.AddPopup(QStringLiteral("Sub"));
    ASSERT_TRUE(popup->AppendItem(QStringLiteral("Inner"), MF_OWNERDRAW, 7));
    BCMenu* deeper = popup->AddPopup(QStringLiteral("Deeper"));
    ASSERT_TRUE(deeper->AppendItem(QStringLiteral("Deepest"), MF_OWNERDRAW, 8));
    // A QPointer turns null when its menu is destroyed, so the checks after the deletion need not
    // touch the popup objects, whose plain pointers are stale by then.
    const QPointer<QMenu> popupHandle = popup->GetSafeHmenu();
    const QPointer<QMenu> deeperHandle = deeper->GetSafeHmenu();

    // Command 7 is inside the popup, so the call on the top menu has to look through its popups.
    // The one record left there is Deeper.
    ASSERT_TRUE(menu.RemoveItem(7, MF_BYCOMMAND));
    EXPECT_EQ(popup->m_items.size(), 1);
    ASSERT_TRUE(menu.DeleteItem(1, MF_BYPOSITION));
    EXPECT_TRUE(popupHandle.isNull());
    EXPECT_TRUE(deeperHandle.isNull());
    EXPECT_EQ(RecordTexts(menu), QStringList({QStringLiteral("Top")}));
    EXPECT_FALSE(BCMenu::IsOwnedPopup(popupHandle.data()));
    EXPECT_TRUE(menu.m_popups.isEmpty());
    EXPECT_FALSE(menu.RemoveItem(5, MF_BYPOSITION));
    ExpectItemsCarryTheirRecords(menu);
}

TEST_F(ownerMenuItems, ModifyingACommandChangesEveryHolderOnce)
{
    // The shared images are class-wide, and the image change below adds to them. Being declared
    // before the menu, the keeper is destroyed after it and puts the old images back last.
    SharedImagesKeeper keep;
    BCMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    BCMenu* first = menu.AddPopup(QStringLiteral("First"));
    BCMenu* second = menu.AddPopup(QStringLiteral("Second"));
    ASSERT_TRUE(first->AppendItem(QStringLiteral("Old one"), MF_OWNERDRAW, 50));
    ASSERT_TRUE(second->AppendItem(QStringLiteral("Other"), MF_OWNERDRAW, 51));
    // MF_BYPOSITION is passed on purpose: it says how to address an item and must be gone from the
    // record once the command is modified.
    ASSERT_TRUE(second->AppendItem(QStringLiteral("Old two"), MF_OWNERDRAW | MF_BYPOSITION, 50));
    // CheckMenuItem returns the previous state, so 0 means the item was unchecked before.
    ASSERT_EQ(CheckMenuItem(second->GetSafeHmenu(), 1, MF_BYPOSITION | MF_CHECKED), 0u);

    ASSERT_TRUE(menu.ModifyItem(QStringLiteral("New"), 50));
    EXPECT_EQ(RecordTexts(*first), QStringList({QStringLiteral("New")}));
    EXPECT_EQ(RecordTexts(*second), QStringList({QStringLiteral("Other"), QStringLiteral("New")}));
    // The command was changed where it was found, and no new item was added to the top menu, which
    // does not hold it.
    EXPECT_EQ(menu.m_items.size(), 2);
    EXPECT_EQ(second->m_items[1]->flags & MF_BYPOSITION, 0u);
    // Each item carries its own menu's record and keeps its check.
    ExpectItemsCarryTheirRecords(*first);
    ExpectItemsCarryTheirRecords(*second);
    EXPECT_TRUE(second->GetMenuState(1, MF_BYPOSITION) & MF_CHECKED);

    const auto images = std::make_unique<CImageList>();
    images->Create(16, 15, ILC_MASK, 1, 1);
    QImage red(16, 15, QImage::Format_ARGB32_Premultiplied);
    red.fill(Qt::red);
    images->Add(red);
    ASSERT_TRUE(menu.ModifyItemImage(QString(), 50, images.get(), 0));
    EXPECT_GE(first->m_items[0]->sharedImageIndex, 0);
    // The shared pictures go by command id, so both holders of command 50 point to one picture.
    // The null text left their captions as they were.
    EXPECT_EQ(first->m_items[0]->sharedImageIndex, second->m_items[1]->sharedImageIndex);
    EXPECT_EQ(first->m_items[0]->GetText(), QStringLiteral("New"));

    // An unknown command is found nowhere and changes nothing.
    EXPECT_FALSE(menu.ModifyItem(QStringLiteral("Ghost"), 999));
    EXPECT_EQ(menu.m_items.size(), 2);
    EXPECT_EQ(menu.FindItemByText(QStringLiteral("Ghost")), nullptr);
}

TEST_F(ownerMenuItems, ASwatchIsCentredOnTheMaskColour)
{
    SharedImagesKeeper keep;
    BCMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    ASSERT_TRUE(menu.AppendItem(QStringLiteral("Colour"), MF_OWNERDRAW, 60));
    const COLORREF red = QColorToColorref(Qt::red);
    const COLORREF blue = QColorToColorref(Qt::blue);
    const QSize eight(8, 8);
    // The -1 asks for a solid fill, and the size makes the square smaller than the image. Red is
    // the fill and blue the frame.
    const QImage swatch = menu.MakeSwatchBitmap(red, blue, -1, &eight);
    ASSERT_EQ(swatch.size(), QSize(16, 15));
    // (16 - 8) / 2 = 4 across, (15 - 8) / 2 = 3 down.
    const QRect square(4, 3, 8, 8);
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 16; ++x) {
            // Starts from the mask colour and is overridden inside the square. QRect's right and
            // bottom are the last pixels inside, here 4 + 8 - 1 = 11 and 3 + 8 - 1 = 10, so the
            // frame is one pixel wide. Integer division leaves 3 rows above and 4 below.
            QRgb expected = Rgb(menu.EffectiveMaskColor());
            if (square.contains(x, y))
                expected = (x == square.left() || x == square.right() || y == square.top() || y == square.bottom())
                               ? QColor(Qt::blue).rgb()
                               : QColor(Qt::red).rgb();
            EXPECT_EQ(swatch.pixel(x, y), expected) << x << "," << y;
        }

    ASSERT_TRUE(menu.ModifyItemSwatch(QString(), 60, red, blue, -1, &eight));
    const int index = menu.m_items[0]->sharedImageIndex;
    ASSERT_GE(index, 0);
    const QImage shown = BCMenu::SharedImages.ExtractIcon(index);
    EXPECT_EQ(qAlpha(shown.pixel(1, 1)), 0);  // the mask colour around the swatch shows the menu
    // The top-left corner of the square, so part of the frame; the next point lies inside it.
    EXPECT_EQ(shown.pixel(4, 3), QColor(Qt::blue).rgb());
    EXPECT_EQ(shown.pixel(7, 7), QColor(Qt::red).rgb());

    // Hatches draw lines of the fill colour over white; -1 fills solid.
    for (int hatch = -1; hatch <= 5; ++hatch) {
        // Without a size the swatch covers the whole 16 x 15 image, so the frame runs along its
        // edge. The loops below start at 1 and stop one short to count the inner pixels alone.
        const QImage hatched = menu.MakeSwatchBitmap(red, blue, hatch, nullptr);
        int filled = 0;
        int white = 0;
        for (int y = 1; y < 14; ++y)
            for (int x = 1; x < 15; ++x) {
                filled += hatched.pixel(x, y) == QColor(Qt::red).rgb();
                white += hatched.pixel(x, y) == QColor(Qt::white).rgb();
            }
        EXPECT_GT(filled, 0) << hatch;
        // Compares two truth values: white must show for hatches 0 to 5 and must be absent for the
        // solid fill.
        EXPECT_EQ(white > 0, hatch >= 0) << hatch;
        EXPECT_EQ(hatched.pixel(0, 0), QColor(Qt::blue).rgb()) << hatch;
    }
}

TEST_F(ownerMenuItems, CheckImagesNeedBothBitmaps)
{
    BCMenu menu;
    // A zero id for either one resets both to -1, even though the other is given.
    menu.SetCheckImages(0, 5);
    EXPECT_EQ(menu.m_checkImageNormal, -1);
    EXPECT_EQ(menu.m_checkImageSelected, -1);
    EXPECT_EQ(menu.m_checkImages, nullptr);
    WriteBitmap(5, {Qt::green}, 16, 15);
    // Bitmap 6 is not there yet. The ids are kept all the same, but no list is made, so a set id
    // does not promise that there are images.
    menu.SetCheckImages(5, 6);
    EXPECT_EQ(menu.m_checkImageNormal, 5);
    EXPECT_EQ(menu.m_checkImageSelected, 6);
    EXPECT_EQ(menu.m_checkImages, nullptr);
    // Two pictures wide on purpose: one picture is taken from each bitmap, so the list has 2
    // images and not 3, with the normal one at index 0 and the selected one, blue, at index 1.
    WriteBitmap(6, {Qt::blue, Qt::red}, 16, 15);
    menu.SetCheckImages(5, 6);
    ASSERT_NE(menu.m_checkImages, nullptr);
    ASSERT_EQ(menu.m_checkImages->GetImageCount(), 2);
    EXPECT_EQ(menu.m_checkImages->ExtractIcon(0).pixel(3, 3), QColor(Qt::green).rgb());
    EXPECT_EQ(menu.m_checkImages->ExtractIcon(1).pixel(3, 3), QColor(Qt::blue).rgb());
    EXPECT_FALSE(menu.m_checkImagesShared);
}

TEST_F(ownerMenuItems, SynchronizeRebuildsTheRecordsInPositionOrder)
{
    const auto menu = MenuOf({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    // Kept to compare addresses later: items that still carry a record must keep that same record
    // and not get a copy.
    const BCMenuData* a = menu->m_items[0];
    const BCMenuData* c = menu->m_items[2];
    const HMENU handle = menu->GetSafeHmenu();
    // By command, so this takes out B. Like the native calls after it, it leaves the records
    // untouched, and until Synchronize they no longer match the positions.
    ASSERT_TRUE(RemoveMenu(handle, 2, MF_BYCOMMAND));
    ASSERT_TRUE(InsertMenu(handle, 0, MF_BYPOSITION | MF_STRING, 9, QStringLiteral("Z")));
    ASSERT_TRUE(AppendMenu(handle, MF_SEPARATOR));
    const HMENU sub = CreatePopupMenu();
    ASSERT_TRUE(AppendMenu(handle, MF_POPUP, reinterpret_cast<quintptr>(sub), QStringLiteral("Native popup")));

    menu->Synchronize();
    // B's record is gone, A and C have moved on to 1 and 2 behind Z, and the native items have got
    // records. The separator's text is empty.
    EXPECT_EQ(RecordTexts(*menu), QStringList({QStringLiteral("Z"), QStringLiteral("A"), QStringLiteral("C"), QString(),
                                               QStringLiteral("Native popup")}));
    EXPECT_EQ(menu->m_items[1], a);
    EXPECT_EQ(menu->m_items[2], c);
    EXPECT_EQ(menu->m_items[0]->commandId, 9u);
    EXPECT_EQ(menu->m_items[3]->flags, MF_SEPARATOR | MF_OWNERDRAW | MF_BYPOSITION);
    EXPECT_EQ(menu->m_items[4]->commandId, reinterpret_cast<quintptr>(sub));
    EXPECT_TRUE(menu->m_items[4]->flags & MF_POPUP);
    EXPECT_TRUE(menu->GetMenuState(0, MF_BYPOSITION) & MF_OWNERDRAW);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(GetMenuItemData(handle, static_cast<unsigned>(i), MF_BYPOSITION),
                  reinterpret_cast<quintptr>(menu->m_items[i]))
            << i;
}

TEST_F(ownerMenuItems, AcceleratorsLineUpAfterTheWidestText)
{
    const auto menu = MenuOf({QStringLiteral("Open\tCtrl+O"), QStringLiteral("Save As...\tCtrl+Shift+S"),
                              QStringLiteral("Exit"), QStringLiteral("Very long text without tab")});
    // Taken first, as AlignAccelerators rewrites the captions in place.
    const QStringList before = RecordTexts(*menu);
    menu->AlignAccelerators();
    const QStringList after = RecordTexts(*menu);
    // Over all records, also those without a tab.
    const int target = menu->MenuTextWidth(QStringLiteral("Very long text without tab "));
    for (int i = 0; i < before.size(); ++i) {
        const qsizetype tab = before[i].indexOf(QLatin1Char('\t'));
        if (tab < 0) {
            EXPECT_EQ(after[i], before[i]);
            continue;
        }
        const qsizetype newTab = after[i].indexOf(QLatin1Char('\t'));
        const QString padded = after[i].left(newTab);
        // Everything from the tab on must be unchanged; the next two checks make sure that blanks
        // alone were put in before it.
        EXPECT_EQ(after[i].mid(newTab), before[i].mid(tab));
        EXPECT_TRUE(padded.startsWith(before[i].left(tab)));
        EXPECT_TRUE(padded.mid(tab).trimmed().isEmpty());
        // The padding is the smallest that reaches the target. With blanks 4 pixels wide, a text
        // of 30 and a target of 89, 15 blanks give 90 and 14 give just 86. The target includes one
        // blank after the widest text, so even that text would get a gap.
        EXPECT_GE(menu->MenuTextWidth(padded), target) << i;
        EXPECT_LT(menu->MenuTextWidth(padded.chopped(1)), target) << i;
    }
}

// ---- toolbars ----

class ownerMenuToolbars : public OwnerMenuTest {
protected:
    // Toolbar 600: pictures of 20 x 20 for commands 101, (separator), 102 and 103.
    void WriteToolbar()
    {
        tagToolbarRecord record;
        record.width = 20;
        record.height = 20;
        // The 0 is a separator and has no picture, so four ids go with three pictures: 101 is
        // picture 0, 102 is picture 1 and 103 is picture 2.
        record.ids = {101, 0, 102, 103};
        // The record and its bitmap must have the same number, as the toolbar's id is used to find
        // both.
        WriteResource(QStringLiteral("toolbars"), QStringLiteral("600"), WriteToolbarRecord(record));
        WriteBitmap(600, {Qt::red, Qt::green, Qt::blue}, 20, 20);
    }

    // One pixel from the middle is enough to tell the solid test pictures apart, and taking it
    // from the icon's own size works for any image size.
    static QRgb SharedCentre(int index)
    {
        const QImage icon = BCMenu::SharedImages.ExtractIcon(index);
        return icon.pixel(icon.width() / 2, icon.height() / 2);
    }

    // A member, so it is made before SetUp and restores the shared images after TearDown, for each
    // test of this fixture.
    SharedImagesKeeper m_keep;
};

TEST_F(ownerMenuToolbars, LargerPicturesEnlargeTheMenuAndGoOnlyToItsCommands)
{
    WriteToolbar();
    // The id list outlives a single menu. Dropping the three commands makes the checks below
    // depend on this load and not on ids registered earlier.
    BCMenu::SharedImageIds.removeAll(101);
    BCMenu::SharedImageIds.removeAll(102);
    BCMenu::SharedImageIds.removeAll(103);
    const auto menu = MenuOf({});
    ASSERT_TRUE(menu->AppendItem(QStringLiteral("Cut"), MF_OWNERDRAW, 101));
    ASSERT_TRUE(menu->AppendItem(QStringLiteral("Paste"), MF_OWNERDRAW, 103));
    ASSERT_TRUE(menu->LoadToolbar(600));
    // The image size has grown from 16 x 15 to that of the toolbar's pictures.
    EXPECT_EQ(menu->m_imageWidth, 20);
    EXPECT_EQ(menu->m_imageHeight, 20);
    ASSERT_GE(menu->m_items[0]->sharedImageIndex, 0);
    ASSERT_GE(menu->m_items[1]->sharedImageIndex, 0);
    EXPECT_EQ(SharedCentre(menu->m_items[0]->sharedImageIndex), QColor(Qt::red).rgb());
    // Command 103 is the fourth id but gets the third picture; counting the separator would give
    // it the wrong one. Command 102 has no item in this menu, so its picture is not added to the
    // shared images.
    EXPECT_EQ(SharedCentre(menu->m_items[1]->sharedImageIndex), QColor(Qt::blue).rgb());
    EXPECT_EQ(BCMenu::SharedImageIndex(102), -1);

    // Loading a toolbar list succeeds only when all load; the ones that exist still load.
    const unsigned good[] = {600};
    const unsigned mixed[] = {601, 600};
    EXPECT_TRUE(menu->LoadToolbars(good, 1));
    EXPECT_FALSE(menu->LoadToolbars(mixed, 2));
    EXPECT_FALSE(menu->LoadToolbar(601));
}

TEST_F(ownerMenuToolbars, ItemsTakeToolbarPictures)
{
    WriteToolbar();
    const auto menu = MenuOf({});
    // Set before the first item, so that the 20 x 20 pictures fit the menu's image size when they
    // are added.
    menu->SetImageSize(20, 20);
    // The last argument names the toolbar to take the picture from; command 102 is its second
    // picture, the green one.
    ASSERT_TRUE(menu->AppendItem(QStringLiteral("Copy"), MF_OWNERDRAW, 102, 600));
    EXPECT_EQ(menu->m_items[0]->sharedImageIndex, BCMenu::SharedImageIndex(102));
    EXPECT_EQ(SharedCentre(menu->m_items[0]->sharedImageIndex), QColor(Qt::green).rgb());
    ASSERT_TRUE(menu->AppendItem(QStringLiteral("Cut"), MF_OWNERDRAW, 101));
    ASSERT_TRUE(menu->AppendItem(QStringLiteral("Paste"), MF_OWNERDRAW, 103));

    BCMenuToolBar toolbar;
    ASSERT_TRUE(toolbar.LoadToolBarResource(600));
    ASSERT_TRUE(menu->AddToolbarImages(&toolbar, 600));
    const BCMenuData* paste = menu->m_items[2];
    EXPECT_EQ(paste->imageSource, 600);
    // The index counts pictures and not buttons: 103 is the third picture, so 2, although a
    // separator comes before it in the toolbar.
    EXPECT_EQ(paste->ownImageIndex, 2);
    // The flags are compared as a whole, so an addressing flag such as MF_BYPOSITION left behind
    // by the change would fail here.
    EXPECT_EQ(paste->flags, MF_OWNERDRAW);
    const BCMenu::ItemImage image = menu->GetItemImage(paste);
    ASSERT_TRUE(image.shown);
    // Drawing gets its picture through GetItemImage, which returns a list together with an index
    // into it, so the pixel is read from that pair.
    EXPECT_EQ(image.list->ExtractIcon(image.index).pixel(10, 10), QColor(Qt::blue).rgb());
    ExpectItemsCarryTheirRecords(*menu);
}
