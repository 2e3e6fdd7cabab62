// Filling and changing the owner-drawn menu: items and their images, swatches, check marks,
// removal, searches, menu templates, toolbar images, accelerator texts and keyboard mnemonics.
#include "controls/BCMenu.h"

#include "controls/ControlResources.h"
#include "controls/MenuResources.h"
#include "ui/BarFonts.h"
#include "ui/SystemMetrics.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// The native state an item keeps when it is stated again from its record: its check and its
// grayed state may have been set on the native item since the record was made.
constexpr unsigned kOwnerMenuLiveState = MF_CHECKED | MF_GRAYED | MF_DISABLED;

// A COLORREF keeps red in its low byte, then green, then blue: 0x00804020 gives red 0x20, green
// 0x40 and blue 0x80.
QColor OwnerItemsColour(COLORREF colour)
{
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

// Any number outside 0 to 5, negative ones included, gives a solid fill, so a caller that wants no
// hatch can pass -1.
Qt::BrushStyle OwnerItemsHatch(int hatch)
{
    switch (hatch) {
    case 0:
        return Qt::HorPattern;
    case 1:
        return Qt::VerPattern;
    case 2:
        return Qt::FDiagPattern;  // top left to bottom right
    case 3:
        return Qt::BDiagPattern;  // bottom left to top right
    case 4:
        return Qt::CrossPattern;
    case 5:
        return Qt::DiagCrossPattern;
    default:
        return Qt::SolidPattern;
    }
}

// Looks only in the permanent handle map, so the result is null for a menu without a lasting CMenu
// object and for one whose object is not a BCMenu. The walks through nested popups use that null
// to pass over such menus.
BCMenu* OwnerItemsMenuOf(HMENU menu)
{
    return dynamic_cast<BCMenu*>(CMenu::FromHandlePermanent(menu));
}

}  // namespace

// ---- adding items ----

BCMenuData* BCMenu::NewRecord(const QString& text, unsigned flags, quintptr id, int toolbarId)
{
    // The caller owns the new record until it is put into m_items. A toolbarId of -1 takes the
    // shared image of the command itself; any other value looks the image up through that toolbar.
    auto* record = new BCMenuData;
    record->SetText(text);
    if (toolbarId == -1)
        record->sharedImageIndex = SharedImageIndex(static_cast<unsigned>(id));
    else
        record->sharedImageIndex = SharedImageFromToolbar(static_cast<unsigned>(id), static_cast<unsigned>(toolbarId));
    record->flags = flags;
    record->commandId = id;
    return record;
}

// Every way of adding an item ends here. Unless MF_BYPOSITION is set, position is a command id,
// with kNoMenuItem meaning the end of this menu. If made is given, it receives the new record, or
// null on failure; the record stays owned by the menu that holds it.
bool BCMenu::PlaceItem(unsigned position, const QString& text, unsigned flags, quintptr id, int toolbarId,
                       BCMenuData** made)
{
    if (made)
        *made = nullptr;
    // Without a native menu nothing is added, so the records stay in step with the items.
    if (!IsMenu(m_hMenu))
        return false;
    // The command may sit in a nested popup, so the work passes to the menu that directly holds
    // it. Adding MF_BYPOSITION there makes the second call take its number as a position and
    // search no further.
    if (!(flags & MF_BYPOSITION) && position != kNoMenuItem) {
        int at = -1;
        BCMenu* holder = FindCommand(position, at);
        if (!holder)
            return false;
        return holder->PlaceItem(static_cast<unsigned>(at), text, flags | MF_BYPOSITION, id, toolbarId, made);
    }
    // An id of zero makes a separator whatever the flags ask for. MF_POPUP is dropped with the
    // rest, so a null popup handle also ends up as a separator.
    if (id == 0)
        flags = MF_SEPARATOR | MF_OWNERDRAW | (flags & MF_BYPOSITION);
    else
        flags |= MF_OWNERDRAW;
    // With three items, position 2 inserts before the last one, while 3 or anything higher
    // appends.
    const bool append = position == kNoMenuItem || position >= static_cast<unsigned>(GetMenuItemCount());
    if (flags & MF_POPUP) {
        if (!IsMenu(reinterpret_cast<HMENU>(id)))
            return false;
        // For a popup the id is its menu handle. It is noted in both lists before the native item
        // exists, and the failure branch below takes it out of both again.
        OwnedPopupHandles.push_back(reinterpret_cast<HMENU>(id));
        m_popups.push_back(reinterpret_cast<HMENU>(id));
    }
    BCMenuData* record = NewRecord(text, flags, id, toolbarId);
    qsizetype index = m_items.size();
    if (!append) {
        index = position;
        // A menu loaded from a template can have native items in front that have no record. With
        // one such item, a popup placed at position 3 gets record index 2; a position inside the
        // leading items gives index 0.
        if (m_loadedFromTemplate && (flags & MF_POPUP)) {
            const int leading = CountLeadingItems();
            index = static_cast<int>(position) >= leading ? position - leading : 0;
        }
        // There can be fewer records than native items, and inserting past the end of the list is
        // not allowed.
        index = qMin(index, m_items.size());
    }
    // The native item carries the record's address as its item data, so the record must live as
    // long as the item refers to it.
    m_items.insert(index, record);
    const bool placed = append ? CMenu::AppendMenu(flags, id, QString(), reinterpret_cast<quintptr>(record))
                               : CMenu::InsertMenu(position, flags | MF_BYPOSITION, id, QString(),
                                                   reinterpret_cast<quintptr>(record));
    // Undoes the record and the handle entries, so a refused item leaves no trace. The popup
    // itself is not destroyed here; it is still the caller's, and AddPopup, for one, deletes it.
    if (!placed) {
        m_items.removeOne(record);
        delete record;
        if (flags & MF_POPUP) {
            OwnedPopupHandles.removeOne(reinterpret_cast<HMENU>(id));
            m_popups.removeOne(reinterpret_cast<HMENU>(id));
        }
        return false;
    }
    if (made)
        *made = record;
    // Runs after the record is in place, because the captions are read from the records.
    if (m_loadedFromTemplate)
        RefreshPopupCaptions();
    return true;
}

