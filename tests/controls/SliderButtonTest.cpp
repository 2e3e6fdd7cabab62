// Slider buttons on two toolbars holding buttons of one command: range and position kept in step,
// only the button set telling its owner, the trackbar made on a toolbar window with what the
// button stored, and the button's record read back through its class.
#include "controls/BCGPSliderButton.h"
#include "controls/ToolbarSliderCtrl.h"
#include "ui/CommandRouter.h"
#include "ui/ToolBar.h"

#include <QBuffer>
#include <QDataStream>
#include <QStyleOptionSlider>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The offsets added to it in the tests below give commands that no button of the fixture has.
constexpr uint kCommand = 500;

// Where a slider's handle is: a slider of the same size, range and value tells.
class HandleProbe : public QSlider {
public:
    // initStyleOption() is protected in QSlider, so a subclass is needed to ask the style. The
    // slider's state is copied because the handle's place depends on it.
    QPoint HandleCentre(const QSlider& slider)
    {
        setOrientation(slider.orientation());
        setRange(slider.minimum(), slider.maximum());
        setValue(slider.value());
        resize(slider.size());
        QStyleOptionSlider option;
        initStyleOption(&option);
        return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this).center();
    }
};

class sliderButton : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        for (CToolBar* bar : {&first, &second}) {
            layout->addWidget(bar);
            auto button = std::make_unique<CBCGPSliderButton>(kCommand);
            // The toolbar takes ownership in InsertButton, so the plain pointer is noted before
            // the move.
            buttons.push_back(button.get());
            bar->InsertButton(std::move(button));
        }
        router.AddCommand(kCommand, [this] { ++commands; });
        router.AddTarget(&window);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    CToolbarSliderCtrl* Slider(int i) const { return buttons[static_cast<size_t>(i)]->Slider(); }

    CCommandRouter router;
    QWidget window;
    // The toolbars become children of the window through its layout. Declared after it, they are
    // destroyed first and leave its child list, so the window does not delete these members.
    CToolBar first;
    CToolBar second;
    std::vector<CBCGPSliderButton*> buttons;
    int commands = 0;
};

TEST_F(sliderButton, EveryCopyFollowsAndOnlyTheOneSetNotifies)
{
    ASSERT_NE(Slider(0), nullptr);
    ASSERT_NE(Slider(1), nullptr);
    EXPECT_EQ(CToolBar::GetCommandButtons(kCommand).size(), 2);
    buttons[0]->SetRange(0, 100);
    EXPECT_EQ(Slider(1)->maximum(), 100);
    EXPECT_EQ(buttons[1]->nMax, 100);

    // Both copies move, yet the command runs once: the button that was set notifies, the one that
    // follows does not. With false, as below, no command runs.
    buttons[0]->SetValue(40, true);
    EXPECT_EQ(Slider(0)->value(), 40);
    EXPECT_EQ(Slider(1)->value(), 40);
    EXPECT_EQ(buttons[1]->nSliderPos, 40);
    EXPECT_EQ(commands, 1);
    buttons[1]->SetValue(70, false);
    EXPECT_EQ(Slider(0)->value(), 70);
    EXPECT_EQ(commands, 1);

    EXPECT_EQ(CBCGPSliderButton::GetPos(kCommand), 70);
    EXPECT_EQ(CBCGPSliderButton::GetPos(kCommand + 1), -1);
    // GetPos depends on a trackbar: once both are taken away with the parent window, the answer is
    // the same -1 as for a command without buttons.
    buttons[0]->OnChangeParentWnd(nullptr);
    buttons[1]->OnChangeParentWnd(nullptr);
    EXPECT_EQ(CBCGPSliderButton::GetPos(kCommand), -1) << "no button has a trackbar";
}

TEST_F(sliderButton, DraggingOneTrackbarMovesTheOther)
{
    buttons[0]->SetRange(0, 100);
    buttons[0]->SetValue(10, false);
    CToolbarSliderCtrl* dragged = Slider(0);
    HandleProbe probe;
    const QPoint handle = probe.HandleCentre(*dragged);
    QTest::mousePress(dragged, Qt::LeftButton, {}, handle);
    // How many values 15 pixels cover depends on the style, so the moves that change the value are
    // counted rather than assumed.
    int changingMoves = 0;
    for (const int dx : {0, 15, 30, 45}) {
        const int before = dragged->value();
        QTest::mouseMove(dragged, handle + QPoint(dx, 0));
        changingMoves += dragged->value() != before;
        EXPECT_EQ(Slider(1)->value(), dragged->value()) << dx;
    }
    EXPECT_GE(changingMoves, 2);
    EXPECT_GT(dragged->value(), 10);
    QTest::mouseRelease(dragged, Qt::LeftButton, {}, handle + QPoint(45, 0));
    // The press sends nothing, so three changing moves and the release would make 4 commands. The
    // key below adds one more.
    EXPECT_EQ(commands, changingMoves + 1) << "each changing move and the release";

    QTest::keyClick(dragged, Qt::Key_Right);
    EXPECT_EQ(Slider(1)->value(), dragged->value());
    EXPECT_EQ(commands, changingMoves + 2);
}

