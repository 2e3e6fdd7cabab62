/*
 * Draws a button entirely from pictures, using nState as the index into bmStates. Mouse events and
 * EnableButton change nState and request a repaint, and paintEvent then draws that picture with
 * the optional caption centred on it. CreateButton also cuts the widget to the outline of the
 * normal picture, so the pictures have to be loaded before it is called.
 */
#include "controls/HBitButton.h"

#include "app/ControlId.h"
#include "controls/ControlResources.h"
#include "platform/Paths.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>

CHBitButton::CHBitButton(QWidget* parent) : QPushButton(parent)
{
    setAttribute(Qt::WA_Hover);
}

bool CHBitButton::LoadStateBitmaps(const char* normal, const char* hover, const char* pressed, const char* disabled)
{
    const char* names[4] = {normal, hover, pressed, disabled};
    for (int i = 0; i < 4; ++i) {
        // A null name keeps the picture the state already had.
        if (!names[i])
            continue;
        // The program folder's res, whatever folder the program was started from.
        bmStates[i] = QPixmap(platform::ResolvePath(QStringLiteral("res/") + QString::fromLocal8Bit(names[i])));
    }
    update();
    return true;
}

bool CHBitButton::LoadStateBitmapsFromResources(int normal, int hover, int pressed, int disabled)
{
    const int ids[4] = {normal, hover, pressed, disabled};
    for (int i = 0; i < 4; ++i)
        if (ids[i] != 0)
            bmStates[i] = QPixmap::fromImage(LoadBitmapResource(static_cast<unsigned>(ids[i])));
    update();
    return true;
}

bool CHBitButton::CreateButton(QWidget* parent, const QRect& rect, int id)
{
    setParent(parent);
    setText(QString());
    setGeometry(rect);
    SetDlgCtrlID(this, id);
    // Runs after setGeometry because it replaces the size given in rect with the picture's.
    // Without a normal picture the size from rect stays and no shape is cut.
    CutRegion();
    // setParent hides a widget, so it has to be shown explicitly.
    show();
    return true;
}

void CHBitButton::CutRegion()
{
    // The shape is cut once; normal pictures loaded later do not change it.
    if (bRegionMade)
        return;
    const QPixmap& normal = bmStates[0];
    if (normal.isNull())
        return;
    resize(normal.size());
    // Every pixel of the key colour is left out of the shape.
    const QColor key = normal.toImage().pixelColor(0, 0);
    // The mask marks pixels of the key colour as transparent, and the region is built from the
    // remaining ones. It serves both as the widget mask, which also limits where clicks land, and
    // as the clip in paintEvent.
    rgnButton = QRegion(normal.createMaskFromColor(key, Qt::MaskInColor));
    bRegionMade = 1;
    setMask(rgnButton);
}

void CHBitButton::EnableButton(bool enable)
{
    nState = enable ? 0 : 3;
    setEnabled(enable);
    update();
}

void CHBitButton::SetState(int state)
{
    nState = state;
    update();
}

void CHBitButton::enterEvent(QEnterEvent* event)
{
    bHover = 1;
    SetState(1);
    QPushButton::enterEvent(event);
}

void CHBitButton::leaveEvent(QEvent* event)
{
    bHover = 0;
    SetState(0);
    QPushButton::leaveEvent(event);
}

void CHBitButton::mousePressEvent(QMouseEvent* event)
{
    // Other buttons leave the picture alone but still reach the base class.
    if (event->button() == Qt::LeftButton)
        SetState(2);
    QPushButton::mousePressEvent(event);
}

void CHBitButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        SetState(1);
    QPushButton::mouseReleaseEvent(event);
}

void CHBitButton::paintEvent(QPaintEvent*)
{
    const QPixmap& bitmap = bmStates[nState];
    if (bitmap.isNull())
        return;
    QPainter p(this);
    if (bRegionMade)
        p.setClipRegion(rgnButton);
    p.drawPixmap(0, 0, bitmap);
    if (strCaption.isEmpty())
        return;
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(14);
    font.setWeight(QFont::Normal);
    p.setFont(font);
    const QSize text = p.fontMetrics().size(Qt::TextSingleLine, strCaption);
    // drawText takes the baseline, hence the added ascent. For a 100x30 picture and a 40x16 text
    // with ascent 12, x is 30 and y is 7 + 12 = 19.
    p.drawText((bitmap.width() - text.width()) / 2, (bitmap.height() - text.height()) / 2 + p.fontMetrics().ascent(),
               strCaption);
}
