/*
 * Builds real main frames under chosen inputs and compares the ribbon they end up with against
 * expected panels, ids, labels, images and box contents. A ScopedLayoutInputs sets the
 * process-wide user type, processor type, platform flag, modules and language, BuildFrame then
 * constructs a frame that reads them, and the checks look into its categories or find elements by
 * id. The inputs have to be set before the frame is built or rebuilt, because the layout is fixed
 * at that moment. The later tests change language, wall names, controller list, font or window
 * size on a live frame and check what a rebuild, refill or resize shows. Scope objects put the
 * shared state back, except the wall names, which their test restores by hand.
 */
#include "RibbonFrameSupport.h"

#include "app/DeviceList.h"
#include "app/FixedText.h"
#include "ui/RibbonButton.h"
#include "ui/RibbonComboBox.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <gtest/gtest.h>

using namespace frametest;

namespace {

// Expected text in the form Describe returns: panel name, then element ids in panel order, so a
// moved button fails the comparison just as a missing one does. The two software variants differ
// in 33201 alone, which the cases below expect for user type 0 and for no other.
const QString kSoftwareAdmin = "软件操作[33337 33220 33221 33200 33201 33223]";
const QString kSoftwareOther = "软件操作[33337 33220 33221 33200 33223]";
const QString kWalls = "多屏幕切换[33321 33322 33323 33324]";
const QString kScenes = "预案[33213 33211 33210 33215 33225]";
// Differs from kScenes by 33236, which sits between 33215 and 33225 and is expected in the two
// cases with the platform on.
const QString kPlatformScenes = "预案[33213 33211 33210 33215 33236 33225]";
const QString kPreview = "预监[33232]";
const QString kToolsPanels = "管理工具[33207 33116 33126] 预案[33326 33325] 语言[33118]";

// Walks a table of input combinations and compares the whole text of three categories, so an
// element that should be absent is caught as well as one that should be present.
TEST(ribbonlayout, CategoriesFollowUserProcessorPlatformAndModules)
{
    // The three strings match category slots 0, 1 and 2 of the frame; what is printed with a
    // failure to tell which row it came from.
    struct Case {
        const char* what;
        LayoutInputs in;
        QString software;
        QString basic;
        QString tools;
    };
    // The braces fill LayoutInputs in field order: user type, processor type, platform, screen,
    // matrix, version, about; the language keeps its default 0. For example {1, 4, true, false,
    // true, true, false} is user type 1 on processor 4 with platform, matrix and version on, so
    // the scenes gain 33236, no screen panel appears, and the version panel holds 35524 without
    // 35520. 33343 is expected in the first row alone, where both modules meet processor type 4.
    const Case cases[] = {
        {"administrator, splicing processor, screen and matrix modules",
         {0, 4, false, true, true, true, true},
         kSoftwareAdmin,
         "设置[33206 33230 33235 33238 33237 33239 33205 33224 33216 33219] " + kWalls + " " + kScenes + " " +
             kPreview + " 屏幕控制[33329 33330 33343 33331 33332 33401]",
         kToolsPanels + " 版本[35524 35520]"},
        {"administrator with the configuration locked gets the administrator's panel",
         {3, 4, false, false, false, true, true},
         kSoftwareOther,
         "设置[33206 33230 33235 33238 33237 33239 33205 33224 33216 33219] " + kWalls + " " + kScenes + " " +
             kPreview,
         kToolsPanels + " 版本[35524 35520]"},
        {"operator on the platform, no screen module",
         {1, 4, true, false, true, true, false},
         kSoftwareOther,
         "设置[33206 33230 33237 33238 33241 33205 33227 33224] " + kWalls + " " + kPlatformScenes + " " + kPreview,
         kToolsPanels + " 版本[35524]"},
        {"advanced operator without the platform has no audio cards",
         {2, 4, false, false, false, false, true},
         kSoftwareOther,
         "设置[33206 33230 33237 33238 33205 33227 33224] " + kWalls + " " + kScenes + " " + kPreview,
         kToolsPanels + " 版本[35520]"},
        {"administrator, mixed matrix: no window buttons, walls, preview or cascade",
         {0, 5, false, true, true, false, false},
         kSoftwareAdmin,
         "设置[33205 33224 33216] " + kScenes + " 屏幕控制[33329 33330 33331 33332 33401]",
         kToolsPanels},
        {"operator, mixed matrix on the platform",
         {1, 5, true, false, false, true, true},
         kSoftwareOther,
         "设置[33205 33227 33224] " + kPlatformScenes,
         kToolsPanels + " 版本[35524 35520]"},
        {"no processor yet: no walls and no background picture",
         {0, 0, false, false, false, true, true},
         kSoftwareAdmin,
         "设置[33206 33230 33235 33238 33237 33239 33205 33224 33216] " + kScenes + " " + kPreview,
         kToolsPanels + " 版本[35524 35520]"},
        {"simulated matrix: no preview, no cascade without the matrix module",
         {0, 2, false, true, false, true, true},
         kSoftwareAdmin,
         "设置[33206 33230 33235 33238 33237 33239 33205 33224 33216 33219] " + kWalls + " " + kScenes +
             " 屏幕控制[33329 33330 33331 33332 33401]",
         kToolsPanels + " 版本[35524 35520]"},
        {"output-channel processor with both modules: still no cascade",
         {0, 1, false, true, true, true, true},
         kSoftwareAdmin,
         "设置[33206 33230 33235 33238 33237 33239 33205 33224 33216] " + kScenes + " " + kPreview +
             " 屏幕控制[33329 33330 33331 33332 33401]",
         kToolsPanels + " 版本[35524 35520]"},
        {"the matrix module alone adds no screen panel",
         {0, 4, false, false, true, true, true},
         kSoftwareAdmin,
         "设置[33206 33230 33235 33238 33237 33239 33205 33224 33216 33219] " + kWalls + " " + kScenes + " " +
             kPreview,
         kToolsPanels + " 版本[35524 35520]"},
        {"the debugger has no settings panel",
         {1949, 4, false, false, false, true, true},
         kSoftwareOther,
         kWalls + " " + kScenes + " " + kPreview,
         kToolsPanels + " 版本[35524 35520]"},
    };
    for (const Case& c : cases) {
        // Made anew in each pass and declared before the frame, so the frame is destroyed first
        // and the saved inputs come back after it.
        ScopedLayoutInputs inputs;
        inputs.Set(c.in);
        const auto frame = BuildFrame();
        EXPECT_EQ(c.software, Describe(frame->m_pCategories[0])) << c.what;
        EXPECT_EQ(c.basic, Describe(frame->m_pCategories[1])) << c.what;
        EXPECT_EQ(c.tools, Describe(frame->m_pCategories[2])) << c.what;
        // The fourth slot stays null in each of these layouts, which fits the count of four below:
        // one hidden category and three from the frame.
        EXPECT_EQ(nullptr, frame->m_pCategories[3]) << c.what;
        // The ribbon's hidden category stays first; the frame's are the next three.
        ASSERT_EQ(4, frame->m_wndRibbonBar.GetCategoryCount()) << c.what;
        // The hidden category shifts the ribbon's numbering by one: slot 0 of the frame is
        // category 1 of the ribbon, slot 2 is category 3.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(frame->m_pCategories[i], frame->m_wndRibbonBar.GetCategory(i + 1)) << c.what;
    }
}

// Checks the details Describe leaves out: category names, button texts, image indexes, size and
// menu entries.
TEST(ribbonlayout, LabelsImagesAndMenus)
{
    ScopedLayoutInputs inputs;
    // Processor type 4 with both modules on is the combination that has 33343; with other inputs
    // the lookup of that id below would fail.
    inputs.Set({0, 4, false, true, true, true, true});
    const auto frame = BuildFrame();

    EXPECT_EQ("软件操作", frame->m_pCategories[0]->GetName());
    EXPECT_EQ("基本操作", frame->m_pCategories[1]->GetName());
    EXPECT_EQ("工具", frame->m_pCategories[2]->GetName());

    struct Case {
        uint id;
        const char* label;
        int image;
    };
    const Case cases[] = {
        {33220, "连接", 4},        {33201, "拼接", 9},       {33239, "快速置顶", 70},   {33216, "屏幕分组", 28},
        {33219, "底图", 22},       {33322, "屏幕墙2", 23},   {33324, "屏幕墙4", 23},    {33225, "快捷键", 31},
        {33232, "预监", 46},       {33330, "直通模式", 34},  {33343, "级联模式", 61},   {33401, "屏控参数", 32},
        {33207, "EDID", 27},       {33325, "文件导入", 30},  {35524, "版本", 41},       {35520, "关于", 71},
    };
    for (const Case& c : cases) {
        // The cast gives null both when the id is absent and when the element is not a button, so
        // the assertion after it covers the two cases before the pointer is used.
        const auto* button = qobject_cast<const CRibbonButton*>(frame->m_wndRibbonBar.FindByID(c.id));
        ASSERT_NE(nullptr, button) << c.id;
        EXPECT_EQ(QString(c.label), button->GetText()) << c.id;
        // One index for both images, so every command shows large.
        EXPECT_EQ(c.image, button->GetImageIndex(false)) << c.id;
        EXPECT_EQ(c.image, button->GetImageIndex(true)) << c.id;
        EXPECT_TRUE(button->IsLarge()) << c.id;
    }

    struct Menu {
        uint button;
        std::vector<std::pair<uint, const char*>> items;
    };
    // Menu entries are listed in menu order, each with the command id its action must carry and
    // the text it must show.
    const Menu menus[] = {
        {33330, {{33187, "INPUT-1"}, {33188, "INPUT-2"}}},
        {33207, {{33166, "EDID(128)"}, {33167, "EDID(256)"}}},
    };
    for (const Menu& m : menus) {
        const auto* button = qobject_cast<const CRibbonButton*>(frame->m_wndRibbonBar.FindByID(m.button));
        ASSERT_NE(nullptr, button);
        const QList<QAction*> actions = button->GetMenu()->actions();
        // An assertion rather than an expectation, because the loop indexes the expected items by
        // the number of actions and would run past their end if the menu were longer.
        ASSERT_EQ(int(m.items.size()), actions.size()) << m.button;
        for (int i = 0; i < actions.size(); ++i) {
            EXPECT_EQ(m.items[i].first, CCommandRouter::GetActionID(actions[i])) << m.button;
            EXPECT_EQ(QString(m.items[i].second), actions[i]->text()) << m.button;
        }
    }

    // The mixed matrix maps logical input channels where other processors group screens.
    ScopedLayoutInputs mixed;
    // This second scope object saved the values set by the first. It is destroyed before it, so
    // the user type, processor type, platform flag and language unwind in the right order.
    mixed.Set({0, 5, false, false, false, true, true});
    // The frame is a temporary that lives to the end of the statement, long enough for TextOf to
    // return its own QString.
    EXPECT_EQ("逻辑输入通道映射", TextOf(*BuildFrame(), 33216));
}

// Checks that the language box selects by language number, not by position, and that the About
// text changes with it.
TEST(ribbonlayout, LanguageBoxAndAboutButtonFollowTheLanguage)
{
    // Selected is a position in the box, while language is the number stored as item data.
    // Language 0 is the fourth item, so 3 is expected; language 4 is the second, so 1. Language 3
    // has no item, so nothing is selected, though the About button still has a text for it.
    struct Case {
        int language;
        int selected;  // item index, -1 for none
        const char* about;
    };
    // Items: English 2, Korean 4, Russian 5, Simplified Chinese 0, Traditional Chinese 1.
    const Case cases[] = {
        {0, 3, "关于"}, {1, 4, "關於"}, {2, 0, "About"}, {3, -1, "суважением к"}, {4, 1, "관련하여"},
        {5, 2, "суважением к"},
    };
    for (const Case& c : cases) {
        ScopedLayoutInputs inputs;
        LayoutInputs in;
        in.language = c.language;
        // The fields left at their defaults keep the About module on, so 35520 exists in each
        // pass.
        inputs.Set(in);
        const auto frame = BuildFrame();
        const auto* combo = qobject_cast<const CRibbonComboBox*>(frame->m_wndRibbonBar.FindByID(33118));
        ASSERT_NE(nullptr, combo) << c.language;
        ASSERT_EQ(5, combo->GetCount());
        const char* names[] = {"English", "Korean", "Russian", "Simplified Chinese", "Traditional Chinese"};
        // Item data in box order; it pairs with the names above, and a change to either order also
        // moves the selected positions in the table.
        const quintptr data[] = {2, 4, 5, 0, 1};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(QString(names[i]), combo->GetItem(i));
            EXPECT_EQ(data[i], combo->GetItemData(i));
        }
        EXPECT_EQ(c.selected, combo->GetCurSel()) << c.language;
        EXPECT_TRUE(combo->HasEditBox());
        EXPECT_EQ(120, combo->GetWidth());
        EXPECT_FALSE(combo->IsDropDownListResizeEnabled());
        EXPECT_EQ(QString(c.about), TextOf(*frame, 35520)) << c.language;
    }
}

