// The ribbon's layout: three categories whose panels and elements depend on the logged-in user,
// the processor type, the platform mode, the module switches and the language, decided element by
// element while the ribbon is built.
#include "frame/MainFrame.h"

#include "app/DeviceList.h"
#include "app/FixedText.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "app/ModuleConfig.h"
#include "app/TessalyApp.h"
#include "ui/ImageStrip.h"
#include "ui/RibbonButton.h"
#include "ui/RibbonCategory.h"
#include "ui/RibbonComboBox.h"
#include "ui/RibbonPanel.h"

#include <map>

namespace {

constexpr uint kControllerCombo = 33337;
// RebuildRibbon looks this id up to tell whether the ribbon has been built, so the combo in
// AddToolsCategory must keep it.
constexpr uint kLanguageCombo = 33118;
// Walls 0..3 take four consecutive ids from here, 33321 to 33324. AddBasicCategory and
// UpdateWallButtonLabels both compute id plus wall, so the range must stay free of other commands.
constexpr uint kFirstWallButton = 33321;
constexpr int kComboWidth = 120;
constexpr int kRibbonSdiMatrixType = 6;
constexpr uint kRibbonSdiPanelLabel = 1188;  // "SDI 矩阵切换"

// The categories' image strips: 73 images of 16 x 16 and 74 of 32 x 32.
const QImage& SmallImages()
{
    // Drawn once, on the first call, and kept until the program ends, so the returned reference
    // stays valid and rebuilding the ribbon does not draw the strip again.
    static const QImage strip = CImageStrip::DrawStrip(73, 16);
    return strip;
}

const QImage& LargeImages()
{
    static const QImage strip = CImageStrip::DrawStrip(74, 32);
    return strip;
}

QString Label(uint stringId)
{
    return LoadResourceString(stringId);
}

// Every command of the layout is a button whose one image index selects both its small and its
// large image.
CRibbonButton* AddButton(CRibbonPanel* panel, uint id, const QString& label, int image)
{
    // The same index goes into both strips, so it has to exist in the shorter one too: 0..72. The
    // pointer is returned for callers that add sub-items to the button.
    auto* button = new CRibbonButton(id, label, image, image);
    panel->Add(button);
    return button;
}

CRibbonCategory* AddCategory(CRibbonBar& ribbon, uint stringId)
{
    return ribbon.AddCategory(Label(stringId), SmallImages(), LargeImages());
}

bool IsPlatformMode()
{
    return theApp.g_PlatformLogin.nEnable == 1;
}

// The about button's label is not a string of the tables: it follows the language index.
QString AboutLabel()
{
    switch (GetLanguageIndex()) {
    case 0:
        return QStringLiteral("关于");
    case 1:
        return QStringLiteral("關於");
    case 2:
        return QStringLiteral("About");
    case 4:
        return QStringLiteral("관련하여");
    default:
        return QStringLiteral("суважением к");
    }
}

QString ControllerLabel()
{
    // Indexes 0 and 1 are the two Chinese entries of the language combo and share one text; higher
    // indexes get the English one.
    return GetLanguageIndex() <= 1 ? QStringLiteral("控制器") : QStringLiteral("Controller");
}

// The current controller's name of wall 0..3; controllers above 4 have none.
QString WallName(int wall)
{
    // Controllers count from 1 and the text table from 0, so controller 3 reads row 2. The range
    // check has to come before the lookup. An empty result tells AddBasicCategory to take a
    // default label and UpdateWallButtonLabels to leave the button alone.
    const int n = CDeviceList::GetInstance().GetCurrentIndex();
    if (n < 1 || n > CBCGPTessalyApp::kInterfaceTextControllers)
        return QString();
    return FixedText(theApp.m_szInterfaceTexts[n - 1][wall]);
}

void FillControllers(CRibbonComboBox* combo)
{
    // FillControllerCombo passes the result of a cast, which is null when the ribbon holds no such
    // combo.
    if (!combo)
        return;
    combo->RemoveAllItems();
    const CDeviceList& devices = CDeviceList::GetInstance();
    std::map<int, tagControllerInfo> controllers;
    devices.GetDeviceMap(controllers);
    // Stays -1 when the current controller is disabled or not in the device map.
    int current = -1;
    // The map is ordered by id, so the controllers are added in ascending id. Disabled ones are
    // skipped, so an item's position says nothing certain about its id: the id travels as the
    // item's data, and the selection uses the number AddItem returned.
    for (const auto& [id, controller] : controllers) {
        if (!controller.nEnable)
            continue;
        const int item = combo->AddItem(controller.strName, static_cast<quintptr>(id));
        if (id == devices.GetCurrentIndex())
            current = item;
    }
    combo->SelectItem(current);
}

}  // namespace

