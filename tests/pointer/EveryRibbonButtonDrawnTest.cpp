// Every button a ribbon page lays out is drawn where a click reaches it, on every road the operator
// takes to the page: the pages first shown after the connect, after a source dropped on the wall
// (its drag takes a picture of the window while the Basic page has never been shown), after a
// language change, after a controller change and after a resize; on the narrowest screen a wall
// station has, the smallest the program is laid out for and the pointer tests' whole screen. The
// rows are the ribbon's own: each command element of a panel standing on the page and the button
// of each panel folded for want of room. Drawn means that the screen, as the X server shows it,
// differs there from what the button's parent paints beside it.
#include "ProgramFixture.h"

#include "app/DeviceList.h"
#include "app/Language.h"
#include "sources/SignalSourceTree.h"
#include "ui/RibbonComboBox.h"
#include "ui/RibbonPanelButton.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace pointertest {
namespace everyribbonbuttondrawntest {

constexpr uint kLanguageCombo = 33118;
constexpr uint kControllerCombo = 33337;
// The SDI matrix, the program folder's second controller.
constexpr int kSdiController = 2;

enum class Road { AfterConnect, AfterADrop, AfterALanguageChange, AfterAControllerChange, AfterAResize };

struct Case {
    Road road;
    QSize size;
};

const QSize kSizes[] = {QSize(1024, 768), QSize(1280, 800), QSize(kScreenWidth, kScreenHeight)};

std::string Name(const Case& c)
{
    static const char* const roads[] = {"AfterConnect", "AfterADrop", "AfterALanguageChange",
                                        "AfterAControllerChange", "AfterAResize"};
    return std::string(roads[static_cast<int>(c.road)]) + '_' + std::to_string(c.size.width()) + 'x' +
           std::to_string(c.size.height());
}
std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    return Name(info.param);
}
void PrintTo(const Case& c, std::ostream* os)
{
    *os << Name(c);
}

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    for (const Road road : {Road::AfterConnect, Road::AfterADrop, Road::AfterALanguageChange,
                            Road::AfterAControllerChange, Road::AfterAResize}) {
        for (const QSize size : kSizes)
            cases.push_back({road, size});
    }
    return cases;
}

// A pixel stands out from the background beside it by more than the rounding of a gradient.
bool StandsOut(QRgb pixel, QRgb background)
{
    constexpr int kTolerance = 8;
    return std::abs(qRed(pixel) - qRed(background)) > kTolerance ||
           std::abs(qGreen(pixel) - qGreen(background)) > kTolerance ||
           std::abs(qBlue(pixel) - qBlue(background)) > kTolerance;
}

class everyRibbonButtonDrawn : public ProgramFixture, public ::testing::WithParamInterface<Case> {
protected:
    CRibbonBar& Ribbon() const { return m_frame->m_wndRibbonBar; }

    // The buttons the page lays out, named "page/panel" or "page/panel/command".
    std::vector<std::pair<QString, QPointer<QWidget>>> PageButtons(const CRibbonCategory& category) const
    {
        std::vector<std::pair<QString, QPointer<QWidget>>> buttons;
        for (int p = 0; p < category.GetPanelCount(); ++p) {
            const CRibbonPanel& panel = *category.GetPanel(p);
            const QString where = category.GetName() + QLatin1Char('/') + panel.GetName();
            if (CRibbonPanelButton* folded = category.GetFoldedButton(p)) {
                buttons.emplace_back(where, folded);
                continue;
            }
            for (CRibbonElement* element : RibbonCommands(panel))
                buttons.emplace_back(where + QLatin1Char('/') + QString::number(element->GetID()), element);
        }
        return buttons;
    }

    // The page's buttons a click at their centre does not reach, or that the screen does not show:
    // fewer than one pixel in twenty of the button's rectangle stands out from its parent's
    // background in the same row (the parent paints each row alike, and nothing at its column 1).
    QStringList Undrawn(const CRibbonCategory& category) const
    {
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        QStringList undrawn;
        for (const auto& [where, button] : PageButtons(category)) {
            if (!button || !button->isVisible()) {
                undrawn << where + QStringLiteral(" (not shown)");
                continue;
            }
            const QRect rect = GlobalRect(*button);
            const QWidget* hit = QApplication::widgetAt(rect.center());
            if (!screen.rect().contains(rect) || !hit || (hit != button && !button->isAncestorOf(hit))) {
                undrawn << where + QStringLiteral(" (a click there misses it)");
                continue;
            }
            const int column = button->parentWidget()->mapToGlobal(QPoint(1, 0)).x();
            int standing = 0;
            for (int y = rect.top(); y <= rect.bottom(); ++y) {
                const QRgb background = screen.pixel(column, y);
                for (int x = rect.left(); x <= rect.right(); ++x)
                    standing += StandsOut(screen.pixel(x, y), background) ? 1 : 0;
            }
            if (standing * 20 < rect.width() * rect.height())
                undrawn << where + QStringLiteral(" (not drawn)");
        }
        return undrawn;
    }

