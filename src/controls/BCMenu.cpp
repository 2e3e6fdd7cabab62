// The owner-drawn menu's settings, class-wide state, images and toolbar resources (its drawing is
// in BCMenuDraw.cpp, its items, templates and keys in BCMenuItems.cpp).
#include "controls/BCMenu.h"

#include "controls/ControlResources.h"
#include "controls/MenuResources.h"
#include "platform/Registry.h"
#include "ui/SystemMetrics.h"

#include <QPainter>

namespace {

// Linux stands where every Windows after XP stands: class 1, no new shell, never XP Luna.
int ComputeOwnerMenuShellClass()
{
    return 1;
}

// COLORREF holds red in its lowest byte and QRgb holds blue there, so the channels are taken apart
// and not copied: 0x0000FF becomes opaque red, 0xFFFF0000.
QRgb OwnerMenuRgb(COLORREF colour)
{
    return qRgb(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}

COLORREF OwnerMenuColorref(QRgb rgb)
{
    return static_cast<COLORREF>(qRed(rgb)) | (static_cast<COLORREF>(qGreen(rgb)) << 8) |
           (static_cast<COLORREF>(qBlue(rgb)) << 16);
}

// Each channel through the blend, truncated; a factor outside (0, 1] leaves the colour.
template <typename Blend>
COLORREF BlendOwnerMenuChannels(COLORREF colour, double factor, Blend blend)
{
    // Written as a negation so that a NaN factor also returns the colour unchanged.
    if (!(factor > 0.0 && factor <= 1.0))
        return colour;
    COLORREF result = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        result |= static_cast<COLORREF>(static_cast<int>(blend(static_cast<int>((colour >> shift) & 0xFF)))) << shift;
    return result;
}

// Every pixel but the 3D face replaced by what the function makes of it. The face is read back
// from a filled scratch bitmap, as the device renders it.
template <typename Recolour>
QImage RecolourOwnerMenuBitmap(const QImage& bitmap, Recolour recolour)
{
    QImage probe(2, 2, QImage::Format_RGB32);
    probe.fill(QColor(OwnerMenuRgb(GetSysColor(COLOR_3DFACE))));
    // The scratch bitmap has the same format as the result below, so the face colour can be
    // compared exactly with its pixels.
    const QRgb face = probe.pixel(1, 1);
    QImage result = bitmap.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        // Face pixels count as background. They must survive unchanged, because
        // OwnerMenuFaceMasked later finds them by that colour to make them transparent.
        for (int x = 0; x < result.width(); ++x)
            if (line[x] != face)
                line[x] = OwnerMenuRgb(recolour(OwnerMenuColorref(line[x]))) | 0xFF000000u;
    }
    return result;
}

// A bitmap with its 3D-face pixels transparent, as an icon for lists of another size.
QImage OwnerMenuFaceMasked(const QImage& bitmap)
{
    // The one-image list serves only to turn the face colour into a mask; index 0 is the bitmap
    // just added.
    CImageList list;
    list.Create(bitmap.width(), bitmap.height(), ILC_MASK, 1, 1);
    list.Add(bitmap, GetSysColor(COLOR_3DFACE));
    return list.ExtractIcon(0);
}

// A 16-colour bitmap as the system colours would show it: black, dark grey, light grey and white
// become the button text, 3D shadow, 3D face and 3D highlight.
QImage MapOwnerMenuSysColours(const QImage& bitmap)
{
    // An image without a colour table has no palette to map and comes back as it is.
    if (bitmap.colorCount() == 0)
        return bitmap;
    static const struct {
        QRgb from;
        int to;
    } kMapping[] = {
        {qRgb(0, 0, 0), COLOR_BTNTEXT},
        {qRgb(128, 128, 128), COLOR_3DSHADOW},
        {qRgb(192, 192, 192), COLOR_3DFACE},
        {qRgb(255, 255, 255), COLOR_3DHILIGHT},
    };
    QImage mapped = bitmap;
    QList<QRgb> table = mapped.colorTable();
    // Only the palette changes, not the pixels. Alpha is forced to opaque before comparing because
    // the qRgb values in the mapping are opaque.
    for (QRgb& entry : table)
        for (const auto& map : kMapping)
            if ((entry | 0xFF000000u) == map.from)
                entry = OwnerMenuRgb(GetSysColor(map.to)) | 0xFF000000u;
    mapped.setColorTable(table);
    return mapped;
}

}  // namespace

