// In English, the main frame's bars and menus (ribbon categories, panels, buttons, their tool tips
// and drop-down menus, the application menu, the status bar, the scene caption bar and the
// navigation bar, the preview workspace) show no Chinese text, except the names of the operator's controllers.
#include "EnglishEverywhereCheck.h"
#include "app/OperatorNotice.h"
#include "app/StoreSaveNotice.h"
#include "app/TessalyApp.h"
#include "frame/RibbonFrameSupport.h"
#include "scenes/AlarmWatch.h"
#include "support/InterfaceLanguage.h"
#include "support/TextFit.h"
#include "support/VisibleText.h"
#include "ui/BaseTabWnd.h"
#include "ui/DockingPane.h"
#include "ui/RibbonButton.h"
#include "ui/RibbonCategory.h"
#include "ui/RibbonComboBox.h"
#include "ui/RibbonPanel.h"
#include "ui/RibbonStatusBar.h"

#include <QFile>
#include <QMenu>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace englishframe {

// Every text the ribbon draws itself, as "where: text", that holds a CJK character.
QStringList RibbonCjkTexts(const CRibbonBar& ribbon, const QStringList& data)
{
    QStringList found;
    auto check = [&](const QString& where, const QString& text) {
        if (testsupport::HasCjk(text) && !data.contains(text))
            found << where + ": " + text;
    };
    auto checkElement = [&](const QString& where, const CRibbonElement* element) {
        check(where, element->GetText());
        check(where + " tip", element->GetToolTipText());
        check(where + " description", element->GetDescription());
        if (const auto* combo = qobject_cast<const CRibbonComboBox*>(element)) {
            for (int i = 0; i < combo->GetCount(); ++i)
                check(where + " item", combo->GetItem(i));
        }
        if (const auto* button = qobject_cast<const CRibbonButton*>(element); button && button->GetMenu()) {
            for (const QString& text : testsupport::CjkMenuTexts(button->GetMenu(), data))
                found << where + " menu: " + text;
        }
    };
    for (int c = 0; c < ribbon.GetCategoryCount(); ++c) {
        const CRibbonCategory* category = ribbon.GetCategory(c);
        check(QStringLiteral("category %1").arg(c), category->GetName());
        for (int p = 0; p < category->GetPanelCount(); ++p) {
            const CRibbonPanel* panel = category->GetPanel(p);
            check(QStringLiteral("panel %1").arg(panel->GetName()), panel->GetName());
            for (int e = 0; e < panel->GetCount(); ++e) {
                const CRibbonElement* element = panel->GetElement(e);
                checkElement(QStringLiteral("element %1").arg(element->GetID()), element);
            }
        }
    }
    for (const QString& text : testsupport::CjkMenuTexts(ribbon.GetApplicationMenu(), data))
        found << "application menu: " + text;
    return found;
}

QStringList StatusBarCjkTexts(const CRibbonStatusBar& bar)
{
    QStringList found;
    for (int i = 0; i < bar.GetCount(); ++i) {
        const CRibbonElement* element = bar.GetElement(i);
        if (testsupport::HasCjk(element->GetText()))
            found << QStringLiteral("pane %1: ").arg(element->GetID()) + element->GetText();
    }
    for (int i = 0; i < bar.GetExCount(); ++i) {
        const CRibbonElement* element = bar.GetExElement(i);
        if (testsupport::HasCjk(element->GetText()))
            found << QStringLiteral("extended pane %1: ").arg(element->GetID()) + element->GetText();
    }
    return found + testsupport::CjkTexts(&bar);
}

// The captions of the docking panes and the labels of the tab windows (page buttons, tabs), which
// the bars draw themselves.
QStringList PaneAndTabCjkTexts(const QWidget& frame, const QStringList& data)
{
    QStringList found;
    for (const CDockingPane* pane : frame.findChildren<CDockingPane*>()) {
        if (testsupport::HasCjk(pane->windowTitle()) && !data.contains(pane->windowTitle()))
            found << pane->metaObject()->className() + QStringLiteral(" caption: ") + pane->windowTitle();
    }
    for (const CBaseTabWnd* tabs : frame.findChildren<CBaseTabWnd*>()) {
        for (int i = 0; i < tabs->GetTabsNum(); ++i) {
            const QString label = tabs->GetTabLabel(i);
            if (testsupport::HasCjk(label) && !data.contains(label))
                found << tabs->metaObject()->className() + QStringLiteral(" tab: ") + label;
        }
    }
    return found;
}

}  // namespace englishframe

