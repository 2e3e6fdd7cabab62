#pragma once
// The controller's Config\Bkmap.ini, section "setting": each wall's background picture and screen
// block ("scr_%d_index") and the wall's test back colour ("scr_%d_back_clr"), plus the picture-list
// entries an upload once kept there, which nothing reads any more but the file may still hold.

#include <QString>

// A wall's background: whether it shows, which uploaded picture (1-based; kept only in the file),
// and the block of screens it covers.
struct tagWallBackground {
    int bEnable = 0;
    int nPicture = 0;
    int nStartCol = 0;  // 0-based
    int nStartRow = 0;  // 0-based
    int nWidth = 0;     // screens across
    int nHeight = 0;    // screens down
    int nExtra[2] = {};  // the processor's own, read back and never written
    friend bool operator==(const tagWallBackground&, const tagWallBackground&) = default;
};

struct tagTestColour {
    int nR = 0;
    int nG = 0;
    int nB = 0;
    friend bool operator==(const tagTestColour&, const tagTestColour&) = default;
};

// One entry of the old picture list: section "bitmap_%d".
struct tagBkPicListEntry {
    int nCopied = 1;
    int nAddr[2] = {};   // "pic_addr" holds them second first: "%d-%d"
    int nScope[2] = {};  // "pic_scope" "%dx%d"
    QString strName;
    friend bool operator==(const tagBkPicListEntry&, const tagBkPicListEntry&) = default;
};

class CBkmapFile {
public:
    explicit CBkmapFile(QString path) : m_strPath(std::move(path)) {}
    const QString& Path() const { return m_strPath; }

    // "scr_%d_index": enable, picture, start row, start column, height, width. Fields the text
    // lacks, or that stop being numbers, keep the record's values; a missing key reads "0,0". A
    // picture below 1 or above nPictureCount becomes 1.
    void ReadWall(int nWall, tagWallBackground& record, int nPictureCount) const;
    bool WriteWall(int nWall, const tagWallBackground& record) const;

    // "scr_%d_back_clr": "rrggbb"; black when the key is missing or not six hexadecimal digits.
    static QString BackColourKey(int nWall);
    tagTestColour ReadBackColour(int nWall) const;
    bool WriteBackColour(int nWall, const tagTestColour& colour) const;

private:
    QString m_strPath;
};

// The old picture list: "count" of "setting" names the last entry, which a reader takes (false
// when the file names none); the writer makes nEntry the last.
bool ReadLastPictureListEntry(const QString& path, tagBkPicListEntry* pEntry);
bool WritePictureListEntry(const QString& path, int nEntry, const tagBkPicListEntry& entry);