// Runs several rebuilds on one frame and checks that each replaces the categories, follows the
// language and activates the requested category.
TEST(ribbonlayout, LanguageChangeRebuildsTheRibbon)
{
    ScopedLayoutInputs inputs;
    inputs.Set({0, 4, false, true, false, true, true, 0});
    const auto frame = BuildFrame();
    EXPECT_EQ("关于", TextOf(*frame, 35520));
    // Kept to compare addresses after the rebuilds; nothing reads through it, since a rebuild
    // replaces the categories.
    CRibbonCategory* const oldTools = frame->m_pCategories[2];

    struct Case {
        int language;
        int active;
        const char* about;
    };
    // The active category goes 2, 1, 0, so each rebuild asks for a different one from the last and
    // a selection left over from before would fail. The last row leaves language 4 set for the
    // string checks that follow.
    const Case cases[] = {{2, 2, "About"}, {0, 1, "关于"}, {4, 0, "관련하여"}};
    for (const Case& c : cases) {
        // The language has to be set before the rebuild, which makes the new labels from it.
        SetLanguageIndex(c.language);
        frame->RebuildRibbon(c.active);
        EXPECT_EQ(QString(c.about), TextOf(*frame, 35520)) << c.language;
        EXPECT_EQ(4, frame->m_wndRibbonBar.GetCategoryCount()) << c.language;
        EXPECT_EQ(frame->m_pCategories[c.active], frame->m_wndRibbonBar.GetActiveCategory()) << c.language;
        // One element per id: the old categories are gone, not kept beside the new ones.
        EXPECT_EQ(1, frame->m_wndRibbonBar.GetElementsByID(35520).size()) << c.language;
        EXPECT_EQ(1, frame->m_wndRibbonBar.GetElementsByID(33118).size()) << c.language;
    }
    EXPECT_NE(oldTools, frame->m_pCategories[2]);

    // Strings loaded elsewhere come in the ribbon's language; a language without its own text for
    // an id gives the program's own.
    QString text;
    // Language 4 is still in force here, so the Chinese text for 1168 shows the fallback at work.
    EXPECT_TRUE(LoadLanguageString(text, 1168));
    EXPECT_EQ("用户管理", text);
    // An unknown id returns false and leaves the string as it was, so a caller may keep a default
    // in it.
    EXPECT_FALSE(LoadLanguageString(text, 99999));
    EXPECT_EQ("用户管理", text);

    // The layout is decided when it is built: a new user type shows after a rebuild only.
    theApp.g_nLoginUserType = 1;
    // The button of user type 0 is still there although the user type is already 1. The rebuild
    // below removes it and brings 33227, which belongs to the new type.
    EXPECT_EQ("拼接", TextOf(*frame, 33201));
    frame->RebuildRibbon(7);  // no category to activate: the ribbon keeps one of its own
    EXPECT_EQ("(absent)", TextOf(*frame, 33201));
    EXPECT_EQ("独立监视器", TextOf(*frame, 33227));
    EXPECT_NE(nullptr, frame->m_wndRibbonBar.GetActiveCategory());
}

