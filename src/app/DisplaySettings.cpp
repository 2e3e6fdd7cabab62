#include "app/DisplaySettings.h"

#include "app/Log.h"
#include "platform/Profile.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

const QString kSection = QStringLiteral("setting");
// A font name is read into a buffer of 128 characters.
constexpr int kFontNameBuffer = 128;
constexpr int kMinFontHeight = 5;

int ReadFontHeight(const char* key, int defaultValue, const QString& path)
{
    const int height = platform::GetPrivateProfileInt(kSection, QString::fromLatin1(key), defaultValue, path);
    return height <= kMinFontHeight ? kMinFontHeight : height;
}

COLORREF ReadColor(const char* key, const QString& path)
{
    return static_cast<COLORREF>(platform::GetPrivateProfileInt(kSection, QString::fromLatin1(key), 16776960, path));
}

QString ReadFontName(const char* key, const QString& path)
{
    return platform::GetPrivateProfileString(kSection, QString::fromLatin1(key), tagDisplaySettings::DefaultFontName(),
                                             path, kFontNameBuffer);
}

// Toward zero, as the conversion to int does; a product beyond int (a size no font has) stops at
// its limit instead of being undefined.
int Truncate(double value)
{
    return static_cast<int>(std::clamp(value, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

}  // namespace

QString tagDisplaySettings::DefaultFontName()
{
    return QString::fromUtf8("宋体");
}

CDisplaySettings::CDisplaySettings() = default;

CDisplaySettings& CDisplaySettings::GetInstance()
{
    static CDisplaySettings* settings = new CDisplaySettings;
    return *settings;
}

void CDisplaySettings::Load(const QString& path)
{
    m_strPath = path;
    m_Settings.nWindowFontHeight = ReadFontHeight("window_height", 16, path);
    m_Settings.nZoom = platform::GetPrivateProfileInt(kSection, QStringLiteral("Zoom"), 0, path);
    m_Settings.strWindowFontName = ReadFontName("window_name", path);
    m_Settings.nScreenFontHeight = ReadFontHeight("screen_height", 30, path);
    m_Settings.strScreenFontName = ReadFontName("screen_name", path);
    m_Settings.crScreenColor = ReadColor("screen_color", path);
    m_Settings.crWindowBackColor = ReadColor("window_backgroup_color", path);
    m_Settings.nWindowBackColorEnable =
        platform::GetPrivateProfileInt(kSection, QStringLiteral("window_backgroup_color_enble"), 0, path);
}

bool CDisplaySettings::Save()
{
    // Before Load there is no file to write to: nothing is kept in one, and the settings still
    // hold for this run.
    if (m_strPath.isEmpty())
        return true;
    const auto number = [](long long value) { return QString::number(value); };
    // The colours are written as the signed numbers they have always been written as.
    const struct {
        const char* key;
        QString value;
    } keys[] = {
        {"screen_height", number(m_Settings.nScreenFontHeight)},
        {"window_height", number(m_Settings.nWindowFontHeight)},
        {"Zoom", number(m_Settings.nZoom)},
        {"screen_color", number(static_cast<int>(m_Settings.crScreenColor))},
        {"window_backgroup_color", number(static_cast<int>(m_Settings.crWindowBackColor))},
        {"window_backgroup_color_enble", number(m_Settings.nWindowBackColorEnable)},
        {"screen_name", m_Settings.strScreenFontName},
        {"window_name", m_Settings.strWindowFontName},
    };
    platform::ProfileBatch batch(m_strPath);
    for (const auto& k : keys)
        platform::WritePrivateProfileString(kSection, QString::fromLatin1(k.key), k.value, m_strPath);
    if (!batch.Commit()) {
        const QByteArray where = m_strPath.toUtf8();
        WriteLog(GetLogDir(), 0, "display settings not saved to %s", where.constData());
        return false;
    }
    return true;
}

tagDisplaySettings* CDisplaySettings::GetSettings(tagDisplaySettings* out) const
{
    if (out)
        *out = m_Settings;
    return out;
}

int CDisplaySettings::ScaleSize(int size) const
{
    if (m_Settings.nZoom == 0)
        return size;
    // Steps, first match wins. The factor is compared as the double it is, so a float zoom of
    // 2.2 (a little above 2.2) takes the 2.2 step.
    static const struct {
        double limit;
        double scale;
    } kGrow[] = {{3, 3}, {2.5, 2.5}, {2.2, 2.2}, {2, 2}, {1.8, 1.8}, {1.6, 1.6}, {1.4, 1.4}, {1.2, 1.2}},
      kShrink[] = {{0.4, 0.7}, {0.5, 0.75}, {0.6, 0.8}, {0.7, 0.85}, {0.8, 0.9}, {0.9, 0.95}};

    const double f = m_fZoomFactor;
    if (std::abs(f - 1) <= 0.001)
        return size;
    for (const auto& step : kShrink) {
        if (f < step.limit)
            return Truncate(size * step.scale);
    }
    for (const auto& step : kGrow) {
        if (f > step.limit)
            return Truncate(size * step.scale);
    }
    return size;
}
