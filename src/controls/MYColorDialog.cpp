#include "controls/MYColorDialog.h"

#include "app/Language.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <utility>

namespace {

// Qt's texts of its colour and font dialogs and the program's Chinese for them.
const std::pair<const char*, const char*> kChineseTexts[] = {
    {"&Basic colors", "基本颜色(&B)"},
    {"&Custom colors", "自定义颜色(&C)"},
    {"&Add to Custom Colors", "添加到自定义颜色(&A)"},
    {"&Pick Screen Color", "拾取屏幕颜色(&P)"},
    {"Hu&e:", "色调(&E):"},
    {"&Sat:", "饱和度(&S):"},
    {"&Val:", "亮度(&V):"},
    {"&Red:", "红(&R):"},
    {"&Green:", "绿(&G):"},
    {"Bl&ue:", "蓝(&U):"},
    {"A&lpha channel:", "透明度(&L):"},
    {"&HTML:", "&HTML:"},
    {"&Font", "字体(&F)"},
    {"Font st&yle", "字形(&Y)"},
    {"&Size", "大小(&S)"},
    {"Effects", "效果"},
    {"Stri&keout", "删除线(&K)"},
    {"&Underline", "下划线(&U)"},
    {"Sample", "示例"},
    {"Wr&iting System", "脚本(&R)"},
};

QString Chinese(const QString& text)
{
    for (const auto& [qt, chinese] : kChineseTexts)
        if (text == QLatin1String(qt))
            return QString::fromUtf8(chinese);
    return QString();
}

}  // namespace

void RelabelQtDialog(QWidget* dialog)
{
    const bool english = GetLanguageIndex() > 1;
    for (QDialogButtonBox* box : dialog->findChildren<QDialogButtonBox*>()) {
        if (QPushButton* ok = box->button(QDialogButtonBox::Ok))
            ok->setText(LanguageText("确定", "OK"));
        if (QPushButton* cancel = box->button(QDialogButtonBox::Cancel))
            cancel->setText(LanguageText("取消", "Cancel"));
    }
    if (english)
        return;
    for (QLabel* label : dialog->findChildren<QLabel*>())
        if (const QString text = Chinese(label->text()); !text.isEmpty())
            label->setText(text);
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        if (const QString text = Chinese(button->text()); !text.isEmpty())
            button->setText(text);
    for (QGroupBox* group : dialog->findChildren<QGroupBox*>())
        if (const QString text = Chinese(group->title()); !text.isEmpty())
            group->setTitle(text);
}

CMYColorDialog::CMYColorDialog(COLORREF crInit, unsigned /*flags*/, QWidget* parent) : QColorDialog(parent)
{
    setOption(QColorDialog::DontUseNativeDialog);
    setCurrentColor(ColorrefToQColor(crInit));
    setWindowTitle(LanguageText("颜色", "Color"));
    RelabelQtDialog(this);
}

COLORREF CMYColorDialog::GetColor() const
{
    return QColorToColorref(selectedColor().isValid() ? selectedColor() : currentColor());
}
