/*
 * Turns plain rows of data into live ribbon widgets, so that a UI test can describe its ribbon as
 * a table and then drive it. BuildRibbon walks a table such as the one from ThreeCategories and
 * gets its elements from MakeElement, while separators go straight to the panel. Frame supplies
 * the surroundings: its window owns the widgets, and one router serves both the ribbon and the
 * status bar. The order is to construct a Frame, fill its ribbon, call Show and then read
 * geometry, because Show lays out both bars once the window has its size.
 */
#pragma once
// A ribbon built from a table of categories, panels and elements, in a window with a status
// bar, shown on the offscreen screen.

#include "ui/CommandRouter.h"
#include "ui/ImageStrip.h"
#include "ui/RibbonBar.h"
#include "ui/RibbonButton.h"
#include "ui/RibbonCategory.h"
#include "ui/RibbonCheckBox.h"
#include "ui/RibbonComboBox.h"
#include "ui/RibbonPanel.h"
#include "ui/RibbonStatusBar.h"

#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <vector>

namespace uitest {

// Large and Small both become a CRibbonButton; Separator stands for a call on the panel and yields
// no element.
enum class Kind { Large, Small, Check, Combo, Separator };

// The text is a bare pointer, so it has to stay valid until BuildRibbon has converted it to a
// QString; string literals do.
struct SubItem {
    uint id;
    const char* text;
};

struct ElementRow {
    Kind kind;
    uint id;
    const char* text;
    // Read for buttons only; the check box, combo and separator rows carry -1.
    int image;
    std::vector<SubItem> menu;  // drop-down items (buttons), or combo items with their id as data
};

struct PanelRow {
    const char* name;
    std::vector<ElementRow> elements;
};

struct CategoryRow {
    const char* name;
    std::vector<PanelRow> panels;
};

// No element or drop-down id occurs twice, so a lookup by 33220 has one answer until a test adds a
// duplicate on purpose. The combo's data values differ from the row positions ("Korean" is row 1
// with data 4), so mixing up the two shows.
inline std::vector<CategoryRow> ThreeCategories()
{
    return {
        {"Software",
         {{"Link",
           {{Kind::Large, 33220, "Connect", 4, {}},
            {Kind::Large, 33221, "Disconnect", 12, {}},
            {Kind::Large, 33200, "Comms", 30, {}},
            {Kind::Large, 33223, "Exit", 10, {}}}}}},
        {"Basic",
         {{"Settings",
           {{Kind::Large, 33206, "New window", 15, {}},
            {Kind::Small, 33230, "Close all", 42, {}},
            {Kind::Small, 33235, "Lock", 47, {}},
            {Kind::Small, 33237, "To top", 53, {}},
            {Kind::Separator, 0, "", -1, {}},
            {Kind::Check, 33225, "Quick bar", -1, {}}}},
          {"Screen control",
           {{Kind::Large, 33329, "Window mode", 33, {}},
            {Kind::Large, 33330, "Pass-through", 34, {{33187, "INPUT-1"}, {33188, "INPUT-2"}}},
            {Kind::Small, 33331, "On", 35, {}},
            {Kind::Small, 33332, "Off", 36, {{33401, "Parameters"}}}}}}},
        {"Tools",
         {{"Management",
           {{Kind::Large, 33207, "EDID", 27, {{33166, "EDID(128)"}, {33167, "EDID(256)"}}},
            {Kind::Large, 33116, "Users", 6, {}}}},
          {"Language",
           {{Kind::Combo, 33118, "", -1, {{2, "English"}, {4, "Korean"}, {0, "Simplified Chinese"}}}}}}},
    };
}

// Returns a new element for the caller to hand on, or nullptr for a separator.
inline CRibbonElement* MakeElement(const ElementRow& row)
{
    switch (row.kind) {
    case Kind::Large:
    case Kind::Small: {
        // A large button passes its index twice and a small one passes -1 as the second: "Connect"
        // gives 4 and 4, "Close all" gives 42 and -1.
        auto* button = new CRibbonButton(row.id, QString::fromUtf8(row.text), row.image,
                                         row.kind == Kind::Large ? row.image : -1);
        for (const SubItem& item : row.menu)
            button->AddSubItem(item.id, QString::fromUtf8(item.text));
        return button;
    }
    case Kind::Check:
        return new CRibbonCheckBox(row.id, QString::fromUtf8(row.text));
    case Kind::Combo: {
        auto* combo = new CRibbonComboBox(row.id, true, 120);
        for (const SubItem& item : row.menu)
            combo->AddItem(QString::fromUtf8(item.text), item.id);
        return combo;
    }
    case Kind::Separator:
        return nullptr;
    }
    return nullptr;
}

// Appends the table's categories; returns them in order.
inline std::vector<CRibbonCategory*> BuildRibbon(CRibbonBar& bar, const std::vector<CategoryRow>& table,
                                                 const QImage& small = CImageStrip::DrawStrip(80, 16),
                                                 const QImage& large = CImageStrip::DrawStrip(80, 32))
{
    std::vector<CRibbonCategory*> categories;
    for (const CategoryRow& c : table) {
        CRibbonCategory* category = bar.AddCategory(QString::fromUtf8(c.name), small, large);
        for (const PanelRow& p : c.panels) {
            CRibbonPanel* panel = category->AddPanel(QString::fromUtf8(p.name));
            for (const ElementRow& e : p.elements) {
                // Tested before MakeElement is called, so its nullptr for separators never reaches
                // Add.
                if (e.kind == Kind::Separator)
                    panel->AddSeparator();
                else
                    panel->Add(MakeElement(e));
            }
        }
        categories.push_back(category);
    }
    // One pass once the whole table is in; elements added later need another, which Frame::Show
    // also gives.
    bar.RecalcLayout();
    return categories;
}

// Counts down so that a removal can't shift an index still to come: with four categories it
// removes 3, 2 and 1 and leaves 0. With one category or none the loop doesn't run.
inline void RemoveFromIndexOneUp(CRibbonBar& bar)
{
    for (int i = bar.GetCategoryCount() - 1; i >= 1; --i)
        bar.RemoveCategory(i);
}

// A frame-like window: the ribbon on top, an empty view, the status bar at the bottom.
struct Frame {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    CCommandRouter router;
    CRibbonBar* ribbon = nullptr;
    CRibbonStatusBar* status = nullptr;
    QWidget* view = nullptr;

