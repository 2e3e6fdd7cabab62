#include "controls/ControlResources.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString& ControlResourceRootOf(ControlResourceKind kind)
{
    static QString bitmaps = QStringLiteral(":/bitmaps");
    static QString menus = QStringLiteral(":/menus");
    static QString toolbars = QStringLiteral(":/toolbars");
    switch (kind) {
    case ControlResourceKind::Menu:
        return menus;
    case ControlResourceKind::Toolbar:
        return toolbars;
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
