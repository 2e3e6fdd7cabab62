#pragma once
// Owner-drawn popup menus: a column of item images on the left, check and radio marks, embossed
// images of disabled items, the text with its accelerator part right-aligned, in one of two looks
// (the classic look and the XP look) chosen when an item is drawn. Item images come from toolbar
// resources, bitmap resources, bitmaps, image lists or colour swatches; menu templates are read
// here so that every popup level is a menu of this class.
//
// The native menu is a QMenu made by CreatePopupMenu (ui/Menu.h) and destroyed with the object, so
// a BCMenu without a handle is a state of its own. The menu's style hands each owner-drawn item to
// MeasureItem and DrawItem with the item's record as item data; the popup's key presses go
// through OnMenuChar. User-interface thread only; the class-wide state is unguarded.

#include "app/Colorref.h"
#include "ui/ImageList.h"
#include "ui/Menu.h"

#include <QImage>
#include <QList>
#include <QPair>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>

class QPainter;

// One item of a menu: its text and where its image comes from.
class BCMenuData {
public:
    // Copies the text (a null text: none).
    void SetText(const QString& value) { text = value; }
    // The text; empty when there is none.
    QString GetText() const { return text.isNull() ? QString(QLatin1String("")) : text; }

    QString text;                          // the part after the first tab is the accelerator text
    int ownImageIndex = -1;                // index into ownImages; -1 none
    int sharedImageIndex = -1;             // index into BCMenu::SharedImages; -1 none
    bool reserved = false;                 // never set by the menu
    int imageSource = -1;                  // -1 no own image; 0 a copied image; else the bitmap id
    unsigned flags = 0;                    // the flags the item was made with
    quintptr commandId = 0;                // command id, the submenu's handle for a popup, 0 separator
    bool synced = false;                   // mark used by BCMenu::Synchronize
    std::unique_ptr<CImageList> ownImages; // the item's own images
    void* userData = nullptr;              // free for callers; the menu never reads it
};

// Draws into an off-screen image of a rectangle and copies it to the target in one step when
// destroyed (on a printer it draws straight onto the target).
class BCMenuMemDC {
public:
    BCMenuMemDC(QPainter* target, const QRect& rect);
    ~BCMenuMemDC();
    BCMenuMemDC(const BCMenuMemDC&) = delete;
    BCMenuMemDC& operator=(const BCMenuMemDC&) = delete;

    // The painter to draw with, in the target's coordinates.
    QPainter* dc() { return m_offscreen ? m_painter.get() : m_target; }
    bool IsOffscreen() const { return m_offscreen; }

private:
    QPainter* m_target;
    QRect m_rect;
    bool m_offscreen;
    QImage m_image;
    std::unique_ptr<QPainter> m_painter;
};

// A toolbar resource read for its images: no window, only its buttons, image size and bitmap.
class BCMenuToolBar {
public:
    // Reads the toolbar record of the id and its bitmap (system colours mapped); false, with
    // nothing changed, when either is missing or the record is damaged.
    bool LoadToolBarResource(unsigned id);

    int GetCount() const { return static_cast<int>(m_buttons.size()); }
    // The button's command id (0 a separator); 0 outside the buttons.
    unsigned GetItemID(int index) const;
    // The first button of the command; -1 when none.
    int CommandToIndex(unsigned id) const;
    // The button's picture in the bitmap, counted without the separators; -1 for a separator.
    int GetImageIndex(int index) const;
    const QImage& GetBitmap() const { return m_bitmap; }

    int m_imageWidth = 0;   // from the last record loaded
    int m_imageHeight = 0;

private:
    QList<unsigned> m_buttons;
    QImage m_bitmap;
};

class BCMenu : public CMenu {
public:
    BCMenu();
    ~BCMenu() override;

    // ---- settings ----
    void SetImageSize(int width, int height);
    void SetMaskColor(COLORREF colour);
    void ClearMaskColor();
    void SetEmbossDib(bool on) { m_embossDib = on; }
    bool GetEmbossDib() const { return m_embossDib; }
    // The transparent colour of added bitmaps: the mask colour when set, else the 3D face.
    COLORREF EffectiveMaskColor() const;

    // Frees everything: the popups of this class, the records, the check images (unless shared)
    // and the native menu. Also run by the destructor and by every template load.
    virtual void Destroy();

    // ---- class-wide ----
    static void SetDrawModes(int mode);
    static bool IsOwnedPopup(HMENU menu);
    // Each channel moved toward white (black) by the factor; a factor outside (0, 1] leaves the
    // colour as it is.
    static COLORREF BlendTowardWhite(COLORREF colour, double factor);
    static COLORREF BlendTowardBlack(COLORREF colour, double factor);
    static bool HasNewShell();
    static bool IsXPLuna();
    static bool IsClassicThemeSelected();
    // Whether items are drawn in the XP look (the draw mode in effect is 1).
    static bool IsXPLookActive();