// The copy is made into a fresh list, and the record changes only once the outcome is known. On
// success the record is the sole owner of a list used at index 0; on failure any earlier own image
// is dropped and -1 marks that there is none.
bool BCMenu::GiveOwnImage(BCMenuData* record, const CImageList* list, int index)
{
    if (!record)
        return false;
    auto own = std::make_unique<CImageList>();
    if (!CopyImage(list, index, own.get())) {
        record->ownImages.reset();
        record->imageSource = -1;
        record->ownImageIndex = -1;
        return false;
    }
    record->ownImages = std::move(own);
    record->imageSource = 0;
    record->ownImageIndex = 0;
    return true;
}

bool BCMenu::AppendItem(const QString& text, unsigned flags, quintptr id, int toolbarId)
{
    return PlaceItem(kNoMenuItem, text, flags, id, toolbarId, nullptr);
}

bool BCMenu::AppendItemImage(const QString& text, unsigned flags, quintptr id, const CImageList* list, int index)
{
    BCMenuData* record = nullptr;
    if (!PlaceItem(kNoMenuItem, text, flags, id, -1, &record))
        return false;
    // The result is not passed on: an item whose image could not be copied is still added, and the
    // return value speaks of the item alone.
    GiveOwnImage(record, list, index);
    return true;
}

bool BCMenu::AppendItemBitmap(const QString& text, unsigned flags, quintptr id, const QImage& bitmap)
{
    // The scratch list lives only for this call. That is enough because the image is copied into a
    // list owned by the record. Pixels in the mask colour become the transparent part.
    CImageList scratch;
    scratch.Create(m_imageWidth, m_imageHeight, ILC_COLORDDB | ILC_MASK, 1, 1);
    scratch.Add(bitmap, EffectiveMaskColor());
    return AppendItemImage(text, flags, id, &scratch, 0);
}

bool BCMenu::InsertItem(unsigned item, const QString& text, unsigned flags, quintptr id, int toolbarId)
{
    return PlaceItem(item, text, flags, id, toolbarId, nullptr);
}

bool BCMenu::InsertItemImage(unsigned item, const QString& text, unsigned flags, quintptr id,
                             const CImageList* list, int index)
{
    BCMenuData* record = nullptr;
    if (!PlaceItem(item, text, flags, id, -1, &record))
        return false;
    GiveOwnImage(record, list, index);
    return true;
}

bool BCMenu::InsertItemBitmap(unsigned item, const QString& text, unsigned flags, quintptr id, const QImage& bitmap)
{
    CImageList scratch;
    scratch.Create(m_imageWidth, m_imageHeight, ILC_COLORDDB | ILC_MASK, 1, 1);
    scratch.Add(bitmap, EffectiveMaskColor());
    return InsertItemImage(item, text, flags, id, &scratch, 0);
}

// ---- changing items ----

int BCMenu::RecordIndexAt(int position, quintptr id) const
{
    // Tries the record at the same index first, which tells apart several items with one command
    // while records and items are in step. The search after it covers records that are shifted
    // against the native items. It leaves out popups, whose commandId is a menu handle and could
    // equal a command number by chance.
    if (position >= 0 && position < m_items.size() && m_items[position]->commandId == id)
        return position;
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items[i]->commandId == id && !(m_items[i]->flags & MF_POPUP))
            return i;
    return -1;
}

// Writes the record's flags, command and text to the native item and attaches the record as item
// data. Check and grayed state come from the native item, not from the record: a record flagged
// MF_OWNERDRAW and MF_GRAYED whose item is now enabled and checked is written as MF_OWNERDRAW with
// MF_CHECKED.
void BCMenu::RestateItem(int position, BCMenuData* record)
{
    const unsigned live = GetMenuState(static_cast<unsigned>(position), MF_BYPOSITION);
    unsigned flags = (record->flags & ~(MF_BYPOSITION | kOwnerMenuLiveState)) | MF_BYPOSITION;
    // kNoMenuItem is the answer for a missing item and must not be read as a set of flags. For a
    // popup no state is carried over.
    if (live != kNoMenuItem && !(live & MF_POPUP))
        flags |= live & kOwnerMenuLiveState;
    CMenu::ModifyMenu(static_cast<unsigned>(position), flags, record->commandId, record->GetText(),
                      reinterpret_cast<quintptr>(record));
}

