/*
 * Replaces the visible texts of Qt's colour and font dialogs with those of the interface language.
 * RelabelWith does the work for both: it sets the caption, then visits button-box buttons, labels,
 * other buttons and group boxes in turn. Buttons in a box are recognised by their role, everything
 * else by comparing its current text with a table. CMYColorDialog applies this to itself on
 * construction and converts between COLORREF and QColor at its edges.
 */
#include "controls/MYColorDialog.h"

#include "app/Language.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>

#include <algorithm>

// The warning threshold keeps the debug trace off until a logging rule enables this category.
Q_LOGGING_CATEGORY(lcRelabel, "tessaly.controls.relabel", QtWarningMsg)

namespace {

// Qt's own text of a label or button, the control id the same role has in the system's common
// dialogs, and that role's text in Simplified Chinese, Traditional Chinese and English.
struct RoleText {
    // Null for OK and Cancel, which are found by button role and never compared by text.
    const char* qt;
    int id;
    const char* texts[3];
};

// Both dialogs' buttons.
const RoleText kOk = {nullptr, 1, {"确定", "確定", "OK"}};
const RoleText kCancel = {nullptr, 2, {"取消", "取消", "Cancel"}};

// Each entry has to match Qt's English source text exactly, with its "&" and colon. A text that
// differs, for instance because a Qt translation is installed, finds no role and stays as it is.
const RoleText kColourRoles[] = {
    {"&Add to Custom Colors", 712, {"添加到自定义颜色(&A)", "添加到自定義顏色(&A)", "Add customed color(&A)"}},
    {"Hu&e:", 723, {"色调(&E):", "色調(&E):", "Tone(&E):"}},
    {"&Sat:", 724, {"饱和度(&S):", "飽和度(&S):", "Saturation"}},
    {"&Val:", 725, {"亮度(&L):", "亮度(&L):", "Brightness"}},
    {"&Red:", 726, {"红(&R):", "紅(&R):", "R(&R):"}},
    {"&Green:", 727, {"绿(&G):", "綠(&G):", "G(&G):"}},
    {"Bl&ue:", 728, {"蓝(&U):", "藍(&U):", "B(&U):"}},
    // The static labels without an id of their own.
    {"&Basic colors", 65535, {"颜色:", "顏色:", "Color"}},
    {"&Custom colors", 65535, {"颜色:", "顏色:", "Color"}},
};

const RoleText kFontRoles[] = {
    {"Stri&keout", 1040, {"删除线(&K)", "刪除線(&K)", "Strickout(&K)"}},
    {"&Underline", 1041, {"下划线(&U)", "下劃綫(&U)", "Underline(&U)"}},
    {"Effects", 1072, {"效果", "效果", "Effect"}},
    {"Sample", 1073, {"示例", "實例", "Sample"}},
    {"&Font", 1088, {"字体(&F):", "字體(&F):", "Font(&F):"}},
    {"Font st&yle", 1089, {"字形(&Y):", "字形(&Y):", "Style(&Y):"}},
    {"&Size", 1090, {"大小(&S):", "大小(&S):", "Size(&S):"}},
    {"&Color:", 1091, {"颜色(&C):", "顏色(&C):", "Color(&C):"}},
    {"Wr&iting System", 1094, {"字符集(&R):", "字符集(&R):", "Character Sett(&R):"}},
};

template <size_t N>
const RoleText* FindRole(const RoleText (&roles)[N], const QString& text)
{
    // The first match wins. Ids may repeat, as 65535 does, because they are only traced and play
    // no part in the search.
    for (const RoleText& r : roles)
        if (text == QLatin1String(r.qt))
            return &r;
    return nullptr;
}

// Traces the control and gives it its role's text, or its own text back.
template <class Get, class Set>
void Relabel(const RoleText* role, int language, Get get, Set set)
{
    // Read before set, since the old text is both traced and written back when there is no role. A
    // control without a role is traced with id 0.
    const QString text = get();
    qCDebug(lcRelabel).noquote() << QString::asprintf("\n %d=%s", role ? role->id : 0, text.toUtf8().constData());
    set(role ? QString::fromUtf8(role->texts[language]) : text);
}

template <size_t N>
void RelabelWith(QWidget* dialog, const char* const (&caption)[3], const RoleText (&roles)[N])
{
    // 0 Simplified Chinese, 1 Traditional Chinese, 2 and above English.
    const int language = std::min(std::max(GetLanguageIndex(), 0), 2);
    // The clamp above keeps the index inside the three texts: -1 gives 0 and 5 gives 2.
    dialog->setWindowTitle(QString::fromUtf8(caption[language]));
    QList<QAbstractButton*> boxButtons;
    for (QDialogButtonBox* box : dialog->findChildren<QDialogButtonBox*>()) {
        for (QAbstractButton* b : box->buttons()) {
            const QDialogButtonBox::ButtonRole r = box->buttonRole(b);
            // Buttons with any other role, such as Help or Apply, get no entry and keep their
            // text.
            const RoleText* role = r == QDialogButtonBox::AcceptRole ? &kOk : r == QDialogButtonBox::RejectRole ? &kCancel : nullptr;
            Relabel(role, language, [b] { return b->text(); }, [b](const QString& t) { b->setText(t); });
            // Remembered so that the general button pass below does not visit and trace them a
            // second time.
            boxButtons << b;
        }
    }
    for (QLabel* label : dialog->findChildren<QLabel*>())
        Relabel(FindRole(roles, label->text()), language, [label] { return label->text(); },
                [label](const QString& t) { label->setText(t); });
    // findChildren also returns the buttons inside boxes, along with check boxes and buttons
    // without text. The first and last of these are skipped.
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        if (!boxButtons.contains(button) && !button->text().isEmpty())
            Relabel(FindRole(roles, button->text()), language, [button] { return button->text(); },
                    [button](const QString& t) { button->setText(t); });
    for (QGroupBox* group : dialog->findChildren<QGroupBox*>())
        Relabel(FindRole(roles, group->title()), language, [group] { return group->title(); },
                [group](const QString& t) { group->setTitle(t); });
}

const char* const kColourCaption[3] = {"顏色", "顏色", "Color"};
const char* const kFontCaption[3] = {"字体", "字體", "Font"};

}  // namespace

void RelabelColorDialog(QWidget* dialog)
{
    RelabelWith(dialog, kColourCaption, kColourRoles);
}

void RelabelFontDialog(QWidget* dialog)
{
    RelabelWith(dialog, kFontCaption, kFontRoles);
}

CMYColorDialog::CMYColorDialog(COLORREF crInit, unsigned /*flags*/, QWidget* parent) : QColorDialog(parent)
{
    // Set before relabelling, which works on the child widgets of Qt's own dialog; a native dialog
    // would not show the new texts.
    setOption(QColorDialog::DontUseNativeDialog);
    setCurrentColor(ColorrefToQColor(crInit));
    RelabelColorDialog(this);
}

COLORREF CMYColorDialog::GetColor() const
{
    // selectedColor() is invalid until the dialog has been accepted, so before that the result is
    // the colour currently shown, at first crInit.
    return QColorToColorref(selectedColor().isValid() ? selectedColor() : currentColor());
}