int BCMenu::ShellClass = ComputeOwnerMenuShellClass();
int BCMenu::ClassicDrawMode = 0;
int BCMenu::XPDrawMode = 1;
bool BCMenu::ClassicSelectDisabled = true;
bool BCMenu::XPSelectDisabled = false;
bool BCMenu::XPShadedImages = true;
CImageList BCMenu::SharedImages;
// Runs parallel to SharedImages, one command id per image. A shaded command fills three
// neighbouring places with its plain, faded and shadow images, so its id appears three times in a
// row.
QList<unsigned> BCMenu::SharedImageIds;
QList<HMENU> BCMenu::OwnedPopupHandles;

BCMenu::BCMenu() = default;

BCMenu::~BCMenu()
{
    Destroy();
}

void BCMenu::SetImageSize(int width, int height)
{
    m_imageWidth = width;
    m_imageHeight = height;
}

void BCMenu::SetMaskColor(COLORREF colour)
{
    m_maskColor = colour;
    m_maskColorSet = true;
}

void BCMenu::ClearMaskColor()
{
    m_maskColorSet = false;
}

COLORREF BCMenu::EffectiveMaskColor() const
{
    // A separate flag tells whether a mask was set, since every colour value, black included, is a
    // valid mask.
    return m_maskColorSet ? m_maskColor : GetSysColor(COLOR_3DFACE);
}

void BCMenu::Destroy()
{
    // The class-wide list must forget the handle before the menu goes, or IsOwnedPopup would still
    // claim it afterwards.
    if (m_hMenu)
        OwnedPopupHandles.removeAll(m_hMenu);
    for (qsizetype i = m_popups.size() - 1; i >= 0; --i) {
        HMENU popup = m_popups[i];
        OwnedPopupHandles.removeAll(popup);
        // Deleting a submenu object runs its own Destroy, so nested popups are released from here
        // downwards. A menu listed among its own popups must not delete itself.
        if (auto* object = dynamic_cast<BCMenu*>(CMenu::FromHandlePermanent(popup)); object && object != this)
            delete object;
    }
    m_popups.clear();
    qDeleteAll(m_items);
    m_items.clear();
    // A list shared with the parent stays the parent's; the pointer is dropped either way.
    m_checkImages.reset();
    m_checkImagesShared = false;
    DestroyMenu();
}

void BCMenu::SetDrawModes(int mode)
{
    // Both modes are set together, so the look no longer depends on which of them IsXPLookActive
    // picks.
    ClassicDrawMode = mode;
    XPDrawMode = mode;
}

bool BCMenu::IsOwnedPopup(HMENU menu)
{
    return menu && OwnedPopupHandles.contains(menu);
}

COLORREF BCMenu::BlendTowardWhite(COLORREF colour, double factor)
{
    // Moves each channel by the given share of its distance to 255: 100 with factor 0.3 gives
    // 146.5, truncated to 146. White stays white.
    return BlendOwnerMenuChannels(colour, factor, [factor](int channel) { return factor * (255 - channel) + channel; });
}

COLORREF BCMenu::BlendTowardBlack(COLORREF colour, double factor)
{
    // Takes the given share off each channel: 100 with factor 0.5 gives 50, and factor 1 gives
    // black.
    return BlendOwnerMenuChannels(colour, factor, [factor](int channel) { return channel - factor * channel; });
}

bool BCMenu::HasNewShell()
{
    return ShellClass > 1;
}

bool BCMenu::IsClassicThemeSelected()
{
    // The theme cannot change under a running program as far as it cares: asked once.
    static bool probed = false;
    static bool classic = false;
    if (probed)
        return classic;
    // Set before the registry is read, so a missing key or value is remembered as not classic and
    // is not looked up again.
    probed = true;
    platform::RegKey key;
    if (key.Open(QStringLiteral("Software\\Microsoft\\Plus!\\Themes\\Current")) != platform::kRegOk)
        return classic;
    quint32 type = 0;
    QByteArray data;
    if (key.QueryValue(QString(), &type, &data, 260) != platform::kRegOk)
        return classic;
    // The value arrives as UTF-16 bytes, hence half the byte count. A stored terminator has to be
    // cut off, or the comparison of the ending below would fail.
    QString value = QString::fromUtf16(reinterpret_cast<const char16_t*>(data.constData()), data.size() / 2);
    if (const qsizetype zero = value.indexOf(QChar(0)); zero >= 0)
        value.truncate(zero);
    classic = value.endsWith(QStringLiteral("Windows Classic.theme"), Qt::CaseInsensitive);
    return classic;
}

bool BCMenu::IsXPLuna()
{
    // With the shell class 1 computed at start this is false at the first test, and the theme is
    // not asked for.
    return ShellClass == 7 && !IsClassicThemeSelected();
}

bool BCMenu::IsXPLookActive()
{
    // With shell class 1 the classic mode decides. It starts at 0, so the XP look is off, and no
    // shaded copies are made, until the mode is set to 1.
    return (IsXPLuna() ? XPDrawMode : ClassicDrawMode) == 1;
}

