#include "matrix/ScrMatrixLink.h"

#include "app/Language.h"

#include "ui_ScrMatrixLink.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QValidator>

#include <algorithm>

namespace {

constexpr int kScreenColumn = 0;
constexpr int kOutputColumn = 1;
// Row data: the row was made for a matrix output (a number with a spin), not left empty.
constexpr int kNumericRole = Qt::UserRole;
// The list fills the client area but for a strip at the bottom for the buttons.
constexpr int kListInsetX = 3;
constexpr int kListOutsetTop = 3;
constexpr int kListBottomStrip = 50;

// A cell's text as a matrix output: empty is none (-1); false for anything but a whole number
// within the outputs' range.
bool CellValue(const QString& text, int* value)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        *value = -1;
        return true;
    }
    bool ok = false;
    const int number = trimmed.toInt(&ok);
    if (!ok || number < CScrMatrixLink::kMinOutput || number > CScrMatrixLink::kMaxOutput)
        return false;
    *value = number;
    return true;
}

// A box that may be left empty (no output) or hold a whole number from -1 to 1024; a keystroke
// that leaves anything else is refused.
class COutputValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        const QString text = input.trimmed();
        if (text == QLatin1String("-"))
            return Intermediate;
        int value = 0;
        return CellValue(text, &value) ? Acceptable : Invalid;
    }
};

// The output cells take whole numbers from -1 to 1024 only: a row with an output gets a spin,
// an empty row a box that may stay empty.
class COutputCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        if (index.column() != kOutputColumn)
            return nullptr;
        if (index.data(kNumericRole).toBool()) {
            auto* spin = new QSpinBox(parent);
            spin->setRange(CScrMatrixLink::kMinOutput, CScrMatrixLink::kMaxOutput);
            return spin;
        }
        auto* box = new QLineEdit(parent);
        box->setValidator(new COutputValidator(box));
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const QString text = index.data(Qt::EditRole).toString();
        if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
            int value = -1;
            spin->setValue(CellValue(text, &value) ? value : CScrMatrixLink::kMinOutput);
        } else if (auto* box = qobject_cast<QLineEdit*>(editor)) {
            box->setText(text);
        }
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        QString text;
        if (const auto* spin = qobject_cast<QSpinBox*>(editor))
            text = QString::number(spin->value());
        else if (const auto* box = qobject_cast<QLineEdit*>(editor))
            text = box->text().trimmed();
        int value = 0;
        if (CellValue(text, &value))
            model->setData(index, text, Qt::EditRole);
    }
};

}  // namespace

CScrMatrixLink::CScrMatrixLink(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::CScrMatrixLink>())
{
    ui->setupUi(this);
    QTableWidget* list = ui->propList;
    list->setColumnCount(2);
    list->setHorizontalHeaderLabels({LoadResourceString(kScreenHeaderString), LoadResourceString(kOutputHeaderString)});
    list->verticalHeader()->hide();
    list->horizontalHeader()->setStretchLastSection(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::AllEditTriggers);
    list->setItemDelegate(new COutputCellDelegate(list));
    connect(ui->buttonOk, &QPushButton::clicked, this, &CScrMatrixLink::accept);
    connect(ui->buttonCancel, &QPushButton::clicked, this, &CScrMatrixLink::reject);
}

CScrMatrixLink::~CScrMatrixLink() = default;

QTableWidget* CScrMatrixLink::PropList() const
{
    return ui->propList;
}

int* CScrMatrixLink::PortField(tagScreenColorEntry& entry, int kind)
{
    // The record's ints after the screen number and one more: current input, composite, DVI,
    // RGB, VGA, last value.
    switch (kind) {
    case kMatrixKindComposite:
        return &entry.nValues[1];
    case kMatrixKindDvi:
        return &entry.nValues[2];
    case kMatrixKindRgb:
        return &entry.nValues[3];
    case kMatrixKindVga:
        return &entry.nValues[4];
    default:
        return nullptr;
    }
}

int CScrMatrixLink::PortOf(const tagScreenColorEntry& entry, int kind)
{
    const int* field = PortField(const_cast<tagScreenColorEntry&>(entry), kind);
    return field ? *field : -1;
}

void CScrMatrixLink::SetParams(const tagPanelConfig& config, const std::vector<tagScreenColorEntry>& links, int kind,
                               int inputCode)
{
    m_PanelConfig = config;
    m_vecLinks = links;
    m_nKind = kind;
    m_nInputCode = inputCode;
    FillRows();
}

void CScrMatrixLink::FillRows()
{
    QTableWidget* list = ui->propList;
    const int screens = std::max(0, m_PanelConfig.nCols) * std::max(0, m_PanelConfig.nRows);
    list->setRowCount(0);
    list->setRowCount(screens);
    for (int row = 0; row < screens; ++row) {
        const int screen = row + 1;
        auto* name = new QTableWidgetItem(QString::number(screen));
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        list->setItem(row, kScreenColumn, name);
        int output = -1;
        for (const tagScreenColorEntry& entry : m_vecLinks) {
            if (entry.nScreen == screen) {
                output = PortOf(entry, m_nKind);
                break;
            }
        }
        auto* value = new QTableWidgetItem(output > 0 ? QString::number(output) : QString());
        value->setData(kNumericRole, output > 0);
        list->setItem(row, kOutputColumn, value);
    }
}

void CScrMatrixLink::accept()
{
    QTableWidget* list = ui->propList;
    for (int row = 0; row < list->rowCount(); ++row) {
        const QTableWidgetItem* item = list->item(row, kOutputColumn);
        int value = -1;
        if (!item || !CellValue(item->text(), &value))
            continue;
        for (tagScreenColorEntry& entry : m_vecLinks) {
            if (entry.nScreen != row + 1)
                continue;
            if (int* field = PortField(entry, m_nKind))
                *field = value;
            break;
        }
    }
    QDialog::accept();
}

void CScrMatrixLink::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    ui->propList->setGeometry(kListInsetX, -kListOutsetTop, width() - 2 * kListInsetX,
                              height() + kListOutsetTop - kListBottomStrip);
}
