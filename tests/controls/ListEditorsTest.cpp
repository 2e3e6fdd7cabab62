// The editable list's in-place editors: each writes its text into the list's edit cell when it
// loses the focus (the combo box also when an entry is picked), then hides and goes.
#include "controls/ComboBoxExt.h"
#include "controls/EditEx.h"
#include "controls/ListCtrlEx.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class listEditors : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_list.setRowCount(5);
        m_list.setColumnCount(3);
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 3; ++column)
                m_list.SetItemText(row, column, QStringLiteral("r%1c%2").arg(row).arg(column));
        m_list.SetComboCell(-1, 1, {QStringLiteral("a"), QStringLiteral("b")});
        m_list.resize(600, 200);
        m_list.show();
    }
    void Click(int row, int column, Qt::MouseButton button)
    {
        const QPoint centre = m_list.visualRect(m_list.model()->index(row, column)).center();
        QTest::mouseClick(m_list.viewport(), button, Qt::NoModifier, centre);
    }
    static void LoseFocus(QWidget* editor)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(editor, &out);
    }
    static void RunDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    CListCtrlEx m_list;
};

}  // namespace

TEST_F(listEditors, TheComboWritesWhenAnEntryIsPickedAndAgainWhenItLosesTheFocus)
{
    Click(2, 1, Qt::LeftButton);
    QPointer<CComboBoxExt> combo = m_list.GetCombo();
    ASSERT_TRUE(combo);
    combo->setCurrentIndex(1);
    emit combo->activated(1);
    EXPECT_EQ(m_list.GetItemText(2, 1), QStringLiteral("b"));
    EXPECT_FALSE(combo->isVisible());

    // The cell changed meanwhile: losing the focus writes the editor's text once more.
    m_list.SetItemText(2, 1, QStringLiteral("changed"));
    LoseFocus(combo);
    EXPECT_EQ(m_list.GetItemText(2, 1), QStringLiteral("b"));
    RunDeferredDeletes();
    EXPECT_FALSE(combo) << "the editor is deleted after the event";
    EXPECT_EQ(m_list.GetCombo(), nullptr);

    // Opening the drop-down takes the focus too; that writes nothing.
    Click(3, 1, Qt::LeftButton);
    ASSERT_TRUE(m_list.GetCombo());
    m_list.GetCombo()->setCurrentIndex(0);
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QCoreApplication::sendEvent(m_list.GetCombo(), &popup);
    EXPECT_EQ(m_list.GetItemText(3, 1), QStringLiteral("r3c1"));
}

TEST_F(listEditors, TheEditWritesWhenItLosesTheFocusAndGoes)
{
    Click(1, 1, Qt::RightButton);
    QPointer<CEditEx> edit = m_list.GetEdit();
    ASSERT_TRUE(edit);
    edit->setText(QStringLiteral("typed"));
    EXPECT_EQ(m_list.GetItemText(1, 1), QStringLiteral("r1c1")) << "typing alone writes nothing";
    LoseFocus(edit);
    EXPECT_EQ(m_list.GetItemText(1, 1), QStringLiteral("typed"));
    EXPECT_FALSE(edit->isVisible());
    RunDeferredDeletes();
    EXPECT_FALSE(edit);
}

TEST_F(listEditors, AnEditorWhoseCellIsGoneOrWithoutAListWritesNothing)
{
    Click(4, 1, Qt::RightButton);
    QPointer<CEditEx> edit = m_list.GetEdit();
    ASSERT_TRUE(edit);
    edit->setText(QStringLiteral("late"));
    m_list.setRowCount(2);  // the edited row went away
    LoseFocus(edit);
    EXPECT_EQ(m_list.rowCount(), 2);
    for (int row = 0; row < 2; ++row)
        EXPECT_NE(m_list.GetItemText(row, 1), QStringLiteral("late"));

    QWidget plain;
    auto* loose = new CComboBoxExt(&plain);
    loose->addItem(QStringLiteral("x"));
    plain.show();
    loose->Commit();  // no list to write to
    EXPECT_FALSE(loose->isVisible());
}