// Covers a rebuild asked for before the ribbon has been created.
TEST(ribbonlayout, RebuildWithoutARibbonDoesNothing)
{
    ScopedLayoutInputs inputs;
    inputs.Set({});
    // Constructed directly instead of through BuildFrame, so CreateRibbonBar has not run. The one
    // category counted below is the ribbon's hidden one, and the frame's slots must stay null.
    CMainFrame frame;
    frame.RebuildRibbon(2);
    EXPECT_EQ(1, frame.m_wndRibbonBar.GetCategoryCount());
    for (CRibbonCategory* category : frame.m_pCategories)
        EXPECT_EQ(nullptr, category);
}

// Follows wall names from the shared table to the button labels: at construction, after a label
// update, and after a rebuild, which treat a cleared name differently.
TEST(ribbonlayout, WallButtonsShowTheCurrentControllersWallNames)
{
    ScopedLayoutInputs inputs;
    inputs.Set({0, 4});
    testsupport::TempFolder folder;
    testsupport::ScopedAppDir appDir(folder.Path());
    const int controller = CDeviceList::GetInstance().GetCurrentIndex();
    // Controller numbers start at 1 and table rows at 0, so controller 1 uses row 0. These two
    // limits keep the index below within rows 0 to 3, and they run before anything is changed.
    ASSERT_GE(controller, 1);
    ASSERT_LE(controller, 4);
    // A reference into the process-wide table, not a copy. The names are therefore saved first and
    // written back at the end, as ScopedLayoutInputs does not cover them; the checks in between
    // are expectations, which do not leave the test early and skip that.
    auto& names = theApp.m_szInterfaceTexts[controller - 1];
    QString saved[4];
    for (int i = 0; i < 4; ++i)
        saved[i] = FixedText(names[i]);

    // This frame has no ribbon; it serves to set the names before the frame under test is built.
    CMainFrame setter;
    // Its constructor took the processor type of the folder's current controller.
    inputs.Set({0, 4});
    // Clears all four names so that leftovers cannot hide the default labels. Then index 1 is
    // named, which is the second button, 33322.
    for (int i = 0; i < 4; ++i)
        setter.SetInterfaceText(i, QString());
    setter.SetInterfaceText(1, "北区大屏");

    const auto frame = BuildFrame();
    EXPECT_EQ("屏幕墙1", TextOf(*frame, 33321));
    EXPECT_EQ("北区大屏", TextOf(*frame, 33322));
    EXPECT_EQ("屏幕墙3", TextOf(*frame, 33323));
    EXPECT_EQ("屏幕墙4", TextOf(*frame, 33324));

    // A name given later shows once the labels are updated; a name cleared keeps its label.
    frame->SetInterfaceText(0, "指挥中心");
    frame->SetInterfaceText(1, QString());
    frame->SetInterfaceText(3, "值班席");
    // Setting a name changes the stored text alone; the button keeps its label until the update
    // below.
    EXPECT_EQ("屏幕墙1", TextOf(*frame, 33321));
    frame->UpdateWallButtonLabels();
    EXPECT_EQ("指挥中心", TextOf(*frame, 33321));
    // The name was cleared, yet the update leaves the old label in place. A rebuild starts from
    // the default label instead, so further down the same button reads 屏幕墙2.
    EXPECT_EQ("北区大屏", TextOf(*frame, 33322));
    EXPECT_EQ("屏幕墙3", TextOf(*frame, 33323));
    EXPECT_EQ("值班席", TextOf(*frame, 33324));

    // A rebuild reads them all again.
    frame->RebuildRibbon(1);
    EXPECT_EQ("指挥中心", TextOf(*frame, 33321));
    EXPECT_EQ("屏幕墙2", TextOf(*frame, 33322));

    // The debugger's layout has the wall buttons in its first panel: the update still finds them.
    theApp.g_nLoginUserType = 1949;
    frame->RebuildRibbon(1);
    frame->SetInterfaceText(2, "南区");
    frame->UpdateWallButtonLabels();
    // Index 2 is the third wall button, 33323, wherever its panel stands in the category.
    EXPECT_EQ("南区", TextOf(*frame, 33323));

    for (int i = 0; i < 4; ++i)
        SetFixedText(names[i], saved[i]);
}

