#pragma once
// The value plate of a picture-adjust row: a bitmap (the plate with the sockets of its arrow
// pair) and the row's caption drawn over its left part. Nothing is drawn until a bitmap is loaded.

#include <QPixmap>
#include <QString>
#include <QWidget>

class CMyStatic : public QWidget {
    Q_OBJECT
public:
    explicit CMyStatic(QWidget* parent = nullptr);

    // The bitmap resource (controls/ControlResources.h); one that does not load leaves the plate empty.
    void SetImage(uint nBitmapId);
    void SetCaption(const QString& caption);
    QString GetCaption() const { return m_strCaption; }
    bool HasImage() const { return !m_image.isNull(); }

    // Where the caption goes in a plate of width w and height h for a text of tw x th pixels.
    static QPoint CaptionPosition(int w, int h, int tw, int th);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_strCaption = QStringLiteral("12345");
    QPixmap m_image;
};
