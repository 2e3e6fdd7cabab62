#pragma once
// What the two prompt boxes (CInfoTip, CAlarmInfo) share: one text beside an information icon,
// "确定" (the default button) and "取消", laid out in dialog units of the box's font. A text that
// fits the layout's text area shows in the layout as it stands; a longer one grows the text area
// and the box (down, then wider, within the screen) until it reads whole, the buttons moving with
// the area's lower edge.
//
// DoModal asks the handler that replaced the prompt service's default (app/Prompt.h) when there
// is one, so a test answers a box that a caller shows directly just as it answers ShowPrompt.

#include <QDialog>
#include <QRect>
#include <QString>

class QLabel;
class QPushButton;

// A box's template: the font and, in dialog units, the client area and the controls.
struct tagPromptBoxLayout {
    const char* szFont = "";
    int nPointSize = 0;
    QSize szDialog;
    QPoint ptIcon;
    QRect rcText;
    QRect rcOk;
    QRect rcCancel;
};

class CPromptBox : public QDialog {
    Q_OBJECT

public:
    // Stored until the box is shown; several prompts in a row may reuse one box with new texts.
    void SetText(const QString& text) { m_strText = text; }
    const QString& Text() const { return m_strText; }

    // IDOK when "确定" or Enter ends the box, IDCANCEL for "取消", Escape or the close box.
    // User-interface thread only (other threads use ShowPrompt).
    int DoModal();

    QLabel* TextControl() const { return m_pText; }

    // Puts the text in the text area and sizes the box for it, for a screen of that area (the
    // box's own screen when it shows).
    void PlaceText(const QString& text, const QRect& screen);
    QPushButton* OkButton() const { return m_pOk; }
    QPushButton* CancelButton() const { return m_pCancel; }

protected:
    CPromptBox(const tagPromptBoxLayout& layout, QWidget* parent);
    // Puts the text in place before the box is shown.
    virtual void OnInitDialog() = 0;

    // The available area of the screen the box shows on.
    QRect ScreenArea() const;

    QString m_strText;
    QLabel* m_pText = nullptr;

private:
    // The layout in pixels of the box's font.
    QSize m_szDialog;
    QRect m_rcText;
    QRect m_rcOk;
    QRect m_rcCancel;
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pCancel = nullptr;
};