BCMenu::ItemImage BCMenu::GetItemImage(const BCMenuData* record) const
{
    ItemImage image;
    if (!record)
        return image;
    int source = record->imageSource;
    image.index = record->ownImageIndex;
    image.list = record->ownImages.get();
    bool shared = false;
    // A record's own image comes first; the shared one is used only when imageSource is negative.
    // Source then becomes 0 so that the test for shown below passes.
    if (source < 0 && record->sharedImageIndex >= 0) {
        source = 0;
        image.index = record->sharedImageIndex;
        image.list = SharedImages.IsCreated() ? &SharedImages : nullptr;
        shared = true;
    }
    image.shown = source != -1 && image.list != nullptr;
    if (!image.shown || !XPShadedImages)
        return image;
    if (shared) {
        const int i = image.index;
        // Three equal ids in a row prove that the shaded copies exist. With ids 7, 7, 7, 9, 9, 9
        // and index 3, faded is 4 and shadow is 5. The bounds are tested before any id is read.
        if (i >= 0 && i + 2 < SharedImageIds.size() && SharedImageIds[i] == SharedImageIds[i + 1] &&
            SharedImageIds[i] == SharedImageIds[i + 2]) {
            image.shaded = true;
            image.faded = i + 1;
            image.shadow = i + 2;
        }
    } else if (image.index == 0 && image.list->GetImageCount() > 2) {
        // ShadeIntoList appends the copies to an own list right after its single plain image,
        // which gives these fixed places.
        image.shaded = true;
        image.faded = 1;
        image.shadow = 2;
    }
    return image;
}

QImage BCMenu::IconToBitmap(const CImageList* list, int index) const
{
    // A QImage with a zero side is null and cannot be painted on, so each side is at least 1.
    QImage bitmap(qMax(1, m_imageWidth), qMax(1, m_imageHeight), QImage::Format_RGB32);
    // The face colour as background is what the recolouring leaves alone, so the area around the
    // icon stays maskable.
    bitmap.fill(QColor(OwnerMenuRgb(GetSysColor(COLOR_3DFACE))));
    if (list) {
        QPainter painter(&bitmap);
        list->Draw(&painter, index, QPoint(0, 0), ILD_NORMAL);
    }
    return bitmap;
}

QImage BCMenu::MakeFadedBitmap(const QImage& bitmap) const
{
    return RecolourOwnerMenuBitmap(bitmap, [](COLORREF colour) { return BlendTowardWhite(colour, 0.3); });
}

QImage BCMenu::MakeShadowBitmap(const QImage& bitmap) const
{
    COLORREF shadow = GetSysColor(COLOR_3DSHADOW);
    if (!IsXPLuna())
        shadow = BlendTowardWhite(shadow, 0.49);
    // The pixel's own colour is ignored: everything but the background turns into one flat shadow
    // colour, which is lightened when Luna is not active.
    return RecolourOwnerMenuBitmap(bitmap, [shadow](COLORREF) { return shadow; });
}

void BCMenu::ShadeIntoList(CImageList* list, const QImage& bitmap)
{
    // Made once when an image is added, so drawing never makes them.
    list->Add(OwnerMenuFaceMasked(MakeFadedBitmap(bitmap)));
    // Must follow the faded copy, because GetItemImage expects faded at 1 and shadow at 2.
    list->Add(OwnerMenuFaceMasked(MakeShadowBitmap(bitmap)));
}

bool BCMenu::AddBitmapResource(CImageList* list, unsigned id)
{
    if (!list)
        return false;
    QImage bitmap = LoadBitmapResource(id);
    if (bitmap.isNull())
        return false;
    if (bitmap.colorCount() == 16)
        bitmap = MapOwnerMenuSysColours(bitmap);
    if (list->Add(bitmap, EffectiveMaskColor()) < 0)
        return false;
    // The copies are made from image 0, so this step counts on a list that was empty before the
    // call.
    if (IsXPLookActive() && XPShadedImages)
        ShadeIntoList(list, IconToBitmap(list, 0));
    return true;
}

bool BCMenu::CopyImage(const CImageList* source, int index, CImageList* own)
{
    // Rejects a bad index before own is created, so a refused call leaves own untouched.
    if (!source || !own || index < 0 || index >= source->GetImageCount())
        return false;
    const QSize size = source->GetImageSize();
    own->Create(size.width(), size.height(), ILC_COLORDDB | ILC_MASK, 1, 1);
    if (own->Add(source->ExtractIcon(index)) < 0)
        return false;
    if (IsXPLookActive() && XPShadedImages)
        ShadeIntoList(own, IconToBitmap(own, 0));
    return true;
}