TEST_F(sliderButton, SizesAndTheTrackbarsPlace)
{
    CBCGPSliderButton& button = *buttons[0];
    const QSize sizeDefault(23, 22);
    EXPECT_EQ(button.OnCalculateSize(nullptr, sizeDefault, true), QSize(100, 25));
    // Asking for the vertical size also turns the trackbar, so this call has a lasting effect. The
    // default size of 23 x 22 does not show in either answer.
    EXPECT_EQ(button.OnCalculateSize(nullptr, sizeDefault, false), QSize(25, 100));
    EXPECT_EQ(Slider(0)->orientation(), Qt::Vertical);
    button.SetVisible(false);
    EXPECT_EQ(button.OnCalculateSize(nullptr, sizeDefault, true), QSize(0, 0));
    EXPECT_TRUE(Slider(0)->isHidden());
    button.SetVisible(true);
    // The layout of the horizontal toolbar shows the trackbar again and undoes the vertical turn
    // from above. The trackbar stands 1 pixel inside the button on every side, so a width of 160
    // leaves 158.
    first.AdjustLayout();
    EXPECT_FALSE(Slider(0)->isHidden());
    EXPECT_EQ(Slider(0)->orientation(), Qt::Horizontal);
    EXPECT_EQ(Slider(0)->geometry(), button.Rect().adjusted(1, 1, -1, -1));
    button.OnSize(160);
    EXPECT_EQ(button.nWidth, 160);
    EXPECT_EQ(Slider(0)->geometry().width(), 158);
    EXPECT_EQ(CBCGPSliderButton(1, -1, 0, 0).nWidth, 100) << "0 means the default";
}

TEST_F(sliderButton, AParentChangeMakesTheTrackbarFromTheStoredValues)
{
    auto button = std::make_unique<CBCGPSliderButton>(kCommand + 7, -1, 0, 120);
    // Without a toolbar there is no trackbar; range and position wait in the button until
    // InsertButton supplies the parent.
    button->SetRange(5, 50);
    button->SetValue(20, true);
    EXPECT_EQ(button->Slider(), nullptr);
    EXPECT_EQ(commands, 0);
    CBCGPSliderButton* kept = button.get();
    first.InsertButton(std::move(button));
    CToolbarSliderCtrl* slider = kept->Slider();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->minimum(), 5);
    EXPECT_EQ(slider->maximum(), 50);
    EXPECT_EQ(slider->value(), 20);
    EXPECT_EQ(slider->parentWidget(), &first);
    EXPECT_EQ(slider->GetOwner(), &window);
    EXPECT_EQ(slider->GetControlId(), kCommand + 7);
    EXPECT_EQ(kept->GetHwnd(), slider);
    kept->OnChangeParentWnd(&first);
    EXPECT_EQ(kept->Slider(), slider) << "the same parent keeps it";
    kept->OnChangeParentWnd(&second);
    EXPECT_NE(kept->Slider(), nullptr);
    EXPECT_EQ(kept->Slider()->parentWidget(), &second);
}

TEST_F(sliderButton, TheRecordGivesTheButtonBackThroughItsClass)
{
    CBCGPSliderButton saved(kCommand + 3, 4, CBCGPSliderButton::TBS_VERT, 140);
    saved.SetRange(-10, 90);
    saved.SetValue(33, false);
    QByteArray record;
    {
        QDataStream out(&record, QIODevice::WriteOnly);
        CToolbarButton::Save(out, saved);
    }
    QDataStream in(record);
    std::unique_ptr<CToolbarButton> loaded = CToolbarButton::Load(in);
    // Load returns the base type; the cast succeeds only if the record led to an object of the
    // saved class.
    auto* slider = dynamic_cast<CBCGPSliderButton*>(loaded.get());
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->GetID(), kCommand + 3);
    EXPECT_EQ(slider->GetImage(), 4);
    EXPECT_EQ(slider->nWidth, 140);
    EXPECT_EQ(slider->dwStyle, saved.dwStyle);
    EXPECT_EQ(slider->nMin, -10);
    EXPECT_EQ(slider->nMax, 90);
    EXPECT_EQ(slider->nSliderPos, 33);
    EXPECT_TRUE(in.atEnd());

    // The five values are the record's last 20 bytes, little-endian.
    EXPECT_EQ(record.right(20).toHex(), "8c000000" "12000050" "f6ffffff" "5a000000" "21000000");

    // Cuts of 1 and 4 bytes hit the position, 19 leaves one byte of the five values, and 40
    // reaches into what precedes them. A short record gives no button rather than a half-filled
    // one.
    for (const int cut : {1, 4, 19, 40}) {
        QDataStream shorter(record.left(record.size() - cut));
        EXPECT_EQ(CToolbarButton::Load(shorter), nullptr) << cut;
    }
    QByteArray unknown;
    {
        QDataStream out(&unknown, QIODevice::WriteOnly);
        // The byte order is set before the first write, as it also governs the length in front of
        // the class name.
        out.setByteOrder(QDataStream::LittleEndian);
        out << QByteArray("CNoSuchButton") << qint32(1) << quint32(9);
    }
    QDataStream other(unknown);
    EXPECT_EQ(CToolbarButton::Load(other), nullptr);
}

}  // namespace