// Applies one change to the items that carry the command, in this menu and in its nested BCMenu
// popups. The image comes as a callable so that it is fetched only after a first match: an unknown
// command adds nothing to the shared images.
template <typename ImageSource>
bool BCMenu::ModifyCommandItems(const QString& text, unsigned id, ImageSource imageSource)
{
    int position = -1;
    BCMenu* menu = FindCommand(id, position);
    // An unknown command is found nowhere and changes nothing.
    if (!menu)
        return false;
    // Called once, so all the matching items share one image index.
    const int shared = imageSource();
    VisitedItems visited;
    while (menu) {
        const int index = menu->RecordIndexAt(position, id);
        BCMenuData* record = nullptr;
        if (index >= 0) {
            record = menu->m_items[index];
        } else {
            record = new BCMenuData;
            m_items.push_back(record);
        }
        // A null string means "keep the text", while an empty string that is not null replaces it.
        if (!text.isNull())
            record->SetText(text);
        // The item's own image is given up, leaving the shared index as the one image the record
        // names.
        record->imageSource = -1;
        record->ownImageIndex = -1;
        record->ownImages.reset();
        record->sharedImageIndex = shared;
        record->flags = (record->flags & ~MF_BYPOSITION) | MF_OWNERDRAW;
        record->commandId = id;
        // Each item is stated again with its own record, so no item is left pointing at a
        // record another menu owns and may free.
        menu->RestateItem(position, record);
        // Items are changed in place, so a menu and position pair goes on naming the same item.
        // Without this note the next search would find the same item again and the loop would not
        // end.
        visited.push_back({menu, position});
        menu = FindNextCommand(id, visited, position);
    }
    return true;
}

bool BCMenu::ModifyItem(const QString& text, unsigned id, int toolbarId)
{
    return ModifyCommandItems(text, id, [&] {
        return toolbarId == -1 ? SharedImageIndex(id) : SharedImageFromToolbar(id, static_cast<unsigned>(toolbarId));
    });
}

bool BCMenu::ModifyItemImage(const QString& text, unsigned id, const CImageList* list, int index)
{
    return ModifyCommandItems(text, id, [&] { return AddSharedImage(list, index, id); });
}

bool BCMenu::ModifyItemBitmap(const QString& text, unsigned id, const QImage& bitmap)
{
    CImageList scratch;
    scratch.Create(m_imageWidth, m_imageHeight, ILC_COLORDDB | ILC_MASK, 1, 1);
    scratch.Add(bitmap, EffectiveMaskColor());
    return ModifyItemImage(text, id, &scratch, 0);
}

QImage BCMenu::MakeSwatchBitmap(COLORREF fill, COLORREF border, int hatch, const QSize* swatchSize) const
{
    // At least one pixel each way, since a QPainter cannot draw on an empty image.
    QImage bitmap(qMax(1, m_imageWidth), qMax(1, m_imageHeight), QImage::Format_RGB32);
    QRect swatch(QPoint(0, 0), bitmap.size());
    // Around a smaller swatch the bitmap shows the mask colour, so the menu shows through there.
    bitmap.fill(OwnerItemsColour(EffectiveMaskColor()));
    // A smaller swatch is centred: in an image 16 wide, a swatch 10 wide starts at (16 - 10) / 2 =
    // 3 and covers columns 3 to 12. Without a size, the swatch fills the whole image.
    if (swatchSize && *swatchSize != bitmap.size())
        swatch = QRect((m_imageWidth - swatchSize->width()) / 2, (m_imageHeight - swatchSize->height()) / 2,
                       swatchSize->width(), swatchSize->height());
    if (swatch.width() < 1 || swatch.height() < 1)
        return bitmap;
    QPainter painter(&bitmap);
    // Hatch lines in the fill colour over white, as a hatched brush paints on a fresh bitmap.
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::white);
    painter.fillRect(swatch, QBrush(OwnerItemsColour(fill), OwnerItemsHatch(hatch)));
    const QColor edge = OwnerItemsColour(border);
    // Four strips one pixel thick, drawn after the fill so they lie on top of it. QRect counts
    // bottom() and right() as the last row and column inside, so the edge stays within the swatch.
    painter.fillRect(QRect(swatch.left(), swatch.top(), swatch.width(), 1), edge);
    painter.fillRect(QRect(swatch.left(), swatch.bottom(), swatch.width(), 1), edge);
    painter.fillRect(QRect(swatch.left(), swatch.top(), 1, swatch.height()), edge);
    painter.fillRect(QRect(swatch.right(), swatch.top(), 1, swatch.height()), edge);
    return bitmap;
}

