/*
 * Builds the tab pages from their forms and turns clicks into screen commands. Each page's
 * constructor passes its IDD to the base class and calls SetUpForm, which numbers the controls
 * before anything looks them up by number. A click reaches OnButton, which asks the command table
 * with the page, the button, the protocol and Scene(), and hands the resulting byte pairs to the
 * owner in table order.
 */
#include "display/adjust/LedAdjustPages.h"

#include "app/ControlId.h"
#include "app/Globals.h"
#include "app/Language.h"
#include "controls/ButtonST.h"
#include "display/ScreenCtrlSettings.h"
#include "display/adjust/AdjustButtons.h"
#include "display/adjust/AdjustCommands.h"
#include "display/adjust/MyStatic.h"
#include "display/adjust/ScreenOperate.h"

#include "ui_LedAdjustA.h"
#include "ui_LedAdjustB.h"
#include "ui_LedAdjustC.h"
#include "ui_LedAdjustD.h"
#include "ui_LedAdjustE.h"
#include "ui_LedPanelF.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QSpinBox>

namespace {

constexpr uint kPlateBitmap = 426;
constexpr uint kLeftArrowBitmap = 427;
constexpr uint kRightArrowBitmap = 429;
constexpr COLORREF kArrowKeyColour = 0x00FF00;  // RGB(0, 255, 0)
// The arrows lie on the pair painted at the right of the plate.
constexpr int kLeftArrowX = 88;
constexpr int kRightArrowX = 128;
constexpr int kArrowY = 8;
// At 33 pixels the left arrow covers x 88 to 120 of the plate and the right one starts at 128, so
// the two do not overlap.
constexpr int kArrowWidth = 33;
constexpr int kArrowHeight = 25;

constexpr int kSceneEditId = 1200;
constexpr int kSceneSpinId = 1201;
constexpr int kSaveId = 1666;
constexpr int kCallId = 1667;
constexpr int kLastScene = 16;

}  // namespace

CLedAdjustPage::CLedAdjustPage(int idd, QWidget* parent) : QWidget(parent), m_nIDD(idd)
{
    SetDlgCtrlID(this, idd);
}

QWidget* CLedAdjustPage::Control(int id) const
{
    return GetDescendantWindow(this, id);
}

template <class Form>
void CLedAdjustPage::SetUpForm()
{
    auto form = std::make_shared<Form>();
    form->setupUi(this);
    // The void pointer keeps the deleter of the real form type, so the base class can own any form
    // without knowing its type.
    m_form = form;
    // An object named "id1666" gets control id 1666. Names with anything before or after the
    // digits do not match, and those controls get no number here.
    static const QRegularExpression idName(QStringLiteral("^id(\\d+)$"));
    for (QWidget* control : findChildren<QWidget*>()) {
        const QRegularExpressionMatch match = idName.match(control->objectName());
        if (match.hasMatch())
            SetDlgCtrlID(control, match.captured(1).toInt());
    }
    const int language = GetLanguageIndex();
    for (const display::AdjustRow& row : display::AdjustRows(m_nIDD)) {
        auto* plate = qobject_cast<CMyStatic*>(Control(row.nLabelId));
        auto* left = qobject_cast<CButtonST*>(Control(row.nLeftId));
        auto* right = qobject_cast<CButtonST*>(Control(row.nRightId));
        // A row that lacks its plate or one of its arrows is passed over whole, and the remaining
        // rows are still set up.
        if (!plate || !left || !right)
            continue;
        plate->SetImage(kPlateBitmap);
        plate->SetCaption(display::AdjustRowCaption(row, language));
        // The corner is in the coordinates of the plate's parent, so the arrows must have that
        // same parent. A plate at (20, 100) puts its arrows at (108, 108) and (148, 108).
        const QPoint corner = plate->geometry().topLeft();
        left->setGeometry(corner.x() + kLeftArrowX, corner.y() + kArrowY, kArrowWidth, kArrowHeight);
        right->setGeometry(corner.x() + kRightArrowX, corner.y() + kArrowY, kArrowWidth, kArrowHeight);
        left->SetBitmapsById(kLeftArrowBitmap, kArrowKeyColour, 0, 0);
        right->SetBitmapsById(kRightArrowBitmap, kArrowKeyColour, 0, 0);
    }
    ConnectButtonIds(this, [this](int id) { OnButton(id); });
}

void CLedAdjustPage::OnButton(int id)
{
    if (!m_pOwner)
        return;
    // The group may have changed its protocol since the tabs were chosen: the page follows it.
    const int protocol = CScreenCtrlSettings::GetInstance()->GetGroupProtocol(g_nPanel);
    for (const display::AdjustCommand& command : display::AdjustButtonCommands(m_nIDD, id, protocol, Scene()))
        m_pOwner->SendScreenCommand(protocol, command.a, command.b, 0);
}

CLedAdjustA::CLedAdjustA(QWidget* parent) : CLedAdjustPage(IDD, parent)
{
    SetUpForm<Ui::CLedAdjustA>();
}

CLedAdjustB::CLedAdjustB(QWidget* parent) : CLedAdjustPage(IDD, parent)
{
    SetUpForm<Ui::CLedAdjustB>();
}

CLedAdjustC::CLedAdjustC(QWidget* parent) : CLedAdjustPage(IDD, parent)
{
    SetUpForm<Ui::CLedAdjustC>();
}

CLedAdjustD::CLedAdjustD(QWidget* parent) : CLedAdjustPage(IDD, parent)
{
    SetUpForm<Ui::CLedAdjustD>();
}

CLedAdjustE::CLedAdjustE(QWidget* parent) : CLedAdjustPage(IDD, parent)
{
    SetUpForm<Ui::CLedAdjustE>();
    const int language = GetLanguageIndex();
    for (const int id : display::RemoteKeyButtons())
        if (auto* button = qobject_cast<QAbstractButton*>(Control(id)))
            button->setText(display::RemoteKeyCaption(id, language));
}

CLedPanelF::CLedPanelF(QWidget* parent) : CLedAdjustPage(IDD, parent)
{
    // Has to come first: SceneSpin finds the spin by its id, which the control gets in here.
    SetUpForm<Ui::CLedPanelF>();
    // The spin and its number field are one control here; the field carries the edit's id.
    if (auto* edit = SceneSpin()->findChild<QLineEdit*>())
        SetDlgCtrlID(edit, kSceneEditId);
    // Read once, so the hidden controls and the scene range follow the protocol at construction,
    // while OnButton reads it again for the commands.
    const int protocol = CScreenCtrlSettings::GetInstance()->GetGroupProtocol(g_nPanel);
    switch (protocol) {
    case 1:
    case 4:
    case 5:
    case 6:
        // These protocols keep no scenes.
        for (const int id : {kSaveId, kCallId, kSceneSpinId})
            Control(id)->hide();
        break;
    case 3:
    case 8:
        SceneSpin()->setRange(1, kLastScene);
        break;
    default:
        break;
    }
    // Comes after the range, so that 1 is checked against the final limits. A hidden spin keeps
    // its value too, and Scene() can read it under every protocol.
    SceneSpin()->setValue(1);
}

QSpinBox* CLedPanelF::SceneSpin() const
{
    return qobject_cast<QSpinBox*>(Control(kSceneSpinId));
}

int CLedPanelF::Scene() const
{
    return SceneSpin()->value();
}
