/*
 * Offers three quick-mode buttons, and a click on one calls the matching device scene. The buttons
 * are looked up by object name, so the form must be set up before any of them is connected or
 * resized. A click passes the button's index to CallMode, which asks the context callbacks for the
 * device handle and, on success, for a reload of the windows.
 */
#include "scenes/ModeDialog.h"

#include "app/DialogUnits.h"
#include "app/Translations.h"
#include "devices/contrl/Contrl.h"

#include "ui_ModeDialog.h"

#include <QPushButton>

namespace {

constexpr int kFirstButton = 2058;
constexpr int kButtons = 3;
constexpr int kGroup = 0;

}  // namespace

CModeDialog::CModeDialog(tagModeDialogContext context, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::CModeDialog>()), m_context(std::move(context))
{
    m_ui->setupUi(this);
    ApplyDialogTemplate(this);
    // The page stays open in its pane while the operator changes the language.
    RetranslateOnLanguageChange(this, [this] { m_ui->retranslateUi(this); });
    for (int i = 0; i < kButtons; ++i)
        connect(Button(kFirstButton + i), &QPushButton::clicked, this, [this, i] { CallMode(i); });
}

CModeDialog::~CModeDialog() = default;

QPushButton* CModeDialog::Button(int controlId) const
{
    return findChild<QPushButton*>(QStringLiteral("id%1").arg(controlId));
}

int CModeDialog::CallMode(int index)
{
    // Each callback may be empty: without this one the scene is called, and without deviceHandle
    // the handle is 0.
    if (m_context.decoderUseI2C && m_context.decoderUseI2C())
        return 0;
    const long handle = m_context.deviceHandle ? m_context.deviceHandle() : 0;
    if (!HT_CallSceneByScrGroupID(handle, index, kGroup))
        return 0;
    if (m_context.reloadGroupWindows)
        m_context.reloadGroupWindows();
    return 1;
}

void CModeDialog::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The buttons take the middle three quarters of the page and keep their heights; the group
    // box frames them.
    const int width = this->width();
    int top = -1;
    int bottom = 0;
    for (int i = 0; i < kButtons; ++i) {
        QPushButton* button = Button(kFirstButton + i);
        const QRect r = button->geometry();
        button->setGeometry(width / 8, r.top(), width * 3 / 4, r.height());
        if (top < 0)
            top = r.top();
        bottom = r.bottom();
    }
    // QRect::bottom() is top + height - 1, hence the + 1. With a page 800 wide the buttons span x
    // 100 to 699, and the box starts at 80 and is 640 wide.
    m_ui->idGroup->setGeometry(width / 8 - 20, top - 30, width * 3 / 4 + 40, bottom - top + 1 + 30 + 20);
}