bool BCMenu::ModifyItemSwatch(const QString& text, unsigned id, COLORREF fill, COLORREF border, int hatch,
                              const QSize* swatchSize)
{
    return ModifyItemBitmap(text, id, MakeSwatchBitmap(fill, border, hatch, swatchSize));
}

bool BCMenu::ModifyItemByText(const QString& text, const QString& newText, int bitmapId)
{
    // Takes the first record with this text, nested popups included, and changes that record
    // alone. A null newText keeps the text and a negative bitmapId keeps the image.
    BCMenuData* record = FindItemByText(text);
    if (!record)
        return false;
    if (!newText.isNull())
        record->SetText(newText);
    if (bitmapId >= 0) {
        auto own = std::make_unique<CImageList>();
        own->Create(m_imageWidth, m_imageHeight, ILC_COLORDDB | ILC_MASK, 1, 1);
        if (AddBitmapResource(own.get(), static_cast<unsigned>(bitmapId))) {
            record->ownImages = std::move(own);
            record->imageSource = bitmapId;
            record->ownImageIndex = 0;
        } else {
            // A bitmap that cannot be loaded takes away the image the record had, yet the call
            // still returns true because the item was found.
            record->ownImages.reset();
            record->imageSource = -1;
            record->ownImageIndex = -1;
        }
    }
    return true;
}

bool BCMenu::SetItemText(unsigned item, const QString& text, unsigned flags)
{
    // By command, only the first item found is renamed, even if others carry the same command;
    // ModifyItem reaches them all. By position, the number is an index into this menu's records.
    if (!(flags & MF_BYPOSITION)) {
        int position = -1;
        BCMenu* holder = FindCommand(item, position);
        const int index = holder ? holder->RecordIndexAt(position, item) : -1;
        if (index < 0)
            return false;
        holder->m_items[index]->SetText(text);
        return true;
    }
    if (item >= static_cast<unsigned>(m_items.size()))
        return false;
    m_items[static_cast<int>(item)]->SetText(text);
    return true;
}

bool BCMenu::GetItemText(unsigned item, QString* text, unsigned flags) const
{
    const BCMenuData* record = nullptr;
    if (!(flags & MF_BYPOSITION)) {
        int position = -1;
        // FindCommand is not const because it hands out a menu that can be changed. The search
        // itself changes nothing, so casting const away here does not alter this menu.
        BCMenu* holder = const_cast<BCMenu*>(this)->FindCommand(item, position);
        const int index = holder ? holder->RecordIndexAt(position, item) : -1;
        if (index >= 0)
            record = holder->m_items[index];
    } else if (item < static_cast<unsigned>(m_items.size())) {
        record = m_items[static_cast<int>(item)];
    }
    if (!record)
        return false;
    if (text)
        *text = record->GetText();
    return true;
}

// ---- removing items ----

bool BCMenu::TakeItem(unsigned item, unsigned flags, bool deleting)
{
    // A command is turned into the menu that holds it and a position there. Only the first match
    // is taken.
    if (!(flags & MF_BYPOSITION)) {
        int position = -1;
        BCMenu* holder = FindCommand(item, position);
        return holder && holder->TakeItem(static_cast<unsigned>(position), MF_BYPOSITION, deleting);
    }
    const int position = static_cast<int>(item);
    // The count can be -1 on failure. Turned into unsigned as it is, that would let every position
    // pass, so it is raised to zero first.
    if (item >= static_cast<unsigned>(qMax(0, GetMenuItemCount())))
        return false;
    const unsigned state = GetMenuState(item, MF_BYPOSITION);
    // MF_POPUP has to be tested first. For a popup, GetMenuState puts the number of its items in
    // the high byte, so one with eight items has the bit 0x800 set, which is MF_SEPARATOR.
    if ((state & MF_POPUP) == 0 && (state & MF_SEPARATOR)) {
        // When deleting, the record at this index goes only if its text is empty, so a record with
        // a caption is not lost for a separator.
        if (position < m_items.size() && (!deleting || m_items[position]->GetText().isEmpty()))
            delete m_items.takeAt(position);
    } else if (state & MF_POPUP) {
        HMENU popup = GetSubMenu(position);
        m_popups.removeAll(popup);
        OwnedPopupHandles.removeAll(popup);
        BCMenu* object = OwnerItemsMenuOf(popup);
        // The popup is emptied from its last item to its first, so each removal leaves the
        // remaining positions valid. The test against this keeps a menu from emptying itself
        // through its own handle.
        if (object && object != this)
            for (int i = object->GetMenuItemCount() - 1; i >= 0; --i)
                object->TakeItem(static_cast<unsigned>(i), MF_BYPOSITION, deleting);
        // The record is looked up by the popup's handle, not by position, since records can be
        // shifted against the native items.
        for (int i = 0; i < m_items.size(); ++i)
            if (m_items[i]->commandId == reinterpret_cast<quintptr>(popup)) {
                delete m_items.takeAt(i);
                break;
            }
        if (object && object != this)
            delete object;
    } else {
        const int index = RecordIndexAt(position, GetMenuItemID(position));
        if (index >= 0)
            delete m_items.takeAt(index);
    }
    return deleting ? CMenu::DeleteMenu(item, MF_BYPOSITION) : CMenu::RemoveMenu(item, MF_BYPOSITION);
}