// Checks which controllers the box offers, their order, the number stored with each, and how the
// selection follows the current controller.
TEST(ribbonlayout, ControllerBoxListsTheEnabledControllers)
{
    ScopedLayoutInputs inputs;
    inputs.Set({1, 4});
    // The elements are deliberately out of order, 4, 1, 2, 3, and number 2 is disabled. The box
    // must show 1, 3, 4, so the current controller 3 is expected at position 1.
    const QByteArray list = DeviceXml(4, 1, "备用控制器", 4) + DeviceXml(1, 1, "主控制器", 4) +
                            DeviceXml(2, 0, "停用", 4) + DeviceXml(3, 1, "混合矩阵", 5);
    ScopedDeviceList devices(list, 3);

    const auto frame = BuildFrame();
    auto* combo = qobject_cast<CRibbonComboBox*>(frame->m_wndRibbonBar.FindByID(33337));
    ASSERT_NE(nullptr, combo);
    EXPECT_EQ(frame->m_pCategories[0], combo->GetParentCategory());
    ASSERT_EQ(3, combo->GetCount());
    const char* names[] = {"主控制器", "混合矩阵", "备用控制器"};
    const quintptr ids[] = {1, 3, 4};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(QString(names[i]), combo->GetItem(i));
        EXPECT_EQ(ids[i], combo->GetItemData(i));
    }
    EXPECT_EQ(1, combo->GetCurSel());
    EXPECT_FALSE(combo->HasEditBox());

    // Filled again from the list as it is now.
    CDeviceList& store = CDeviceList::GetInstance();
    // A local copy: the new name reaches the list through UpdateDevice, and the box through the
    // refill after it.
    tagControllerInfo renamed = store.GetDevice(4);
    renamed.strName = "新名称";
    store.UpdateDevice(4, renamed);
    frame->FillControllerCombo();
    // Still three items, so filling replaces the old entries rather than adding to them.
    ASSERT_EQ(3, combo->GetCount());
    EXPECT_EQ("新名称", combo->GetItem(2));
    EXPECT_EQ(1, combo->GetCurSel());

    // The current controller not among the enabled ones: nothing selected.
    devices.Load(list, 2);
    frame->FillControllerCombo();
    EXPECT_EQ(-1, combo->GetCurSel());
}