    // The operator shows each page by its tab; every button of it is drawn where it is clicked.
    void ExpectEveryPageDrawn()
    {
        for (int c = 1; c < Ribbon().GetCategoryCount(); ++c) {
            CRibbonCategory* category = Ribbon().GetCategory(c);
            SCOPED_TRACE(category->GetName().toStdString());
            m_pointer.Click(GlobalCentre(&Ribbon(), Ribbon().GetTabRect(c)));
            ASSERT_TRUE(QTest::qWaitFor([&] { return Ribbon().GetActiveCategory() == category; }, kWaitMs));
            QStringList undrawn;
            QTest::qWaitFor([&] { return (undrawn = Undrawn(*category)).isEmpty(); }, kWaitMs);
            EXPECT_TRUE(undrawn.isEmpty()) << undrawn.join(QStringLiteral(", ")).toStdString();
        }
    }

    // The operator picks the item in the ribbon's box: a click on its arrow, a click on the item.
    void Pick(uint id, const QString& item)
    {
        auto* combo = qobject_cast<CRibbonComboBox*>(Ribbon().FindByID(id));
        ASSERT_NE(combo, nullptr);
        const int index = combo->FindItem(item);
        ASSERT_GE(index, 0) << item.toStdString();
        QComboBox* box = combo->GetComboBox();
        // The box takes a click once it is shown and enabled.
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->isVisible() && box->isEnabled(); }, kWaitMs))
            << "the box is not there to click";
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = box->isEditable();
        option.subControls = QStyle::SC_All;
        const QRect arrow = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box);
        m_pointer.Click(GlobalCentre(box, arrow));
        QAbstractItemView* list = box->view();
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, kWaitMs)) << "the list did not open";
        const QModelIndex row = box->model()->index(index, box->modelColumn(), box->rootModelIndex());
        list->scrollTo(row);
        m_pointer.Click(GlobalCentre(list->viewport(), list->visualRect(row)));
    }

    void ShowPage(int index)
    {
        m_pointer.Click(GlobalCentre(&Ribbon(), Ribbon().GetTabRect(index)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Ribbon().GetActiveCategory() == Ribbon().GetCategory(index); },
                                    kWaitMs));
    }

    // The interface language picked on the Tools page; back once the ribbon is rebuilt in it.
    void ChangeLanguage(const QString& item, int languageIndex)
    {
        ASSERT_NO_FATAL_FAILURE(ShowPage(3));
        const QPointer<CRibbonElement> before = Ribbon().FindByID(kLanguageCombo);
        ASSERT_NO_FATAL_FAILURE(Pick(kLanguageCombo, item));
        ASSERT_TRUE(QTest::qWaitFor([&] { return before.isNull() && GetLanguageIndex() == languageIndex; }, kWaitMs))
            << "the ribbon was not rebuilt in " << item.toStdString();
    }

    // A source of the tree dragged onto an empty screen of the wall; back once its window opened.
    void DropASource()
    {
        CSignalSourceTree& tree = m_frame->m_wndNavigationBar.m_wndSourceTree;
        const QList<QTreeWidgetItem*> found =
            tree.findItems(QStringLiteral("Lobby camera"), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        const QPoint from = ItemCentre(tree, found.first());
        m_pointer.MoveTo(from, 4);
        m_pointer.Press();
        m_pointer.MoveTo(from + QPoint(40, 0), 8);
        m_pointer.MoveTo(ScreenCentre(6), 20);
        m_pointer.Release();
        ASSERT_TRUE(QTest::qWaitFor([this] { return SimCards().size() == 4; }, kWaitMs)) << "no window opened";
    }
};

TEST_P(everyRibbonButtonDrawn, OnEveryPage)
{
    const Case c = GetParam();
    switch (c.road) {
    case Road::AfterConnect:
        ASSERT_NO_FATAL_FAILURE(SizeWindow(c.size));
        break;
    case Road::AfterADrop:
        ASSERT_NO_FATAL_FAILURE(SizeWindow(c.size));
        ASSERT_NO_FATAL_FAILURE(DropASource());
        break;
    case Road::AfterALanguageChange:
        // Both Chinese interfaces, each reached by a change; English is every other road's.
        ASSERT_NO_FATAL_FAILURE(SizeWindow(c.size));
        ASSERT_NO_FATAL_FAILURE(ChangeLanguage(QStringLiteral("Traditional Chinese"), 1));
        ExpectEveryPageDrawn();
        ASSERT_NO_FATAL_FAILURE(ChangeLanguage(QStringLiteral("Simplified Chinese"), 0));
        break;
    case Road::AfterAControllerChange: {
        ASSERT_NO_FATAL_FAILURE(SizeWindow(c.size));
        QSignalSpy connected(m_frame, &CMainFrame::connectFinished);
        ASSERT_NO_FATAL_FAILURE(Pick(kControllerCombo, QStringLiteral("SDI matrix")));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !connected.isEmpty() && CDeviceList::GetInstance().GetCurrentIndex() == kSdiController; },
            kWaitMs))
            << "the SDI matrix was not connected";
        break;
    }
    case Road::AfterAResize: {
        // Every page seen in another size first.
        const QSize other = c.size == kSizes[0] ? kSizes[1] : kSizes[0];
        ASSERT_NO_FATAL_FAILURE(SizeWindow(other));
        for (int page = 1; page < Ribbon().GetCategoryCount(); ++page)
            ASSERT_NO_FATAL_FAILURE(ShowPage(page));
        ASSERT_NO_FATAL_FAILURE(SizeWindow(c.size));
        break;
    }
    }
    ExpectEveryPageDrawn();
}

INSTANTIATE_TEST_SUITE_P(, everyRibbonButtonDrawn, ::testing::ValuesIn(Cases()), CaseName);

}  // namespace everyribbonbuttondrawntest
}  // namespace pointertest