bool BCMenu::RemoveItem(unsigned item, unsigned flags)
{
    return TakeItem(item, flags, false);
}

bool BCMenu::DeleteItem(unsigned item, unsigned flags)
{
    return TakeItem(item, flags, true);
}

// Only this menu's own items that are not popups are searched. The record index is then used as
// the menu position, so the two must be in step. The result is the index the item had, or -1 if
// there is none.
int BCMenu::TakeItemByText(const QString& text, int kind, bool deleting)
{
    const int index = FindItemIndexByText(text);
    if (index < 0)
        return -1;
    TakeItem(static_cast<unsigned>(index), MF_BYPOSITION, deleting);
    // Says how many items in front go as well. With the text at index 5, kind 3 takes 5, then 4,
    // then 3; kinds 1 and 2 take 5 and 4. Going downwards keeps the next index right, and the loop
    // stops at the top of the menu.
    const int before = kind == 3 ? 2 : (kind == 1 || kind == 2 ? 1 : 0);
    for (int k = 1; k <= before && index - k >= 0; ++k)
        TakeItem(static_cast<unsigned>(index - k), MF_BYPOSITION, deleting);
    return index;
}

int BCMenu::RemoveItemByText(const QString& text, int kind)
{
    return TakeItemByText(text, kind, false);
}

int BCMenu::DeleteItemByText(const QString& text, int kind)
{
    return TakeItemByText(text, kind, true);
}

// ---- popups and searches ----

void BCMenu::ShareCheckImagesWith(BCMenu* popup) const
{
    popup->m_checkImageNormal = m_checkImageNormal;
    popup->m_checkImageSelected = m_checkImageSelected;
    // Both menus then hold the same image list through a shared pointer, so it lasts until the
    // last of them lets go. The flag marks the popup's list as one it did not make.
    popup->m_checkImages = m_checkImages;
    popup->m_checkImagesShared = true;
}

BCMenu* BCMenu::AddPopup(const QString& text)
{
    if (!IsMenu(m_hMenu))
        return nullptr;
    auto* popup = new BCMenu;
    ShareCheckImagesWith(popup);
    // The append is tried only if the native popup was created, because its handle serves as the
    // item's id. On failure the popup has no place in the menu, so it is deleted here.
    if (!popup->CreatePopupMenu() || !AppendItem(text, MF_POPUP, reinterpret_cast<quintptr>(popup->m_hMenu))) {
        delete popup;
        return nullptr;
    }
    return popup;
}

HMENU BCMenu::FindPopupByText(const QString& text) const
{
    // Compares the captions of the native items, at this level only. FindOwnPopupByText reads the
    // records and goes into nested popups.
    const int count = GetMenuItemCount();
    for (int i = 0; i < count; ++i)
        if (HMENU popup = GetSubMenu(i); popup && GetMenuString(static_cast<unsigned>(i), MF_BYPOSITION) == text)
            return popup;
    return nullptr;
}

BCMenu* BCMenu::FindOwnPopupByText(const QString& text) const
{
    for (const BCMenuData* record : m_items) {
        if (!(record->flags & MF_POPUP))
            continue;
        BCMenu* popup = OwnerItemsMenuOf(reinterpret_cast<HMENU>(record->commandId));
        if (!popup || popup == this)
            continue;
        // A popup is compared before its contents are searched, so an outer popup wins over one
        // nested in it with the same text.
        if (record->GetText() == text)
            return popup;
        if (BCMenu* found = popup->FindOwnPopupByText(text))
            return found;
    }
    return nullptr;
}

BCMenuData* BCMenu::FindItemByText(const QString& text) const
{
    for (BCMenuData* record : m_items) {
        // The text of a popup's own item counts too, so the result can be a popup's record.
        // FindItemIndexByText leaves those out.
        if (record->GetText() == text)
            return record;
        if (record->flags & MF_POPUP)
            if (BCMenu* popup = OwnerItemsMenuOf(reinterpret_cast<HMENU>(record->commandId)); popup && popup != this)
                if (BCMenuData* found = popup->FindItemByText(text))
                    return found;
    }
    return nullptr;
}

BCMenuData* BCMenu::FindItemByCommand(unsigned id) const
{
    // This menu's records come first, even when no native item matches. Only then are the native
    // items searched, nested popups included.
    for (BCMenuData* record : m_items)
        if (record->commandId == id && !(record->flags & MF_POPUP))
            return record;
    int position = -1;
    BCMenu* holder = const_cast<BCMenu*>(this)->FindCommand(id, position);
    const int index = holder ? holder->RecordIndexAt(position, id) : -1;
    return index >= 0 ? holder->m_items[index] : nullptr;
}

int BCMenu::FindItemIndexByText(const QString& text) const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (!(m_items[i]->flags & MF_POPUP) && m_items[i]->GetText() == text)
            return i;
    return -1;
}