CRibbonCategory* CMainFrame::AddSoftwareCategory()
{
    // Strings other rooms load from now on come in the ribbon's language.
    SetLanguageResourceHandle(GetLanguageIndex());
    CRibbonCategory* category = AddCategory(m_wndRibbonBar, 1100);
    CRibbonPanel* panel = category->AddPanel(Label(1102));
    // The operator picks the controller to connect to here; the layout has no other place for it.
    auto* controllers = new CRibbonComboBox(kControllerCombo, false, kComboWidth, ControllerLabel());
    panel->Add(controllers);
    FillControllers(controllers);
    AddButton(panel, 33220, Label(1103), 4);
    AddButton(panel, 33221, Label(1104), 12);
    AddButton(panel, 33200, Label(1105), 30);
    // User type 0 alone gets this command. Type 3, which counts as an administrator in
    // AddBasicCategory, does not.
    if (theApp.g_nLoginUserType == 0)
        AddButton(panel, 33201, Label(1106), 9);
    AddButton(panel, 33223, Label(1107), 10);
    return category;
}

// User type, processor type, platform mode and module switches are read while the category is
// built. A later change to them shows once RebuildRibbon has run; the wall names alone can be
// refreshed in place, by UpdateWallButtonLabels.
CRibbonCategory* CMainFrame::AddBasicCategory()
{
    const int userType = theApp.g_nLoginUserType;
    const int type = g_nProcessorType;
    const bool windows = type != 5;  // the mixed matrix opens no windows of its own
    CRibbonCategory* category = AddCategory(m_wndRibbonBar, 1108);

    // A user type outside 0..3 loses this panel but still gets the rest of the category, which
    // does not test the user type.
    if (userType >= 0 && userType <= 3) {
        CRibbonPanel* panel = category->AddPanel(Label(1109));
        const bool admin = userType == 0 || userType == 3;
        if (windows) {
            AddButton(panel, 33206, Label(1110), 15);
            AddButton(panel, 33230, Label(1116), 42);
            // Both branches add 33237 and 33238, but in opposite order, so the two calls cannot be
            // moved in front of the test without changing one of the layouts.
            if (admin) {
                AddButton(panel, 33235, Label(1117), 47);
                AddButton(panel, 33238, Label(1119), 54);
                AddButton(panel, 33237, Label(1118), 53);
                AddButton(panel, 33239, Label(962), 70);
            } else {
                AddButton(panel, 33237, Label(1118), 53);
                AddButton(panel, 33238, Label(1119), 54);
                if (IsPlatformMode())
                    AddButton(panel, 33241, Label(1121), 55);
            }
        }
        AddButton(panel, 33205, Label(1111), 1);
        if (!admin)
            AddButton(panel, 33227, Label(1112), 38);
        AddButton(panel, 33224, Label(1113), 8);
        if (admin) {
            // The command and image are the same for all processor types; type 5 just names it
            // differently.
            AddButton(panel, 33216, Label(type == 5 ? 1127 : 1114), 28);
            if (type == 2 || type == 4)
                AddButton(panel, 33219, Label(1115), 22);
        }
    }

    // Set on each build, so the flag tells for which kind of processor the present ribbon was laid
    // out, even if g_nProcessorType changes afterwards.
    m_bRibbonForSdiLine = type == kRibbonSdiMatrixType;
    if (m_bRibbonForSdiLine) {
        // The SDI matrix line's commands, which act on its view.
        CRibbonPanel* panel = category->AddPanel(Label(kRibbonSdiPanelLabel));
        // For these three buttons the command id is also the id of the label string.
        AddButton(panel, 33335, Label(33335), 24);
        AddButton(panel, 33334, Label(33334), 25);
        AddButton(panel, 33338, Label(33338), 26);
    }

    if (type == 2 || type == 4) {
        CRibbonPanel* panel = category->AddPanel(Label(1125));
        // The string ids have gaps, so they are listed and not computed from the wall number. Wall
        // 1 without a name of its own, for example, gets string 1128.
        const uint defaults[4] = {1126, 1128, 1130, 1131};
        for (int wall = 0; wall < 4; ++wall) {
            const QString name = WallName(wall);
            AddButton(panel, kFirstWallButton + wall, name.isEmpty() ? Label(defaults[wall]) : name, 23);
        }
    }

    CRibbonPanel* scenes = category->AddPanel(Label(1165));
    AddButton(scenes, 33213, Label(1133), 16);
    AddButton(scenes, 33211, Label(1134), 14);
    AddButton(scenes, 33210, Label(1135), 18);
    AddButton(scenes, 33215, Label(1136), 13);
    if (IsPlatformMode())
        AddButton(scenes, 33236, Label(1134), 48);
    AddButton(scenes, 33225, Label(1137), 31);

    // Type 4 keeps this panel although it shares the wall buttons with type 2.
    if (type != 5 && type != 2) {
        CRibbonPanel* preview = category->AddPanel(Label(1148));
        AddButton(preview, 33232, Label(1149), 46);
    }

    const CModuleConfig& modules = CModuleConfig::GetInstance();
    if (modules.GetScreenControl()) {
        CRibbonPanel* screens = category->AddPanel(Label(1140));
        AddButton(screens, 33329, Label(1141), 33);
        CRibbonButton* passThrough = AddButton(screens, 33330, Label(1142), 34);
        passThrough->AddSubItem(33187, QStringLiteral("INPUT-1"));
        passThrough->AddSubItem(33188, QStringLiteral("INPUT-2"));
        // Needs the matrix module as well as one of the processor types that have wall buttons;
        // the screen control module alone is not enough.
        if ((type == 2 || type == 4) && modules.GetMatrixControl())
            AddButton(screens, 33343, Label(1151), 61);
        AddButton(screens, 33331, Label(1143), 35);
        AddButton(screens, 33332, Label(1144), 36);
        AddButton(screens, 33401, Label(1145), 32);
    }
    return category;
}

