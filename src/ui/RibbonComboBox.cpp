#include "ui/RibbonComboBox.h"

#include "ui/NameComboBox.h"
#include "ui/UiPalette.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace {
// The least height of a box; a font whose ink reaches further (descenders, Chinese characters)
// makes it higher.
constexpr int kComboHeight = 20;
constexpr int kMaxComboHeight = 64;
// Room a line edit keeps between its frame and its text, each side.
constexpr int kEditTextMargin = 2;
// The widest a box grows to show its chosen text whole.
constexpr int kMaxGrownWidth = 320;
// What an item of the drop-down list keeps beside its text.
constexpr int kListTextMargins = 24;

// A combo box whose list opens wide enough for its longest text in the list's own font: the box
// opens the list at its own width, which would cut longer texts short. Without an edit part, a
// chosen text wider than the box shows its start and an ellipsis, the whole text in its tip.
class CRibbonDropDownCombo : public CNameComboBox {
public:
    using CNameComboBox::CNameComboBox;

    // The chosen text as the box draws it.
    QString ShownText() const { return DisplayedText(); }

    void showPopup() override
    {
        CNameComboBox::showPopup();
        QAbstractItemView* list = view();
        QWidget* frame = list->parentWidget();
        if (!frame)
            return;
        int widest = list->minimumWidth();
        const QFontMetrics fm = list->fontMetrics();
        for (int i = 0; i < count(); ++i)
            widest = qMax(widest, fm.horizontalAdvance(itemText(i)) + kListTextMargins);
        const int wanted = widest + 2 * list->frameWidth() + 4;
        if (frame->width() < wanted)
            frame->resize(wanted, frame->height());
    }
};

}  // namespace

CRibbonComboBox::CRibbonComboBox(uint id, bool bHasEditBox, int nWidth, const QString& label)
    : CRibbonElement(id, label)
    , m_pCombo(new CRibbonDropDownCombo(this))
    , m_bHasEditBox(bHasEditBox)
    , m_nWidth(nWidth > 0 ? nWidth : kDefaultWidth)
{
    m_pCombo->setEditable(bHasEditBox);
    m_pCombo->setInsertPolicy(QComboBox::NoInsert);
    m_pCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_pCombo->setMinimumContentsLength(1);
    connect(m_pCombo, &QComboBox::activated, this, [this](int) { NotifyCommand(GetID()); });
    // The box's width follows the chosen item's text.
    connect(m_pCombo, &QComboBox::currentIndexChanged, this, [this](int) { RequestLayout(); });
    if (QLineEdit* edit = m_pCombo->lineEdit()) {
        // Completion would report a second activation of the same choice.
        m_pCombo->setCompleter(nullptr);
        connect(edit, &QLineEdit::returnPressed, this, [this] {
            const int index = FindItem(m_pCombo->currentText());
            if (index >= 0)
                m_pCombo->setCurrentIndex(index);
            NotifyCommand(GetID());
        });
    }
}

int CRibbonComboBox::AddItem(const QString& text, quintptr data)
{
    const int selected = m_pCombo->currentIndex();
    const QString edit = GetEditText();
    m_pCombo->addItem(text, QVariant::fromValue<quintptr>(data));
    // The box's height follows the ink of its texts.
    RequestLayout();
    // A combo selects its first item by itself; ours keeps "nothing selected" until asked.
    if (selected < 0) {
        m_pCombo->setCurrentIndex(-1);
        if (m_bHasEditBox)
            m_pCombo->setEditText(edit);
    }
    ApplyDropDownWidth();
    return m_pCombo->count() - 1;
}

int CRibbonComboBox::GetCount() const
{
    return m_pCombo->count();
}

QString CRibbonComboBox::GetItem(int index) const
{
    if (index < 0 || index >= m_pCombo->count())
        return QString();
    return m_pCombo->itemText(index);
}

quintptr CRibbonComboBox::GetItemData(int index) const
{
    if (index < 0 || index >= m_pCombo->count())
        return 0;
    return m_pCombo->itemData(index).value<quintptr>();
}

int CRibbonComboBox::FindItem(const QString& text) const
{
    for (int i = 0; i < m_pCombo->count(); ++i) {
        if (m_pCombo->itemText(i) == text)
            return i;
    }
    return -1;
}

bool CRibbonComboBox::DeleteItem(int index)
{
    if (index < 0 || index >= m_pCombo->count())
        return false;
    m_pCombo->removeItem(index);
    return true;
}

void CRibbonComboBox::RemoveAllItems()
{
    m_pCombo->clear();
    if (m_bHasEditBox)
        m_pCombo->clearEditText();
}

QString CRibbonComboBox::ShownText() const
{
    return static_cast<const CRibbonDropDownCombo*>(m_pCombo)->ShownText();
}

int CRibbonComboBox::GetCurSel() const
{
    return m_pCombo->currentIndex();
}

bool CRibbonComboBox::SelectItem(int index)
{
    if (index < -1 || index >= m_pCombo->count())
        return false;
    m_pCombo->setCurrentIndex(index);
    ShowTextStart();
    return true;
}

bool CRibbonComboBox::SelectItem(const QString& text)
{
    const int index = FindItem(text);
    return index >= 0 && SelectItem(index);
}

QString CRibbonComboBox::GetEditText() const
{
    return m_pCombo->currentText();
}

void CRibbonComboBox::SetEditText(const QString& text)
{
    if (m_bHasEditBox)
        m_pCombo->setEditText(text);
    ShowTextStart();
}

void CRibbonComboBox::ShowTextStart()
{
    // A text wider than the box shows its beginning, not its end.
    if (QLineEdit* edit = m_pCombo->lineEdit())
        edit->setCursorPosition(0);
}

