#pragma once
// How the wall draws its texts: font names and heights of the window and screen captions, the
// caption colour of the screens and the back colour of the windows, and whether texts follow the
// wall's zoom. Kept in Controllers/Config/WindowFont.txt, section [setting]; the keys keep the
// spellings installations have ("window_backgroup_color", "window_backgroup_color_enble").
// Colours are decimal COLORREF values (app/Colorref.h).
//
// User-interface thread only.

#include "app/Colorref.h"

#include <QString>

struct tagDisplaySettings {
    int nWindowFontHeight = 16;                // window_height, at least 5
    int nZoom = 0;                             // Zoom: non-zero makes ScaleSize follow the wall's zoom
    QString strWindowFontName = DefaultFontName();  // window_name
    int nScreenFontHeight = 30;                // screen_height, at least 5
    QString strScreenFontName = DefaultFontName();  // screen_name
    COLORREF crScreenColor = 16776960;         // screen_color (cyan)
    COLORREF crWindowBackColor = 16776960;     // window_backgroup_color (cyan)
    int nWindowBackColorEnable = 0;            // window_backgroup_color_enble

    static QString DefaultFontName();
};

class CDisplaySettings {
public:
    CDisplaySettings();
    CDisplaySettings(const CDisplaySettings&) = delete;
    CDisplaySettings& operator=(const CDisplaySettings&) = delete;

    // The program's settings, created on the first call and never freed.
    static CDisplaySettings& GetInstance();

    // Remembers the path and reads every key; a missing key (or file) gives its default, a font
    // height below 5 reads as 5, a font name is cut to 127 characters.
    void Load(const QString& path);
    // Writes every key to the file given to Load, in one rewrite. False when the file did not take
    // it (the settings in the program stay as they are; the caller decides what becomes of them).
    bool Save();
    // The file given to Load (empty before it).
    QString GetPath() const { return m_strPath; }

    tagDisplaySettings* GetSettings(tagDisplaySettings* out) const;
    // Every setting as `settings` holds it, for this run only: the settings dialog puts back what
    // it found when the file does not take its edit.
    void PutBack(const tagDisplaySettings& settings) { m_Settings = settings; }

    // Each changes the value for this run only; the settings dialog then calls Save.
    void SetWindowFontHeight(int value) { m_Settings.nWindowFontHeight = value; }
    void SetZoom(int value) { m_Settings.nZoom = value; }
    void SetScreenFontHeight(int value) { m_Settings.nScreenFontHeight = value; }
    void SetScreenColor(int value) { m_Settings.crScreenColor = static_cast<COLORREF>(value); }
    void SetWindowBackColor(int value) { m_Settings.crWindowBackColor = static_cast<COLORREF>(value); }
    void SetWindowBackColorEnable(int value) { m_Settings.nWindowBackColorEnable = value; }

    // The wall's current zoom, set while it lays out a panel.
    void SetZoomFactor(float factor) { m_fZoomFactor = factor; }
    float GetZoomFactor() const { return m_fZoomFactor; }

    // A text size for the current zoom. Texts grow in steps with a wall drawn larger than its
    // size (up to three times) and shrink in steps down to 0.7 times with a wall drawn smaller;
    // without Zoom, or at a zoom of 1, the size stays.
    int ScaleSize(int size) const;

private:
    QString m_strPath;
    tagDisplaySettings m_Settings;
    float m_fZoomFactor = 1.0f;
};