BCMenu* BCMenu::FindCommand(unsigned id, int& position)
{
    return FindNextCommand(id, VisitedItems(), position);
}

// Walks the native items depth first and returns the menu that directly holds the command, with
// position counted in that menu: a command third in a nested popup gives that popup and 2. Pairs
// in visited are passed over, which lets a caller step through duplicates. If nothing is found,
// position is left as it was.
BCMenu* BCMenu::FindNextCommand(unsigned id, const VisitedItems& visited, int& position)
{
    const int count = GetMenuItemCount();
    for (int i = 0; i < count; ++i) {
        const unsigned itemId = GetMenuItemID(i);
        // GetMenuItemID gives this value for an item that opens a popup. Popups without a BCMenu
        // object are skipped.
        if (itemId == kNoMenuItem) {
            BCMenu* popup = OwnerItemsMenuOf(GetSubMenu(i));
            if (popup && popup != this)
                if (BCMenu* found = popup->FindNextCommand(id, visited, position))
                    return found;
        } else if (itemId == id && !visited.contains({this, i})) {
            position = i;
            return this;
        }
    }
    return nullptr;
}

// ---- check marks ----

void BCMenu::SetCheckImages(int normal, int selected)
{
    if (normal < 1 || selected < 1)
        return;
    m_checkImageNormal = normal;
    m_checkImageSelected = selected;
    // A new list is built and the old one is left unedited, because popups may still be using it.
    auto list = std::make_shared<CImageList>();
    list->Create(m_imageWidth, m_imageHeight, ILC_MASK, 2, 1);
    bool added = true;
    for (int id : {normal, selected}) {
        const QImage bitmap = LoadBitmapResource(static_cast<unsigned>(id));
        // One image of each bitmap, so the selected one is always image 1.
        added = added && !bitmap.isNull() &&
                list->Add(bitmap.copy(0, 0, qMin(bitmap.width(), m_imageWidth), bitmap.height()),
                          EffectiveMaskColor()) >= 0;
    }
    // A list the popups share stays theirs; this menu's own is new either way.
    m_checkImages = added ? list : nullptr;
    m_checkImagesShared = false;
}

// ---- templates ----

bool BCMenu::LoadMenuById(unsigned id)
{
    return LoadMenuByName(QString::number(id));
}

bool BCMenu::LoadMenuByName(const QString& name)
{
    // The template is read and checked whole before anything of the menu is given up.
    QList<tagMenuTemplateItem> items;
    // A template that cannot be read leaves the present menu as it was.
    if (!ReadMenuTemplate(LoadMenuResource(name), &items))
        return false;
    // The check marks are the menu's setting, not its contents: the loaded popups share them.
    const std::shared_ptr<CImageList> checkImages = m_checkImages;
    const bool checkImagesShared = m_checkImagesShared;
    Destroy();
    // Has to be off while the menu is rebuilt: PlaceItem would otherwise shift record indexes and
    // rewrite popup captions after each added item.
    m_loadedFromTemplate = false;
    if (!CreatePopupMenu())
        return false;
    m_checkImages = checkImages;
    m_checkImagesShared = checkImagesShared;

    // A stack of the menus being filled, with this menu at the bottom. Each popup is pushed when
    // its item is added, so the items that follow land in it.
    QList<BCMenu*> levels{this};
    for (const tagMenuTemplateItem& item : items) {
        BCMenu* level = levels.back();
        // MF_END only marks the last item of a level in the template and is no state of the item
        // itself.
        const unsigned flags = item.flags & ~MF_END;
        if (flags & MF_POPUP) {
            auto* popup = new BCMenu;
            ShareCheckImagesWith(popup);
            popup->CreatePopupMenu();
            if (!level->AppendItem(item.text, flags, reinterpret_cast<quintptr>(popup->m_hMenu))) {
                // The new popup was not attached, so it is deleted by hand; the part already built
                // goes with Destroy. The former contents are gone by then.
                delete popup;
                Destroy();
                return false;
            }
            levels.push_back(popup);
        } else {
            level->AppendItem(item.text, flags, item.id);
        }
        // One item can close several levels: the last entry of a popup that is itself last at the
        // top level closes two. Alignment waits for this point because it needs all the texts of a
        // level.
        for (int k = 0; k < item.levelsEnded && !levels.isEmpty(); ++k) {
            levels.back()->AlignAccelerators();
            levels.pop_back();
        }
    }

    // The top level holds plain string items: its popups are what the holder shows.
    for (int i = 0; i < m_items.size() && i < GetMenuItemCount(); ++i) {
        // Records and native items were just added in pairs, so one index serves both. Writing the
        // items again without MF_OWNERDRAW turns them into strings, and the record flags are
        // changed to match.
        BCMenuData* record = m_items[i];
        if (record->flags & MF_POPUP) {
            CMenu::ModifyMenu(static_cast<unsigned>(i), MF_POPUP | MF_BYPOSITION, record->commandId, record->GetText());
            record->flags = MF_POPUP | MF_BYPOSITION;
        } else {
            CMenu::ModifyMenu(static_cast<unsigned>(i), MF_BYPOSITION, record->commandId, record->GetText());
            record->flags = MF_BYPOSITION;
        }
    }
    m_loadedFromTemplate = true;
    return true;
}

