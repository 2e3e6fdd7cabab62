/*
 * Turns resource ids and names into paths below a root folder per kind and loads what is there.
 * The roots are shared state: a changed root affects later loads only, since nothing loaded is
 * cached here. Failure is reported by an empty array, a null image or false.
 */
#include "controls/ControlResources.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Returns a reference to a static string, so the setter's assignment is what later loads read. A
// kind without its own case gets the bitmap root.
QString& ControlResourceRootOf(ControlResourceKind kind)
{
    static QString bitmaps = QStringLiteral(":/bitmaps");
    static QString menus = QStringLiteral(":/menus");
    static QString toolbars = QStringLiteral(":/toolbars");
    static QString icons = QStringLiteral(":/icons");
    static QString cursors = QStringLiteral(":/cursors");
    switch (kind) {
    case ControlResourceKind::Menu:
        return menus;
    case ControlResourceKind::Toolbar:
        return toolbars;
    case ControlResourceKind::Icon:
        return icons;
    case ControlResourceKind::Cursor:
        return cursors;
    case ControlResourceKind::Bitmap:
        break;
    }
    return bitmaps;
}

QByteArray ReadControlResourceFile(ControlResourceKind kind, const QString& name)
{
    if (name.isEmpty())
        return QByteArray();
    QFile file(ControlResourceRootOf(kind) + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// A cursor file starts with a directory: reserved word, type 2, image count, then per image
// width, height, colour count and a reserved byte, and the hot spot's x and y words.
bool ReadCursorHotSpot(const QByteArray& file, QPoint* hotSpot)
{
    // The last word read, the hot spot's y, fills bytes 12 and 13.
    if (file.size() < 14)
        return false;
    const auto word = [&file](int at) {
        // Low byte first: 0x2C, 0x01 gives 300. The unsigned casts keep bytes from 0x80 up from
        // turning negative.
        return static_cast<int>(static_cast<quint8>(file[at]) | (static_cast<quint8>(file[at + 1]) << 8));
    };
    if (word(0) != 0 || word(2) != 2 || word(4) < 1)
        return false;
    *hotSpot = QPoint(word(10), word(12));
    return true;
}

}  // namespace

void SetControlResourceRoot(ControlResourceKind kind, const QString& root)
{
    ControlResourceRootOf(kind) = root;
}

QString ControlResourceRoot(ControlResourceKind kind)
{
    return ControlResourceRootOf(kind);
}

QImage LoadBitmapResource(const QString& name)
{
    if (name.isEmpty())
        return QImage();
    QImage image;
    // The name with ".bmp" added is tried first: "arrow" finds arrow.bmp, while "arrow.bmp" fails
    // as arrow.bmp.bmp and is then found as given.
    for (const QString& candidate : {name + QStringLiteral(".bmp"), name}) {
        const QString path = ControlResourceRootOf(ControlResourceKind::Bitmap) + QLatin1Char('/') + candidate;
        if (QFileInfo(path).isFile() && image.load(path))
            break;
    }
    return image;
}

QImage LoadBitmapResource(unsigned id)
{
    return id == 0 ? QImage() : LoadBitmapResource(QString::number(id));
}

QByteArray LoadMenuResource(const QString& name)
{
    return ReadControlResourceFile(ControlResourceKind::Menu, name);
}

QByteArray LoadToolbarResource(unsigned id)
{
    return ReadControlResourceFile(ControlResourceKind::Toolbar, QString::number(id));
}

QImage LoadIconResource(unsigned id)
{
    if (id == 0)
        return QImage();
    const QString name = QString::number(id) + QStringLiteral(".ico");
    QImage image;
    image.loadFromData(ReadControlResourceFile(ControlResourceKind::Icon, name));
    return image;
}

bool LoadCursorResource(unsigned id, QImage* image, QPoint* hotSpot)
{
    if (id == 0)
        return false;
    const QString name = QString::number(id) + QStringLiteral(".cur");
    const QByteArray file = ReadControlResourceFile(ControlResourceKind::Cursor, name);
    QImage picture;
    if (!picture.loadFromData(file))
        return false;
    // The centre stands unless the directory is valid, because ReadCursorHotSpot writes its result
    // only on success.
    QPoint spot(picture.width() / 2, picture.height() / 2);
    // Keeps the spot inside the picture: x = 40 in a picture 32 wide becomes 31.
    if (ReadCursorHotSpot(file, &spot))
        spot = QPoint(qBound(0, spot.x(), picture.width() - 1), qBound(0, spot.y(), picture.height() - 1));
    // Both outputs are optional, and a failed load leaves them untouched.
    if (image)
        *image = picture;
    if (hotSpot)
        *hotSpot = spot;
    return true;
}
