/*
 * Fills a list once, at construction, with the manager's layout names for matrix 1; names changed
 * while the dialog is open do not appear in it.
 */
#include "matrix/MatrixSceneCall.h"

#include "app/DialogUnits.h"
#include "matrix/MatrixManager.h"

#include "ui_MatrixSceneCall.h"

namespace {

constexpr int kListedMatrix = 1;

}  // namespace

CMatrixSceneCall::CMatrixSceneCall(CMatrixManager& manager, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::CMatrixSceneCall>())
{
    ui->setupUi(this);
    for (const tagMatrixLayoutName& layout : manager.GetLayoutNames(kListedMatrix))
        ui->list->addItem(layout.strName);
    connect(ui->id2, &QPushButton::clicked, this, &QDialog::reject);
    ApplyDialogTemplate(this);
}

CMatrixSceneCall::~CMatrixSceneCall() = default;

QStringList CMatrixSceneCall::Names() const
{
    QStringList names;
    // Read back from the widget, so the result is what the operator sees.
    for (int i = 0; i < ui->list->count(); ++i)
        names << ui->list->item(i)->text();
    return names;
}