    // ---- measuring and drawing ----
    // The width of the text in the menu font; each tab counts as the image width, the room the
    // accelerator text leaves at its right.
    int MenuTextWidth(const QString& text) const;
    void MeasureItem(MEASUREITEMSTRUCT* measure) override;
    void DrawItem(DRAWITEMSTRUCT* draw) override;
    void DrawClassic(DRAWITEMSTRUCT* draw);
    void DrawXP(DRAWITEMSTRUCT* draw);
    void PaintRadioMark(QPainter* dc, int x, int y, COLORREF colour);
    void PaintCheckMark(QPainter* dc, int x, int y, COLORREF colour);
    void PaintClassicCheck(QPainter* dc, const QRect& box, bool selected, bool radio);
    void PaintXPCheck(QPainter* dc, const QRect& box, bool radio, COLORREF highlight);
    // Disabled images: the bitmap (a picture on the 3D face) is drawn embossed at (x, y) over bg.
    static void EmbossDib(QPainter* dc, int x, int y, int width, int height, const QImage& bitmap, COLORREF bg);
    static void EmbossRop(QPainter* dc, int x, int y, int width, int height, const QImage& bitmap, COLORREF bg);

    // Which image an item shows.
    struct ItemImage {
        const CImageList* list = nullptr;
        int index = -1;
        bool shown = false;    // the item shows an image
        bool shaded = false;   // it has faded and shadow copies (the XP look uses them)
        int faded = -1;
        int shadow = -1;
    };
    ItemImage GetItemImage(const BCMenuData* record) const;

    // ---- images ----
    // The entry drawn over a bitmap of the menu's image size filled with the 3D face.
    QImage IconToBitmap(const CImageList* list, int index) const;
    // Every pixel but the 3D face blended 0.3 toward white / made the 3D shadow (blended 0.49
    // toward white off XP Luna).
    QImage MakeFadedBitmap(const QImage& bitmap) const;
    QImage MakeShadowBitmap(const QImage& bitmap) const;
    // Adds the bitmap resource to the list with the mask colour (a 16-colour bitmap with the
    // system colours mapped), and with the XP look and shaded images a faded and a shadow copy of
    // the list's entry 0. False when the bitmap is missing or cannot be added.
    bool AddBitmapResource(CImageList* list, unsigned id);
    // Makes own a one-entry list of the source's entry (with its shaded copies as above); false
    // for a missing list or an index outside it.
    bool CopyImage(const CImageList* source, int index, CImageList* own);
    // Puts the entry into SharedImages under the command (replacing the command's entries when it
    // has some); the entry's index there, -1 when there is no such entry.
    int AddSharedImage(const CImageList* list, int index, unsigned command);
    static int SharedImageIndex(unsigned command);
    // The command's picture in the toolbar's bitmap; -1 when the toolbar, its bitmap or the
    // command is missing.
    int FindToolbarImage(unsigned command, unsigned toolbarId);

    // ---- adding items ----
    // Id 0 makes a separator; a popup item gives its submenu's handle as id. Toolbar id -1: the
    // image the command has among the shared images, else the command's picture of that toolbar.
    bool AppendItem(const QString& text, unsigned flags = MF_OWNERDRAW, quintptr id = 0, int toolbarId = -1);
    bool AppendItemImage(const QString& text, unsigned flags, quintptr id, const CImageList* list, int index);
    bool AppendItemBitmap(const QString& text, unsigned flags, quintptr id, const QImage& bitmap);
    // By position (MF_BYPOSITION, kNoMenuItem for the end) or before the item of a command.
    bool InsertItem(unsigned item, const QString& text, unsigned flags = MF_OWNERDRAW, quintptr id = 0,
                    int toolbarId = -1);
    bool InsertItemImage(unsigned item, const QString& text, unsigned flags, quintptr id, const CImageList* list,
                         int index);
    bool InsertItemBitmap(unsigned item, const QString& text, unsigned flags, quintptr id, const QImage& bitmap);