void BCMenu::AlignAccelerators()
{
    int widest = 0;
    for (const BCMenuData* record : m_items) {
        const QString text = record->GetText();
        const qsizetype tab = text.indexOf(QLatin1Char('\t'));
        // Every item counts towards the width, those without an accelerator too. If each character
        // were 8 wide, "Open" and "Save As" would give 64 for "Save As" and its blank; "Open" then
        // gets four blanks and "Save As" one, so both tabs start at 64.
        widest = qMax(widest, MenuTextWidth((tab >= 0 ? text.left(tab) : text) + QLatin1Char(' ')));
    }
    for (BCMenuData* record : m_items) {
        const QString text = record->GetText();
        const qsizetype tab = text.indexOf(QLatin1Char('\t'));
        if (tab < 0)
            continue;
        QString padded = text.left(tab);
        int width = MenuTextWidth(padded);
        while (width < widest) {
            const int wider = MenuTextWidth(padded + QLatin1Char(' '));
            // A font whose blank has no width cannot pad the text; stop rather than loop.
            if (wider <= width)
                break;
            padded += QLatin1Char(' ');
            width = wider;
        }
        record->SetText(padded + text.mid(tab));
    }
}

int BCMenu::CountLeadingItems() const
{
    if (!m_loadedFromTemplate)
        return 0;
    const int count = GetMenuItemCount();
    for (int i = 0; i < count; ++i) {
        const QString native = GetMenuString(static_cast<unsigned>(i), MF_BYPOSITION);
        // Owner-drawn items and separators can have an empty caption, which would match any record
        // without text and give a wrong shift.
        if (native.isEmpty())
            continue;
        // The first caption found among the records fixes the shift: native item 3 matching record
        // 1 means 2 leading items. A negative difference counts as 0, as does finding no match.
        for (int j = 0; j < m_items.size(); ++j)
            if (m_items[j]->GetText() == native)
                return i >= j ? i - j : 0;
    }
    return 0;
}

void BCMenu::RefreshPopupCaptions()
{
    const int count = GetMenuItemCount();
    // Both indexes advance together from the shift on, so each native item meets its own record
    // only if the two lists run in the same order.
    for (int i = CountLeadingItems(), j = 0; i < count && j < m_items.size(); ++i, ++j) {
        if (!(GetMenuState(static_cast<unsigned>(i), MF_BYPOSITION) & MF_POPUP))
            continue;
        // The popup's present handle is stated again along with the caption, so the item still
        // opens the same popup.
        CMenu::ModifyMenu(static_cast<unsigned>(i), MF_POPUP | MF_BYPOSITION,
                          reinterpret_cast<quintptr>(GetSubMenu(i)), m_items[j]->GetText());
    }
}

// ---- toolbars ----

bool BCMenu::LoadToolbar(unsigned id)
{
    BCMenuToolBar toolbar;
    if (!toolbar.LoadToolBarResource(id))
        return false;
    // The image size only grows, and it is settled before the scratch list is made so that the
    // list is created in the final size.
    m_imageWidth = qMax(m_imageWidth, toolbar.m_imageWidth);
    m_imageHeight = qMax(m_imageHeight, toolbar.m_imageHeight);
    CImageList scratch;
    scratch.Create(m_imageWidth, m_imageHeight, ILC_COLORDDB | ILC_MASK, 1, 1);
    if (scratch.Add(toolbar.GetBitmap(), EffectiveMaskColor()) < 0)
        return false;
    for (int i = 0; i < toolbar.GetCount(); ++i) {
        const unsigned command = toolbar.GetItemID(i);
        // Buttons whose command is not in the menu are passed over. The null text leaves the
        // item's caption alone.
        if (command != 0 && GetMenuState(command, MF_BYCOMMAND) != kNoMenuItem)
            ModifyItemImage(QString(), command, &scratch, toolbar.GetImageIndex(i));
    }
    return true;
}

bool BCMenu::LoadToolbars(const unsigned* ids, int count)
{
    bool all = true;
    // LoadToolbar stands left of the && so that the remaining toolbars are still loaded after one
    // fails. A null list loads nothing and gives true.
    for (int i = 0; ids && i < count; ++i)
        all = LoadToolbar(ids[i]) && all;
    return all;
}

