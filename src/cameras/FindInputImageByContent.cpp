/*
 * Filters a fixed set of channel and name pairs by typed text and leaves the chosen channel in
 * nFoundChannel. Each edit of the text rebuilds the list from m_inputs, and each row carries its
 * own channel, so a choice does not depend on the row's position. The OK button follows the
 * current row, and accept() checks both before it stores the channel and closes.
 */
#include "cameras/FindInputImageByContent.h"

#include "app/ControlId.h"
#include "app/DeviceList.h"
#include "app/Language.h"
#include "app/SignalSourceStore.h"
#include "app/Translations.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

CFindInputImageByContent::CFindInputImageByContent(std::vector<std::pair<int, QString>> inputs, QWidget* parent)
    : QDialog(parent), m_inputs(std::move(inputs))
{
    SetDlgCtrlID(this, IDD);
    m_pName = new QLineEdit(this);
    SetDlgCtrlID(m_pName, kNameId);
    m_pList = new QListWidget(this);
    SetDlgCtrlID(m_pList, kListId);
    m_pOk = new QPushButton(this);
    SetDlgCtrlID(m_pOk, 1);
    m_pCancel = new QPushButton(this);
    SetDlgCtrlID(m_pCancel, 2);
    // Writes to both buttons, so it must come after they are made.
    SetTexts();
    // Shown modeless, the dialog may stay open while the operator changes the language.
    RetranslateOnLanguageChange(this, [this] { SetTexts(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pOk);
    buttons->addWidget(m_pCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pName);
    layout->addWidget(m_pList);
    layout->addLayout(buttons);

    connect(m_pName, &QLineEdit::textChanged, this, &CFindInputImageByContent::Refill);
    connect(m_pList, &QListWidget::currentRowChanged, this, [this](int row) { m_pOk->setEnabled(row >= 0); });
    connect(m_pList, &QListWidget::itemDoubleClicked, this, &CFindInputImageByContent::accept);
    connect(m_pOk, &QPushButton::clicked, this, &CFindInputImageByContent::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);
    Refill();
}

void CFindInputImageByContent::SetTexts()
{
    setWindowTitle(tr("查找输入通道"));
    m_pOk->setText(tr("确定"));
    m_pCancel->setText(tr("取消"));
}

std::vector<std::pair<int, QString>> CFindInputImageByContent::NamedInputs(const std::vector<int>& channels)
{
    const int controller = CDeviceList::GetInstance().GetCurrentIndex();
    const int language = GetLanguageIndex();
    std::vector<std::pair<int, QString>> named;
    for (const int channel : channels) {
        QString name;
        // A channel without a stored name is left out, so the result may be shorter than the
        // input.
        if (CSignalSourceStore::GetInstance().GetSourceName(controller, language, channel, &name))
            named.emplace_back(channel, name);
    }
    return named;
}

void CFindInputImageByContent::Refill()
{
    m_pOk->setEnabled(false);
    m_pList->clear();
    const QString text = m_pName->text();
    for (const auto& [channel, name] : m_inputs) {
        if (!text.isEmpty() && !name.contains(text, Qt::CaseSensitive))
            continue;
        // Given the list as parent, the item is appended to it and owned by it; clear() deletes it
        // at the next refill.
        auto* item = new QListWidgetItem(name, m_pList);
        item->setData(Qt::UserRole, channel);
    }
    // No choice survives a refill. OK is disabled directly as well, because setCurrentRow sends no
    // signal when the row already was -1.
    m_pList->setCurrentRow(-1);
    m_pOk->setEnabled(false);
}

void CFindInputImageByContent::accept()
{
    const QListWidgetItem* item = m_pList->currentItem();
    // A double click gets here without the OK button, so the button's state is checked too.
    if (!item || !m_pOk->isEnabled())
        return;
    nFoundChannel = item->data(Qt::UserRole).toInt();
    QDialog::accept();
}

void CFindInputImageByContent::ShowModeless(int)
{
    resize(500, 400);
    // The centre is taken after resize() so that it fits the new size: on a 1920 x 1080 screen at
    // the origin the corner lands at 959 - 249 = 710 and 539 - 199 = 340.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    show();
}
