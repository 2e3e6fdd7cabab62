#include "platform/SerialPorts.h"

#include "platform/Paths.h"

#include <QFile>

namespace platform {

QString ComPortDevicePath(int com)
{
    // Minimal reader of [ComPorts]; the profile-file layer replaces it.
    QFile f(AppDir() + QStringLiteral("comports.ini"));
    if (f.open(QIODevice::ReadOnly)) {
        bool inSection = false;
        const QString key = QStringLiteral("COM%1").arg(com);
        for (const QByteArray& raw : f.readAll().split('\n')) {
            const QString line = QString::fromUtf8(raw).trimmed();
            if (line.startsWith(QLatin1Char('['))) {
                inSection = line.compare(QStringLiteral("[ComPorts]"), Qt::CaseInsensitive) == 0;
                continue;
            }
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (inSection && eq > 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
                return line.mid(eq + 1).trimmed();
        }
    }
    return QStringLiteral("/dev/ttyS%1").arg(com - 1);
}

}  // namespace platform