int BCMenu::AddSharedImage(const CImageList* list, int index, unsigned command)
{
    // The list is shared by all menus, so the image size of the menu that first adds an image
    // fixes it for the others.
    if (!SharedImages.IsCreated())
        SharedImages.Create(m_imageWidth, m_imageHeight, ILC_COLORDDB | ILC_MASK, 1, 1);
    const QImage icon = list ? list->ExtractIcon(index) : QImage();
    if (icon.isNull())
        return -1;
    const bool shaded = IsXPLookActive() && XPShadedImages;
    const int known = static_cast<int>(SharedImageIds.indexOf(command));
    if (known < 0) {
        const int added = SharedImages.Add(icon);
        if (added < 0)
            return -1;
        // The id is recorded only after the image went in; otherwise the two lists would fall out
        // of step.
        SharedImageIds.push_back(command);
        if (shaded) {
            const QImage bitmap = IconToBitmap(list, index);
            SharedImages.Add(OwnerMenuFaceMasked(MakeFadedBitmap(bitmap)));
            SharedImages.Add(OwnerMenuFaceMasked(MakeShadowBitmap(bitmap)));
            SharedImageIds.push_back(command);
            SharedImageIds.push_back(command);
        }
        return added;
    }
    // A known command keeps its place, so shared indices already stored in item records stay
    // valid.
    SharedImages.Replace(known, icon);
    // Shaded copies are refreshed only where the command already has three places. One added
    // without shading keeps its single place, since inserting more would shift the images behind
    // it.
    if (shaded && known + 2 < SharedImageIds.size() && SharedImageIds[known + 1] == command &&
        SharedImageIds[known + 2] == command) {
        const QImage bitmap = IconToBitmap(list, index);
        SharedImages.Replace(known + 1, OwnerMenuFaceMasked(MakeFadedBitmap(bitmap)));
        SharedImages.Replace(known + 2, OwnerMenuFaceMasked(MakeShadowBitmap(bitmap)));
    }
    return known;
}

int BCMenu::SharedImageIndex(unsigned command)
{
    // The first occurrence is the plain image, also for a shaded command; -1 means the command has
    // none.
    return static_cast<int>(SharedImageIds.indexOf(command));
}

int BCMenu::FindToolbarImage(unsigned command, unsigned toolbarId)
{
    BCMenuToolBar toolbar;
    if (!toolbar.LoadToolBarResource(toolbarId))
        return -1;
    const int button = toolbar.CommandToIndex(command);
    return button < 0 ? -1 : toolbar.GetImageIndex(button);
}

int BCMenu::SharedImageFromToolbar(unsigned command, unsigned toolbarId)
{
    const int index = FindToolbarImage(command, toolbarId);
    if (index < 0)
        return -1;
    CImageList scratch;
    scratch.Create(m_imageWidth, m_imageHeight, ILC_COLORDDB | ILC_MASK, 1, 1);
    // Any shaded copies go in behind the toolbar's images, so the index found above still points
    // at the right one.
    if (!AddBitmapResource(&scratch, toolbarId))
        return -1;
    return AddSharedImage(&scratch, index, command);
}

bool BCMenuToolBar::LoadToolBarResource(unsigned id)
{
    tagToolbarRecord record;
    if (!ReadToolbarRecord(LoadToolbarResource(id), &record))
        return false;
    const QImage bitmap = LoadBitmapResource(id);
    if (bitmap.isNull())
        return false;
    // Members change only after both resources were read, so a failed load leaves the toolbar as
    // it was.
    m_bitmap = MapOwnerMenuSysColours(bitmap);
    m_imageWidth = record.width;
    m_imageHeight = record.height;
    m_buttons.clear();
    for (quint16 button : record.ids)
        m_buttons.push_back(button);
    return true;
}

unsigned BCMenuToolBar::GetItemID(int index) const
{
    // An index out of range gives 0, the same value a separator has.
    return index >= 0 && index < m_buttons.size() ? m_buttons[index] : 0u;
}

int BCMenuToolBar::CommandToIndex(unsigned id) const
{
    // Separators are stored as 0, so searching for 0 would return the first separator as if it
    // were a button.
    if (id == 0)
        return -1;
    return static_cast<int>(m_buttons.indexOf(id));
}

int BCMenuToolBar::GetImageIndex(int index) const
{
    if (index < 0 || index >= m_buttons.size() || m_buttons[index] == 0)
        return -1;
    // Separators have no picture in the bitmap, so only real buttons before the index are counted:
    // with ids 10, 0, 11, index 2 gives image 1.
    int image = 0;
    for (int i = 0; i < index; ++i)
        if (m_buttons[i] != 0)
            ++image;
    return image;
}