bool BCMenu::AddToolbarImages(const BCMenuToolBar* toolbar, unsigned bitmapId)
{
    if (!toolbar)
        return false;
    for (int i = 0; i < toolbar->GetCount(); ++i) {
        const unsigned command = toolbar->GetItemID(i);
        int position = -1;
        BCMenu* holder = command != 0 ? FindCommand(command, position) : nullptr;
        const int index = holder ? holder->RecordIndexAt(position, command) : -1;
        if (index < 0)
            continue;
        BCMenuData* record = holder->m_items[index];
        // The record gets a list made from the whole bitmap, so its image index is the button's
        // index in that bitmap, not 0 as in GiveOwnImage.
        auto own = std::make_unique<CImageList>();
        own->Create(m_imageWidth, m_imageHeight, ILC_COLORDDB | ILC_MASK, 1, 1);
        if (AddBitmapResource(own.get(), bitmapId)) {
            record->ownImages = std::move(own);
            record->imageSource = static_cast<int>(bitmapId);
            record->ownImageIndex = toolbar->GetImageIndex(i);
        } else {
            record->ownImages.reset();
            record->imageSource = -1;
            record->ownImageIndex = -1;
        }
        // Earlier flags are cleared, but a check or grayed state on the item survives, because
        // RestateItem reads it from the native item.
        record->flags = MF_OWNERDRAW;
        holder->RestateItem(position, record);
    }
    return true;
}

// ---- records and native items ----

void BCMenu::Synchronize()
{
    // Rebuilds m_items to follow the native items one for one. Each native item claims a record
    // not yet taken, or gets a new one; records left unclaimed are freed at the end.
    for (BCMenuData* record : m_items)
        record->synced = false;
    // Skipping claimed records lets equal items each get their own: three separators take three
    // different records with command 0, in list order.
    const auto claim = [this](auto matches) -> BCMenuData* {
        for (BCMenuData* record : m_items)
            if (!record->synced && matches(record))
                return record;
        return nullptr;
    };
    QList<BCMenuData*> ordered;
    const int count = GetMenuItemCount();
    for (int i = 0; i < count; ++i) {
        const unsigned position = static_cast<unsigned>(i);
        const unsigned state = GetMenuState(position, MF_BYPOSITION);
        const QString native = GetMenuString(position, MF_BYPOSITION);
        BCMenuData* record = nullptr;
        bool made = false;
        // Tested before MF_SEPARATOR because a popup's item count shares the bits in which that
        // flag lies.
        if (state & MF_POPUP) {
            const auto popup = reinterpret_cast<quintptr>(GetSubMenu(i));
            record = claim([popup](const BCMenuData* r) { return r->commandId == popup; });
            if (!record) {
                record = new BCMenuData;
                // The low byte keeps the state flags and drops the item count held above it.
                record->flags = (state & 0xFF) | MF_BYPOSITION | MF_POPUP | MF_OWNERDRAW;
                record->commandId = popup;
                made = true;
            }
            // An empty native caption must not wipe out the text the record already holds.
            if (!native.isEmpty())
                record->SetText(native);
        } else if (state & MF_SEPARATOR) {
            record = claim([](const BCMenuData* r) { return r->commandId == 0; });
            if (!record) {
                record = new BCMenuData;
                record->flags = MF_SEPARATOR | MF_OWNERDRAW | MF_BYPOSITION;
                record->SetText(QLatin1String(""));
                made = true;
            } else {
                RestateItem(i, record);
            }
        } else {
            const unsigned id = GetMenuItemID(i);
            record = claim([id](const BCMenuData* r) { return r->commandId == id && !(r->flags & MF_POPUP); });
            if (!record) {
                record = new BCMenuData;
                record->commandId = id;
                made = true;
            }
            record->flags = state | MF_OWNERDRAW | MF_BYPOSITION;
            if (!native.isEmpty())
                record->SetText(native);
            if (!made)
                RestateItem(i, record);
        }
        record->synced = true;
        ordered.push_back(record);
        // A new record is not yet known to its native item. Stating the item again attaches it and
        // makes the item owner-drawn.
        if (made && (record->flags & MF_OWNERDRAW))
            RestateItem(i, record);
    }
    // Freed before the list is replaced, while the old list still reaches them. From here on,
    // record i belongs to the native item at position i.
    for (BCMenuData* record : m_items)
        if (!record->synced)
            delete record;
    m_items = ordered;
}

// ---- keyboard mnemonics ----

LRESULT BCMenu::OnMenuChar(unsigned ch, unsigned flags, CMenu* menu)
{
    auto* owner = dynamic_cast<BCMenu*>(menu);
    // Only a popup that is a BCMenu is answered. A result of 0 has MNC_IGNORE in its high word,
    // which leaves the key unhandled.
    if (!owner || !(flags & MF_POPUP))
        return 0;
    // The key s becomes "&s", which is found in "&Save" once both are in lower case.
    const QString key = (QStringLiteral("&") + QChar(static_cast<char16_t>(ch))).toLower();
    // The result below gives a record index as the item's position, which is right only while the
    // lists are in step. Differing counts show that they are not.
    if (owner->GetMenuItemCount() != owner->m_items.size())
        owner->Synchronize();
    for (int i = 0; i < owner->m_items.size(); ++i)
        if (owner->m_items[i]->GetText().toLower().contains(key))
            return static_cast<LRESULT>(i) | (MNC_EXECUTE << 16);
    return 0;
}

LRESULT BCMenu::MenuChar(unsigned ch, unsigned flags)
{
    return OnMenuChar(ch, flags, this);
}