    explicit Frame(QSize size = QSize(1100, 360))
    {
        // The layout belongs to the window, so addWidget makes the window the parent and owner of
        // the three raw pointers; nothing here deletes them.
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        ribbon = new CRibbonBar;
        status = new CRibbonStatusBar;
        view = new QWidget;
        // A plain child widget doesn't fill its own background, so without this the palette colour
        // below wouldn't be painted.
        view->setAutoFillBackground(true);
        QPalette palette = view->palette();
        palette.setColor(QPalette::Window, QColor(0x5a, 0x60, 0x6b));
        view->setPalette(palette);
        layout->addWidget(ribbon);
        // The stretch of 1 gives the view the height that the two bars leave over.
        layout->addWidget(view, 1);
        layout->addWidget(status);
        ribbon->SetCommandRouter(&router);
        status->SetCommandRouter(&router);
        window->resize(size);
    }

    // Makes the category at the ribbon's index active and lays it out now.
    void ShowCategory(int index)
    {
        // On a bar filled from ThreeCategories the table's first category is at index 1 and
        // "Tools" at 3.
        ribbon->SetActiveCategory(ribbon->GetCategory(index));
        ribbon->RecalcLayout();
    }

    void Show()
    {
        window->show();
        ribbon->RecalcLayout();
        status->RecalcLayout();
    }
};

}  // namespace uitest