// A controller named with 60 wide characters, chosen: the ribbon's Controller box shows the
// name's start and an ellipsis within its field, never a letter cut, and its tip holds the whole
// name; on the narrowest screen the program is laid out for and on a common one. A short name
// shows whole, with no tip.
TEST(textsFit, TheControllerBoxShortensALongNameWithAnEllipsisAndTipsItWhole)
{
    ScopedLayoutInputs inputs;
    inputs.Set({1, 4});
    // Two different wide glyphs, 30 of each, make a name far longer than the field.
    const QString wide = QString(30, QChar(0x5BBD)) + QString(30, QChar(0xFF37));  // 宽 and a full-width W
    const QByteArray wideName = wide.toUtf8();
    ScopedDeviceList devices(DeviceXml(1, 1, "主控制器", 4) + DeviceXml(2, 1, wideName.constData(), 4), 2);
    const auto frame = BuildFrame();
    auto* combo = qobject_cast<CRibbonComboBox*>(frame->m_wndRibbonBar.FindByID(33337));
    ASSERT_NE(nullptr, combo);
    for (const QSize size : {QSize(1024, 768), QSize(1600, 900)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        frame->resize(size);
        frame->show();
        // Lets Qt deliver the resize and show events, so the field is measured at its new size.
        QApplication::processEvents();
        // The long name comes first, so choosing the short one afterwards also proves that the tip
        // is cleared again.
        for (const int chosen : {1, 0}) {
            combo->SelectItem(chosen);
            QApplication::processEvents();
            const QString name = combo->GetItem(chosen);
            QComboBox* box = combo->GetComboBox();
            QStyleOptionComboBox option;
            // Rebuilds the option a non-editable combo box hands to its style, so that the style
            // itself says how wide the text field is, without the arrow and frame.
            option.initFrom(box);
            option.editable = false;
            option.frame = box->hasFrame();
            option.subControls = QStyle::SC_All;
            const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
            const QString shown = combo->ShownText();
            EXPECT_LE(box->fontMetrics().horizontalAdvance(shown), field.width()) << shown.toStdString();
            if (chosen == 1) {
                ASSERT_EQ(name, wide);
                ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << "no ellipsis: " << shown.toStdString();
                // Chopping one character takes off the ellipsis; what is left must be an exact
                // beginning of the name, cut between characters.
                EXPECT_TRUE(wide.startsWith(shown.chopped(1))) << shown.toStdString();
                EXPECT_EQ(box->toolTip(), wide) << "the whole name is not in the tip";
            } else {
                EXPECT_EQ(shown, name);
                EXPECT_TRUE(box->toolTip().isEmpty());
            }
        }
    }
}

// The demo's own controllers, from the list scripts/demo fills in, each chosen in turn in each
// interface language on each screen size the program is laid out for, in the platform's font and
// in the larger ones a desktop gives (an X display's default is 18 pixels): a name the box has
// room for, growing as it does, shows whole, with no tip.
TEST(textsFit, TheControllerBoxShowsTheDemosControllerNamesWhole)
{
    // The macro is joined to the path when compiling, so the test reads the list from the source
    // tree whatever its working directory.
    QFile demo(QStringLiteral(TESSALY_SOURCE_DIR "/res/demo-home/Controllers/Config/MultiDevice.xml.in"));
    ASSERT_TRUE(demo.open(QIODevice::ReadOnly));
    QByteArray devices;
    const QString text = QString::fromUtf8(demo.readAll());
    // Takes each device element on its own: the space after the word keeps device_list out, and
    // the character class stops at the end of the tag. ScopedDeviceList adds its own list element
    // around them. The port placeholders get plain numbers so that the attributes read as numeric.
    for (const QRegularExpressionMatch& device : QRegularExpression(QStringLiteral("<device [^>]*/>")).globalMatch(text))
        devices += device.captured().replace(QStringLiteral("@SIM_PORT@"), QStringLiteral("5000"))
                       .replace(QStringLiteral("@SDI_PORT@"), QStringLiteral("5001"))
                       .toUtf8() + "\n";
    ASSERT_FALSE(devices.isEmpty());
    ScopedDeviceList controllers(devices, 1);
    for (const int language : {0, 1, 2}) {
        ScopedLayoutInputs inputs;
        inputs.Set({0, 4, false, false, false, true, true, language});
        const auto frame = BuildFrame();
        auto* combo = qobject_cast<CRibbonComboBox*>(frame->m_wndRibbonBar.FindByID(33337));
        ASSERT_NE(nullptr, combo);
        ASSERT_GE(combo->GetCount(), 2);
        // Each size starts from this saved font, so 0 means the platform's font unchanged and the
        // sizes do not build on each other.
        const QFont platform = frame->font();
        for (const int pixels : {0, 18, 24}) {
            QFont font = platform;
            if (pixels > 0)
                font.setPixelSize(pixels);
            frame->setFont(font);
            for (const QSize size : {QSize(1024, 768), QSize(1280, 800), QSize(1600, 900)}) {
                frame->resize(size);
                frame->show();
                QApplication::processEvents();
                for (int chosen = 0; chosen < combo->GetCount(); ++chosen) {
                    // Names the language, font, window size and controller in a failure, which the
                    // nested loops would otherwise hide.
                    SCOPED_TRACE(testing::Message() << "language " << language << ", font " << pixels << " px, "
                                                    << size.width() << "x" << size.height() << ", "
                                                    << combo->GetItem(chosen).toStdString());
                    combo->SelectItem(chosen);
                    QApplication::processEvents();
                    // Compared as std::string so that a failure prints both names as readable
                    // text.
                    EXPECT_EQ(combo->ShownText().toStdString(), combo->GetItem(chosen).toStdString());
                    EXPECT_TRUE(combo->GetComboBox()->toolTip().isEmpty());
                }
            }
        }
    }
}

}  // namespace