CRibbonCategory* CMainFrame::AddToolsCategory()
{
    CRibbonCategory* category = AddCategory(m_wndRibbonBar, 1155);

    CRibbonPanel* tools = category->AddPanel(Label(1156));
    CRibbonButton* edid = AddButton(tools, 33207, Label(1158), 27);
    edid->AddSubItem(33166, QStringLiteral("EDID(128)"));
    edid->AddSubItem(33167, QStringLiteral("EDID(256)"));
    AddButton(tools, 33116, Label(1168), 6);
    AddButton(tools, 33126, Label(1169), 52);

    CRibbonPanel* files = category->AddPanel(Label(1165));
    AddButton(files, 33326, Label(1166), 29);
    AddButton(files, 33325, Label(1167), 30);

    CRibbonPanel* languages = category->AddPanel(Label(1175));
    auto* combo = new CRibbonComboBox(kLanguageCombo, true, kComboWidth);
    struct LanguageItem {
        const char* name;
        int index;
    };
    // Spanish has no item: it can only be set in the settings file.
    const LanguageItem items[] = {
        {"English", 2}, {"Korean", 4}, {"Russian", 5}, {"Simplified Chinese", 0}, {"Traditional Chinese", 1},
    };
    // The index is stored as the item's data because the list order differs from it: English comes
    // first but has index 2. These are the indexes AboutLabel and ControllerLabel test.
    for (const LanguageItem& item : items)
        combo->AddItem(QString::fromLatin1(item.name), static_cast<quintptr>(item.index));
    // The current language is looked up by its text, so the names in the list must match what
    // GetLanguageName returns.
    combo->SelectItem(combo->FindItem(GetLanguageName()));
    combo->EnableDropDownListResize(false);
    languages->Add(combo);

    const CModuleConfig& modules = CModuleConfig::GetInstance();
    // The panel is created when at least one of its two buttons will be in it, so it never stands
    // empty.
    if (modules.GetVersionControl() || modules.GetAboutControl()) {
        CRibbonPanel* version = category->AddPanel(Label(1176));
        if (modules.GetVersionControl())
            AddButton(version, 35524, Label(1177), 41);
        if (modules.GetAboutControl())
            AddButton(version, 35520, AboutLabel(), 71);
    }
    return category;
}

void CMainFrame::RebuildRibbon(int activeIndex)
{
    // Without the language combo the tools category has not been built yet, and there is nothing
    // to rebuild. The ribbon is then left untouched.
    if (!qobject_cast<CRibbonComboBox*>(m_wndRibbonBar.FindByID(kLanguageCombo)))
        return;
    // Removal runs from the last category down, so the indexes still to be visited do not shift.
    // Category 0 stays, which is why m_pCategories[1] is category 2 of the bar in
    // UpdateWallButtonLabels.
    for (int i = m_wndRibbonBar.GetCategoryCount() - 1; i >= 1; --i)
        m_wndRibbonBar.RemoveCategory(i);
    // The three entries pointed to the categories just removed, so all of them are replaced before
    // anything uses them again. The order of the calls sets the order in the bar.
    m_pCategories[0] = AddSoftwareCategory();
    m_pCategories[1] = AddBasicCategory();
    m_pCategories[2] = AddToolsCategory();
    // The index counts m_pCategories, not the bar's categories. Any value outside 0..2 activates
    // nothing here.
    if (activeIndex >= 0 && activeIndex <= 2)
        m_wndRibbonBar.SetActiveCategory(m_pCategories[activeIndex], true);
    FillApplicationMenu();
    m_wndRibbonBar.RecalcLayout();
}

void CMainFrame::UpdateWallButtonLabels()
{
    // The wall buttons live in the second category, in the panel after "设置" when there is one.
    CRibbonCategory* category = m_wndRibbonBar.GetCategory(2);
    if (!category)
        return;
    // The button is missing for processor types without a wall panel. A wall without a name keeps
    // its present text, because the default labels are chosen in AddBasicCategory.
    for (int wall = 0; wall < 4; ++wall) {
        CRibbonElement* button = category->FindByID(kFirstWallButton + wall);
        const QString name = WallName(wall);
        if (button && !name.isEmpty())
            button->SetText(name);
    }
}

void CMainFrame::FillControllerCombo()
{
    // The cast gives null when the combo is missing or another element has the id, and
    // FillControllers then does nothing.
    FillControllers(qobject_cast<CRibbonComboBox*>(m_wndRibbonBar.FindByID(kControllerCombo)));
}
