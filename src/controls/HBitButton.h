#pragma once
// A push button painted from four state pictures: 0 normal, 1 hover, 2 pressed, 3 disabled.
// The pictures come from files in the res folder of the program folder, or from the program's
// bitmap resources. A button the program creates itself (CreateButton) takes the size of its
// normal picture and, as its shape, every pixel whose colour differs from the top-left one;
// buttons placed by a form keep their size and shape. A state without a picture draws nothing.

#include <QPixmap>
#include <QPushButton>
#include <QRegion>
#include <QString>

class CHBitButton : public QPushButton {
    Q_OBJECT
public:
    explicit CHBitButton(QWidget* parent = nullptr);

    // Files "res/<name>" of the program folder for states 0..3; null names are skipped, a file
    // that does not load leaves its state blank. Always true.
    bool LoadStateBitmaps(const char* normal, const char* hover, const char* pressed, const char* disabled);
    // Bitmap resources (controls/ControlResources.h) for states 0..3, 0 for none. Always true.
    bool LoadStateBitmapsFromResources(int normal, int hover, int pressed, int disabled);
    // Makes the button a visible child of parent at rect with the control id, and cuts its shape.
    bool CreateButton(QWidget* parent, const QRect& rect, int id);
    // State 0 when enabling, 3 when disabling.
    void EnableButton(bool enable);

    int State() const { return nState; }
    bool HasRegion() const { return bRegionMade != 0; }
    const QRegion& Region() const { return rgnButton; }
    const QPixmap& StateBitmap(int state) const { return bmStates[state]; }

    QString strCaption;  // drawn over the picture; empty unless the owner sets it

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void SetState(int state);
    // The shape: the normal picture without its key colour (the pixel at 0, 0).
    void CutRegion();

    int nState = 0;
    int bHover = 0;
    int bRegionMade = 0;
    QPixmap bmStates[4];
    QRegion rgnButton;
};
