/*
 * Offers two buttons whose clicks go to replaceable actions. The constructor builds and connects
 * the widgets, Create attaches the pad to its parent, and only then does UpdateCaptions set any
 * text.
 */
#include "cameras/FindCameraDlg.h"

#include "app/DialogUnits.h"
#include "app/Language.h"

#include "ui_FindCameraDlg.h"

#include <QPushButton>

namespace {

constexpr uint kFindText = 1184;     // "查找"
constexpr uint kRefreshText = 897;   // "刷新"

}  // namespace

CFindCameraDlg::CFindCameraDlg(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Ui::CFindCameraDlg>())
{
    m_ui->setupUi(this);
    ApplyDialogTemplate(this);
    // Both act through the program (the frame gives the actions); without them a click does
    // nothing.
    connect(m_ui->id1908, &QPushButton::clicked, this, [this] {
        // The action is looked up at click time, so SetActions may come after construction and may
        // replace earlier actions.
        if (m_actions.findCamera)
            m_actions.findCamera();
    });
    connect(m_ui->id1909, &QPushButton::clicked, this, [this] {
        if (m_actions.refreshPlatform)
            m_actions.refreshPlatform();
    });
}

CFindCameraDlg::~CFindCameraDlg() = default;

bool CFindCameraDlg::Create(QWidget* parent)
{
    if (!parent)
        return false;
    // Qt hides a widget when its parent is set, so the pad must be shown afterwards.
    setParent(parent);
    m_bCreated = true;
    return true;
}

void CFindCameraDlg::UpdateCaptions()
{
    // Create sets no captions itself, so this must be called after it.
    if (!m_bCreated)
        return;
    m_ui->id1908->setText(LoadResourceString(kFindText));
    m_ui->id1909->setText(LoadResourceString(kRefreshText));
}

QPushButton* CFindCameraDlg::FindButton() const
{
    return m_ui->id1908;
}

QPushButton* CFindCameraDlg::RefreshButton() const
{
    return m_ui->id1909;
}