void CRibbonComboBox::SetWidth(int nWidth)
{
    m_nWidth = nWidth > 0 ? nWidth : kDefaultWidth;
    RequestLayout();
}

void CRibbonComboBox::EnableDropDownListResize(bool bEnable)
{
    m_bResizeDropDown = bEnable;
    ApplyDropDownWidth();
}

void CRibbonComboBox::ApplyDropDownWidth()
{
    // Without resizing the list keeps the box's width; with it, the list grows to its texts.
    QAbstractItemView* view = m_pCombo->view();
    if (!m_bResizeDropDown) {
        view->setMinimumWidth(0);
        return;
    }
    int widest = 0;
    const QFontMetrics fm = m_pCombo->fontMetrics();
    for (int i = 0; i < m_pCombo->count(); ++i)
        widest = qMax(widest, fm.horizontalAdvance(m_pCombo->itemText(i)) + kListTextMargins);
    view->setMinimumWidth(widest);
}

void CRibbonComboBox::MarkRemoved()
{
    CRibbonElement::MarkRemoved();
    m_pCombo->hidePopup();
}

int CRibbonComboBox::LabelWidth() const
{
    const QString label = DisplayText();
    return label.isEmpty() ? 0 : fontMetrics().horizontalAdvance(label) + 6;
}

int CRibbonComboBox::BoxWidth() const
{
    // What the box's frame, arrow and text margins take of its width, as its style lays it out.
    int chrome = 0;
    if (QLineEdit* edit = m_pCombo->lineEdit()) {
        QStyleOptionComboBox option;
        option.initFrom(m_pCombo);
        option.editable = true;
        option.frame = m_pCombo->hasFrame();
        option.subControls = QStyle::SC_All;
        option.rect = QRect(0, 0, m_nWidth, kComboHeight);
        const QRect field =
            m_pCombo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, m_pCombo);
        chrome = m_nWidth - field.width() + edit->textMargins().left() + edit->textMargins().right() +
                 2 * kEditTextMargin;
    } else {
        // The box draws the chosen text itself: the room it measures there is the room it has.
        chrome = static_cast<const CRibbonDropDownCombo*>(m_pCombo)->ChromeWidth(QSize(m_nWidth, kComboHeight));
    }
    const QFontMetrics fm(m_pCombo->lineEdit() ? m_pCombo->lineEdit()->font() : m_pCombo->font());
    const int text = fm.horizontalAdvance(m_pCombo->itemText(m_pCombo->currentIndex()));
    // The box keeps its width while the chosen item's text fits; a font that makes it wider (the
    // Chinese interfaces') or a longer name widens it, up to a bound, so that a long name cannot
    // push the ribbon aside. The list opens as wide as its texts anyway.
    return qBound(m_nWidth, text + chrome, qMax(m_nWidth, kMaxGrownWidth));
}

int CRibbonComboBox::BoxHeight() const
{
    // The texts are drawn centred in the box's edit field, one line of the font high (as the
    // edit part and the style draw them), and the field cuts what reaches past it.
    const QFontMetrics fm(m_pCombo->lineEdit() ? m_pCombo->lineEdit()->font() : m_pCombo->font());
    QRect ink = fm.tightBoundingRect(QStringLiteral("gy"));
    for (int i = 0; i < m_pCombo->count(); ++i)
        ink = ink.united(fm.tightBoundingRect(m_pCombo->itemText(i)));
    if (!m_pCombo->currentText().isEmpty())
        ink = ink.united(fm.tightBoundingRect(m_pCombo->currentText()));
    QStyleOptionComboBox option;
    option.initFrom(m_pCombo);
    option.editable = m_bHasEditBox;
    option.frame = m_pCombo->hasFrame();
    option.subControls = QStyle::SC_All;
    for (int height = kComboHeight; height < kMaxComboHeight; ++height) {
        option.rect = QRect(0, 0, BoxWidth(), height);
        const QRect field =
            m_pCombo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, m_pCombo);
        const int lineTop = field.top() + (field.height() - fm.height() + 1) / 2;
        const int inkTop = lineTop + fm.ascent() + ink.top();
        const int inkBottom = lineTop + fm.ascent() + ink.bottom() + 1;
        if (inkTop >= field.top() && inkBottom <= field.top() + field.height())
            return height;
    }
    return kMaxComboHeight;
}

QSize CRibbonComboBox::GetLayoutSize(bool) const
{
    // The row grows only where the box is higher than it.
    return QSize(2 + LabelWidth() + BoxWidth() + 2, qMax(kRowHeight, BoxHeight() + 2));
}

QSize CRibbonComboBox::sizeHint() const
{
    return GetLayoutSize(false);
}

void CRibbonComboBox::paintEvent(QPaintEvent*)
{
    const QString label = DisplayText();
    if (label.isEmpty())
        return;
    QPainter painter(this);
    const CUiPalette& colours = CUiPalette::Current();
    painter.setPen(isEnabled() ? colours.clrText : colours.clrTextDisabled);
    painter.drawText(QRect(2, 0, LabelWidth(), height()), Qt::AlignLeft | Qt::AlignVCenter, label);
}

void CRibbonComboBox::changeEvent(QEvent* event)
{
    CRibbonElement::changeEvent(event);
    // The box's width follows its texts in its font.
    if (event->type() == QEvent::FontChange)
        RequestLayout();
}

void CRibbonComboBox::resizeEvent(QResizeEvent* event)
{
    CRibbonElement::resizeEvent(event);
    const int boxHeight = BoxHeight();
    m_pCombo->setGeometry(2 + LabelWidth(), (height() - boxHeight) / 2, BoxWidth(), boxHeight);
}
