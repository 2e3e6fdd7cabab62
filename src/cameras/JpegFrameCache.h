#pragma once
// The decoded pictures of the input previews. The preview render threads insert each decoded
// frame; the thumbnails and the wall's windows draw the newest picture of an input from here
// without decoding it again. A picture shows one input whole or four inputs as quadrants.
//
// Pictures live in two banks, one per preview card (bank 0 the first card, whose strip shows
// inputs 1..64; bank 1 the second). An entry is replaced by the next picture of the same four
// inputs and removed by the next insert into its bank once it is older than the frame time-out
// (g_nPreviewFrameTimeout).
//
// Locks: g_csFrameDraw guards the pictures themselves and is always taken first; the cache's own
// lock guards the banks inside each operation. A render thread holds g_csFrameDraw around Insert
// (which may delete an older picture); a drawer uses WithFrame, which holds it from the lookup to
// the end of drawing, so no picture is deleted while it is drawn. Pictures are drawn only on the
// user-interface thread.

#include "app/Rect.h"

#include <functional>
#include <mutex>
#include <vector>

class CxImage;

// The lock around the cached pictures, taken before the cache's own.
extern std::recursive_mutex g_csFrameDraw;

// The source rectangle of a picture's part (0 whole, 1..4 the quadrants upper-left, upper-right,
// lower-left, lower-right) as (left, top, right, bottom), right and bottom inclusive, rows counted
// from the bottom of the picture; false for any other part.
bool PreviewPartRect(int part, int width, int height, CRect* out);
// The part whose rectangle that is; -1 when none.
int PreviewPartOf(const CRect& rect, int width, int height);

// One cached picture.
struct _WinJPEGFrame {
    int nFrame = 0;
    int nChannel[4] = {};  // inputs 1..144 of the upper-left, upper-right, lower-left and lower-right
                           // quadrant; four equal ids: the picture shows that input whole
    int nUnused = 0;
    int nTime = 0;  // receive time, milliseconds since midnight
    CxImage* pImage = nullptr;  // owned; null after ReleaseImages

    // The picture and the part of it that shows input id, as (left, top, right, bottom), right and
    // bottom inclusive, rows counted from the bottom of the picture. False without a picture or
    // when the entry does not hold the input.
    bool GetPart(int id, CxImage** image, CRect* part) const;
    // Takes the frame number, the four ids and the image (deleting a different one held before);
    // nothing for a null image or a first id of 0 or less.
    void SetFrame(int frame, int id1, int id2, int id3, int id4, CxImage* image);
    bool SameChannels(int id1, int id2, int id3, int id4) const;
    // Deletes the picture; the entry stays, without it.
    void ReleaseImages();
    int GetTime() const { return nTime; }
    void SetTime(int time) { nTime = time; }
};

class CJpegFrameCache {
public:
    static constexpr int kMaxChannel = 144;
    // Inputs up to this one are shown by the first preview card.
    static constexpr int kFirstBankChannels = 64;

    CJpegFrameCache() = default;
    ~CJpegFrameCache();
    CJpegFrameCache(const CJpegFrameCache&) = delete;
    CJpegFrameCache& operator=(const CJpegFrameCache&) = delete;

    // Stores a decoded picture in bank (0 or 1); the cache owns the image in every case (a first
    // id outside 1..144 or a bank outside 0..1 deletes it). The entry of the same four ids and
    // every entry whose time lies g_nPreviewFrameTimeout ms or more from time, either way, are
    // released and removed first. The caller holds g_csFrameDraw.
    void Insert(int bank, int frame, int id1, int id2, int id3, int id4, CxImage* image, int time);
    // 1 with the picture holding input id and the part to draw, oldest entry first: the bank of
    // the id's preview card, then the other one (a picture may reach either). 0 for ids outside
    // 1..144 and inputs no picture holds. The caller holds g_csFrameDraw while it uses the picture.
    int GetFrame(int id, CxImage** image, CRect* part) const;
    // Deletes every picture of the bank; its entries stay until an insert replaces or removes them.
    void ReleaseBank(int bank);
    // Releases and removes the entries of the bank 5 ms or more behind the time of day (unsigned
    // difference). Nothing calls it.
    void Purge(int bank);

    // The one drawing form: under g_csFrameDraw, looks the input's picture up and hands it and
    // its part to draw; false when no picture holds the input.
    bool WithFrame(int id, const std::function<void(const CxImage& image, const CRect& part)>& draw) const;

    std::vector<_WinJPEGFrame> Banks[2];

private:
    mutable std::mutex m_lock;
};

// The program's cache; empty until the previews run.
extern CJpegFrameCache g_JpegFrameCache;
