#include "app/InfoTip.h"

#include <QLabel>

namespace {

const tagPromptBoxLayout kInfoTipLayout = {
    "华文宋体", 10, QSize(182, 70), QPoint(18, 13), QRect(46, 17, 120, 25), QRect(42, 48, 50, 14), QRect(94, 48, 50, 14),
};

}  // namespace

CInfoTip::CInfoTip(QWidget* parent) : CPromptBox(kInfoTipLayout, parent) {}

void CInfoTip::OnInitDialog()
{
    // Every text is shown as it is: short notices such as "成功" are texts too.
    PlaceText(m_strText, ScreenArea());
}
