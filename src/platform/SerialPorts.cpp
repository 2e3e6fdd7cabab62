/*
 * Translates COM numbers to Linux device paths and back. Both directions put the map file before
 * the built-in rule, under which the /dev/ttyS number is one below the COM number. Nothing but the
 * two compiled patterns is kept between calls, so the map is asked for again through the profile
 * functions.
 */
#include "platform/SerialPorts.h"

#include "platform/Paths.h"
#include "platform/Profile.h"

#include <QRegularExpression>

namespace platform {
namespace {

const QString kSection = QStringLiteral("ComPorts");

QString MappedDevice(int com)
{
    return GetPrivateProfileString(kSection, QStringLiteral("COM%1").arg(com), QString(), ComPortMapPath());
}

}  // namespace

QString ComPortMapPath()
{
    return AppDir() + QStringLiteral("comports.ini");
}

QString ComPortDevicePath(int com)
{
    if (com < 1)
        return QString();
    const QString mapped = MappedDevice(com);
    if (!mapped.isEmpty())
        return mapped;
    return QStringLiteral("/dev/ttyS%1").arg(com - 1);
}

int ComPortNumber(const QString& devicePath)
{
    if (devicePath.isEmpty())
        return 0;
    static const QRegularExpression comKey(QStringLiteral("^COM([1-9][0-9]*)$"), QRegularExpression::CaseInsensitiveOption);
    // When two COM numbers map to the same device, the first key listed wins.
    for (const QString& key : GetPrivateProfileKeyNames(kSection, ComPortMapPath())) {
        const QRegularExpressionMatch m = comKey.match(key);
        if (m.hasMatch() && MappedDevice(m.captured(1).toInt()) == devicePath)
            return m.captured(1).toInt();
    }
    static const QRegularExpression ttyS(QStringLiteral("^/dev/ttyS([0-9]+)$"));
    const QRegularExpressionMatch m = ttyS.match(devicePath);
    if (!m.hasMatch())
        return 0;
    // /dev/ttyS2 gives COM3, but 0 when the map holds COM3=/dev/ttyUSB0.
    const int com = m.captured(1).toInt() + 1;
    // A COM number mapped elsewhere no longer names its default device.
    return MappedDevice(com).isEmpty() ? com : 0;
}

}  // namespace platform