namespace englishframe {

// The name of the demo's first controller, as its controller list has it.
QByteArray DemoControllerName()
{
    QFile list(QStringLiteral(TESSALY_SOURCE_DIR "/res/demo-home/Controllers/Config/MultiDevice.xml.in"));
    if (!list.open(QIODevice::ReadOnly))
        return QByteArray();
    const QRegularExpressionMatch name =
        QRegularExpression(QStringLiteral("<device id=\"1\"[^>]* name=\"([^\"]*)\"")).match(QString::fromUtf8(list.readAll()));
    return name.captured(1).toUtf8();
}

void FrameBarsAndMenus()
{
    using namespace frametest;
    testsupport::ScopedInterfaceLanguage language(englishcheck::Language());
    // The controllers are named by the operator: their names may hold Chinese in any language.
    // The fit check measures the demo's name in the controller combo as the operator sees it.
    const QByteArray controller = englishcheck::ForChinese() ? QByteArray("一号控制器") : DemoControllerName();
    ASSERT_FALSE(controller.isEmpty()) << "the demo's controller list names no controller 1";
    ScopedDeviceList devices(DeviceXml(1, 1, controller.constData(), 4), 1);
    const QStringList data = englishcheck::ForChinese() ? QStringList{QString::fromUtf8(controller)} : QStringList{};
    // A file the store could not save, as the status bar tells it: a line with underscores and
    // descenders.
    const QString storeFile = theApp.g_strAppDir + QStringLiteral("Controllers\\Config\\SpM_Name.xml");
    // Both causes a store's notice tells: a file that could not be loaded, one that was not written.
    const QString writtenFile = theApp.g_strAppDir + QStringLiteral("Controllers\\1\\Config\\OuputChannl.xml");

    struct Layout {
        const char* what;
        LayoutInputs inputs;
    };
    // The administrator sees every category; the platform mode and the mixed matrix change panels.
    const Layout layouts[] = {
        {"administrator, every module", {0, 4, false, true, true, true, true, 2}},
        {"user", {2, 4, false, true, true, true, true, 2}},
        {"platform", {0, 4, true, true, true, true, true, 2}},
        {"mixed matrix", {0, 5, false, true, true, true, true, 2}},
        {"basic processor", {0, 0, false, false, false, true, true, 2}},
    };
    for (const Layout& layout : layouts) {
        ScopedLayoutInputs inputs;
        // The layout is built in the language of the check, not left in English.
        LayoutInputs in = layout.inputs;
        in.language = englishcheck::Language();
        inputs.Set(in);
        const auto frame = BuildFrame();
        frame->FillApplicationMenu();
        ASSERT_TRUE(frame->CreateNavigationBar()) << layout.what;
        ASSERT_TRUE(frame->CreateCaptionBar()) << layout.what;
        ASSERT_TRUE(frame->CreateWorkspaceBar()) << layout.what;
        // The preview workspace starts hidden; the operator opens it from the ribbon.
        frame->m_wndWorkspace.show();
        NotifyStoreNotSaved(storeFile);
        NotifyStoreNotSaved(writtenFile, true);
        // The longest reason a drop that opened nothing gives.
        NotifyDropOutcome(DropOutcome::ViewOnly);
        // An alarm watcher stopped until its dialog's OK.
        for (const tagAlarmWatcherKind& kind : kAlarmWatchers)
            NotifyOperator(kind.notice, {});

        if (!englishcheck::ForChinese()) {
            // The smallest screen the program is laid out for, and a common one: every command
            // of every page within reach, every label whole or shortened with an ellipsis.
            for (const QSize size : {QSize(1280, 800), QSize(1600, 900)}) {
                frame->resize(size);
                const std::string what = layout.what + std::string(", ") + std::to_string(size.width()) + "x" +
                                         std::to_string(size.height());
                englishcheck::CheckWindow(*frame, data, what);
                EXPECT_PRED_FORMAT1(englishcheck::NoCutText, testsupport::RibbonCuts(frame->m_wndRibbonBar, data)) << what;
            }
            NotifyStoreLoadedOrSaved(storeFile);
            NotifyStoreLoadedOrSaved(writtenFile);
            NotifyDropOutcome(DropOutcome::Dropped);
            for (const tagAlarmWatcherKind& kind : kAlarmWatchers)
                NotifyDeviceSucceeded(kind.notice, {});
            continue;
        }
        NotifyStoreLoadedOrSaved(storeFile);
        NotifyStoreLoadedOrSaved(writtenFile);
        NotifyDropOutcome(DropOutcome::Dropped);
        for (const tagAlarmWatcherKind& kind : kAlarmWatchers)
            NotifyDeviceSucceeded(kind.notice, {});
        const QStringList ribbon = RibbonCjkTexts(frame->m_wndRibbonBar, data);
        EXPECT_TRUE(ribbon.isEmpty()) << layout.what << ":\n" << ribbon.join('\n').toStdString();
        const QStringList status = StatusBarCjkTexts(frame->m_wndStatusBar);
        EXPECT_TRUE(status.isEmpty()) << layout.what << ":\n" << status.join('\n').toStdString();
        const QStringList panes = PaneAndTabCjkTexts(*frame, data);
        EXPECT_TRUE(panes.isEmpty()) << layout.what << ":\n" << panes.join('\n').toStdString();
        const QStringList bars = testsupport::CjkTexts(frame.get(), data);
        EXPECT_TRUE(bars.isEmpty()) << layout.what << ":\n" << bars.join('\n').toStdString();
    }
}

}  // namespace englishframe

TEST(englishEverywhere, FrameBarsAndMenus) { englishframe::FrameBarsAndMenus(); }
TEST(textsFit, FrameBarsAndPanes) { englishcheck::InEveryLanguage(englishframe::FrameBarsAndMenus); }
