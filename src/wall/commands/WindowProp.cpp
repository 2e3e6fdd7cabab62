#include "wall/commands/WindowProp.h"

#include "app/DialogResult.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>

namespace {

QSpinBox* NumberBox(QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setRange(INT_MIN, INT_MAX);
    return box;
}

}  // namespace

CWindowProp::CWindowProp(QWidget* parent) : QDialog(parent), m_pInfo(new QLabel(this))
{
    setWindowTitle(tr("Window properties"));
    auto* form = new QFormLayout;
    auto* cutRow = new QHBoxLayout;
    auto* rectRow = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        m_pCut[i] = NumberBox(this);
        m_pRect[i] = NumberBox(this);
        cutRow->addWidget(m_pCut[i]);
        rectRow->addWidget(m_pRect[i]);
    }
    form->addRow(tr("Window"), m_pInfo);
    form->addRow(tr("Cut (x, width, y, height)"), cutRow);
    form->addRow(tr("Rectangle (left, top, right, bottom)"), rectRow);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void CWindowProp::SetWindowInfo(tagWindowPropRecord record)
{
    m_pInfo->setText(tr("Number %1, input %2, group %3")
                         .arg(record[kWindow])
                         .arg(record[kInput])
                         .arg(record[kPanel]));
    for (int i = 0; i < 4; ++i) {
        m_pCut[i]->setValue(record[kCut + i]);
        m_pRect[i]->setValue(record[kRect + i]);
    }
}

void CWindowProp::GetCutAndRect(int (*cut)[4], int (*rect)[4]) const
{
    for (int i = 0; i < 4; ++i) {
        if (cut)
            (*cut)[i] = m_pCut[i]->value();
        if (rect)
            (*rect)[i] = m_pRect[i]->value();
    }
}

int CWindowProp::DoModal()
{
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

QString CWindowProp::InfoText() const
{
    return m_pInfo->text();
}
