#pragma once
// The controller's Config\Bkmap.ini, section "setting": each wall's background picture and screen
// block ("scr_%d_index") and the wall's test back colour ("scr_%d_back_clr"), plus the picture-list
// entries an upload once kept there, which nothing reads any more but the file may still hold.

#include <QString>

#include <map>
#include <mutex>
#include <utility>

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

// What the program holds of each Bkmap.ini whose write failed, by the file's path as the file
// system finds it: the walls' backgrounds and colours the processor took and the file did not.
struct tagBkmapHeld {
    std::map<int, tagWallBackground> walls;
    std::map<int, tagTestColour> colours;
};

// The settings held for the next good write of their file (CBkmapFile writes them with it, and
// its reads give them meanwhile); they end with the program, as the operator is told.
class CBkmapUnsaved {
public:
    static CBkmapUnsaved& GetInstance();
    tagBkmapHeld Held(const QString& path);
    // Holds `held` for the file; an empty one holds nothing.
    void Hold(const QString& path, const tagBkmapHeld& held);

private:
    std::mutex m_lock;
    std::map<QString, tagBkmapHeld> m_files;  // guarded by m_lock
};

class CBkmapFile {
public:
    explicit CBkmapFile(QString path) : m_strPath(std::move(path)) {}
    const QString& Path() const { return m_strPath; }

    // "scr_%d_index": enable, picture, start row, start column, height, width. Fields the text
    // lacks, or that stop being numbers, keep the record's values; a missing key reads "0,0". A
    // picture below 1 or above nPictureCount becomes 1.
    // A wall the program holds for the next good write (CBkmapUnsaved) reads as held.
    void ReadWall(int nWall, tagWallBackground& record, int nPictureCount) const;
    // Writes the wall with every setting the program holds for this file, in one write. When
    // the write fails they are all held for the next good one, and the operator is told so (the
    // status bar's notice, once until the file is written); false then.
    bool WriteWall(int nWall, const tagWallBackground& record) const;

    // "scr_%d_back_clr": "rrggbb"; black when the key is missing or not six hexadecimal digits.
    static QString BackColourKey(int nWall);
    tagTestColour ReadBackColour(int nWall) const;
    // As WriteWall.
    bool WriteBackColour(int nWall, const tagTestColour& colour) const;

private:
    bool WriteWithHeld(tagBkmapHeld held) const;

    QString m_strPath;
};

// The old picture list: "count" of "setting" names the last entry, which a reader takes (false
// when the file names none); the writer makes nEntry the last.
bool ReadLastPictureListEntry(const QString& path, tagBkPicListEntry* pEntry);
bool WritePictureListEntry(const QString& path, int nEntry, const tagBkPicListEntry& entry);