    // ---- changing items ----
    // Every item of the command, in any submenu of this class, becomes owner-drawn with the text (a
    // null text keeps its own) and the image. False when no item has the command.
    bool ModifyItem(const QString& text, unsigned id, int toolbarId = -1);
    bool ModifyItemImage(const QString& text, unsigned id, const CImageList* list, int index);
    bool ModifyItemBitmap(const QString& text, unsigned id, const QImage& bitmap);
    // The image becomes a swatch: fill, 1-pixel border and hatch (0..5, or -1 for none), of the
    // swatch size centred on the mask colour (null: the whole image).
    bool ModifyItemSwatch(const QString& text, unsigned id, COLORREF fill, COLORREF border, int hatch = -1,
                          const QSize* swatchSize = nullptr);
    QImage MakeSwatchBitmap(COLORREF fill, COLORREF border, int hatch, const QSize* swatchSize) const;
    // The first record with the text gets the new text (unless null) and, for a bitmap id of 0 or
    // more, an own image of that bitmap. False when no record has the text.
    bool ModifyItemByText(const QString& text, const QString& newText, int bitmapId);
    bool SetItemText(unsigned item, const QString& text, unsigned flags);
    bool GetItemText(unsigned item, QString* text, unsigned flags) const;

    // ---- removing items ----
    bool RemoveItem(unsigned item, unsigned flags);
    bool DeleteItem(unsigned item, unsigned flags);
    // The first item with the text, and for kind 1 and 2 the item before it, for kind 3 the two
    // before it; its index, -1 when no item has the text (nothing removed).
    int RemoveItemByText(const QString& text, int kind);
    int DeleteItemByText(const QString& text, int kind);

    // ---- popups and searches ----
    BCMenu* AddPopup(const QString& text);
    HMENU FindPopupByText(const QString& text) const;
    BCMenu* FindOwnPopupByText(const QString& text) const;
    BCMenuData* FindItemByText(const QString& text) const;
    BCMenuData* FindItemByCommand(unsigned id) const;
    int FindItemIndexByText(const QString& text) const;
    // The menu of this class holding the command (depth first) and its position there.
    BCMenu* FindCommand(unsigned id, int& position);
    using VisitedItems = QList<QPair<BCMenu*, int>>;
    // The next holder of the command whose (menu, position) is not among the visited.
    BCMenu* FindNextCommand(unsigned id, const VisitedItems& visited, int& position);

    // ---- templates, toolbars, marks ----
    virtual bool LoadMenuById(unsigned id);
    virtual bool LoadMenuByName(const QString& name);
    bool LoadToolbar(unsigned id);
    bool LoadToolbars(const unsigned* ids, int count);
    bool AddToolbarImages(const BCMenuToolBar* toolbar, unsigned bitmapId);
    void SetCheckImages(int normal, int selected);
    void Synchronize();
    void AlignAccelerators();
    int CountLeadingItems() const;
    void RefreshPopupCaptions();
    static LRESULT OnMenuChar(unsigned ch, unsigned flags, CMenu* menu);
    LRESULT MenuChar(unsigned ch, unsigned flags) override;

    // ---- the menu's records and settings ----
    QList<BCMenuData*> m_items;            // one record per owner-drawn item, owned
    QList<HMENU> m_popups;                 // popups appended or inserted into this menu
    int m_imageWidth = 16;
    int m_imageHeight = 15;
    COLORREF m_maskColor = 0xC0C0C0;       // RGB(192, 192, 192)
    bool m_maskColorSet = false;
    bool m_embossDib = false;
    std::shared_ptr<CImageList> m_checkImages;  // image 0 normal, image 1 selected
    bool m_checkImagesShared = false;      // the list came from the parent menu
    int m_checkImageSelected = -1;
    int m_checkImageNormal = -1;
    bool m_loadedFromTemplate = false;

    // ---- class-wide state ----
    static int ShellClass;                 // 1 here: the class of every system after XP
    static int ClassicDrawMode;
    static int XPDrawMode;
    static bool ClassicSelectDisabled;
    static bool XPSelectDisabled;
    static bool XPShadedImages;
    static CImageList SharedImages;        // made on first use at the adding menu's image size
    static QList<unsigned> SharedImageIds;
    static QList<HMENU> OwnedPopupHandles;

private:
    BCMenuData* NewRecord(const QString& text, unsigned flags, quintptr id, int toolbarId);
    bool PlaceItem(unsigned position, const QString& text, unsigned flags, quintptr id, int toolbarId,
                   BCMenuData** made);
    bool GiveOwnImage(BCMenuData* record, const CImageList* list, int index);
    int SharedImageFromToolbar(unsigned command, unsigned toolbarId);
    template <typename ImageSource>
    bool ModifyCommandItems(const QString& text, unsigned id, ImageSource imageSource);
    int RecordIndexAt(int position, quintptr id) const;
    void RestateItem(int position, BCMenuData* record);
    bool TakeItem(unsigned item, unsigned flags, bool deleting);
    int TakeItemByText(const QString& text, int kind, bool deleting);
    void ShadeIntoList(CImageList* list, const QImage& bitmap);
    void ShareCheckImagesWith(BCMenu* popup) const;
    void DrawItemText(QPainter* dc, const QRect& textRect, const QString& text, COLORREF colour);
};
