/*
 * Keeps pictures of preview frames in two banks and finds, by input channel id, the picture and
 * the part of it that shows the input. Insert takes over a picture and drops the entries it
 * replaces or outdates; a lookup runs from GetFrame through GetPart to PreviewPartRect. WithFrame
 * wraps that lookup and the drawing in g_csFrameDraw, while m_lock guards the banks themselves.
 * Entries hold plain pointers, so code that erases one must call ReleaseImages first.
 */
#include "cameras/JpegFrameCache.h"

#include "app/Globals.h"
#include "app/Helpers.h"
#include "devices/cximage/CxImage.h"

#include <cstdlib>

CJpegFrameCache g_JpegFrameCache;
std::recursive_mutex g_csFrameDraw;

namespace {

// Entries this close to the time of day survive a purge.
constexpr unsigned kPurgeMs = 5;

bool ValidBank(int bank)
{
    return bank == 0 || bank == 1;
}

}  // namespace

// Corners are inclusive and halves round down, so an odd size gives its extra column or row to the
// parts starting at w / 2 or h / 2. At 704 x 576, part 1 is (0, 288) to (351, 575). A part outside
// 0 to 4 leaves out untouched.
bool PreviewPartRect(int part, int w, int h, CRect* out)
{
    switch (part) {
    case 0: out->SetRect(0, 0, w - 1, h - 1); return true;
    case 1: out->SetRect(0, h / 2, w / 2 - 1, h - 1); return true;
    case 2: out->SetRect(w / 2, h / 2, w - 1, h - 1); return true;
    case 3: out->SetRect(0, 0, w / 2 - 1, h / 2 - 1); return true;
    case 4: out->SetRect(w / 2, 0, w - 1, h / 2 - 1); return true;
    default: return false;
    }
}

int PreviewPartOf(const CRect& rect, int w, int h)
{
    // Part 0 is tried first, so it wins where a tiny picture makes rectangles coincide, as at 1 x
    // 1.
    for (int part = 0; part <= 4; ++part) {
        CRect r;
        if (PreviewPartRect(part, w, h, &r) && r == rect)
            return part;
    }
    return -1;
}

bool _WinJPEGFrame::GetPart(int id, CxImage** image, CRect* part) const
{
    if (!pImage)
        return false;
    const int w = static_cast<int>(pImage->GetWidth());
    const int h = static_cast<int>(pImage->GetHeight());
    int partOfId = -1;
    // Four equal ids mean one input fills the picture; otherwise the first matching position q
    // gives part q + 1. An id not found stays -1, which PreviewPartRect refuses.
    if (nChannel[0] == id && nChannel[1] == id && nChannel[2] == id && nChannel[3] == id)
        partOfId = 0;
    else
        for (int q = 0; q < 4 && partOfId < 0; ++q)
            if (nChannel[q] == id)
                partOfId = q + 1;
    CRect r;
    if (!PreviewPartRect(partOfId, w, h, &r))
        return false;
    if (image)
        *image = pImage;
    if (part)
        *part = r;
    return true;
}

void _WinJPEGFrame::SetFrame(int frame, int id1, int id2, int id3, int id4, CxImage* image)
{
    if (!image || id1 <= 0)
        return;
    nFrame = frame;
    nChannel[0] = id1;
    nChannel[1] = id2;
    nChannel[2] = id3;
    nChannel[3] = id4;
    // Setting the same picture again must not delete it.
    if (pImage != image)
        delete pImage;
    pImage = image;
}

bool _WinJPEGFrame::SameChannels(int id1, int id2, int id3, int id4) const
{
    return nChannel[0] == id1 && nChannel[1] == id2 && nChannel[2] == id3 && nChannel[3] == id4;
}

void _WinJPEGFrame::ReleaseImages()
{
    delete pImage;
    pImage = nullptr;
}

CJpegFrameCache::~CJpegFrameCache()
{
    for (std::vector<_WinJPEGFrame>& bank : Banks)
        for (_WinJPEGFrame& entry : bank)
            entry.ReleaseImages();
}

void CJpegFrameCache::Insert(int bank, int frame, int id1, int id2, int id3, int id4, CxImage* image, int time)
{
    // The cache owns the picture from the call on, so a refused one is deleted here.
    if (id1 < 1 || id1 > kMaxChannel || !ValidBank(bank) || !image) {
        delete image;
        return;
    }
    std::lock_guard<std::mutex> hold(m_lock);
    std::vector<_WinJPEGFrame>& entries = Banks[bank];
    // Pictures of days past lie far from a time after midnight, so they go too.
    for (auto it = entries.begin(); it != entries.end();) {
        // Channels must match in order: 1, 2, 3, 4 does not replace 2, 1, 3, 4.
        if (it->SameChannels(id1, id2, id3, id4) || std::abs(it->GetTime() - time) >= g_nPreviewFrameTimeout) {
            it->ReleaseImages();
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
    _WinJPEGFrame entry;
    entry.SetFrame(frame, id1, id2, id3, id4, image);
    entry.SetTime(time);
    entries.push_back(entry);
}

// The picture stays the cache's: callers must not delete it, and it lasts only until its entry is
// released.
int CJpegFrameCache::GetFrame(int id, CxImage** image, CRect* part) const
{
    if (id < 1 || id > kMaxChannel)
        return 0;
    std::lock_guard<std::mutex> hold(m_lock);
    // The bank of the card whose strip shows the input first; the other too, since a card may
    // carry a picture of an input the other strip lists.
    const int first = id <= kFirstBankChannels ? 0 : 1;
    for (const int bank : {first, 1 - first})
        for (const _WinJPEGFrame& entry : Banks[bank])
            if (entry.GetPart(id, image, part))
                return 1;
    return 0;
}

void CJpegFrameCache::ReleaseBank(int bank)
{
    if (!ValidBank(bank))
        return;
    std::lock_guard<std::mutex> hold(m_lock);
    // The entries stay without a picture; GetPart passes over them until Insert or Purge erases
    // them.
    for (_WinJPEGFrame& entry : Banks[bank])
        entry.ReleaseImages();
}

void CJpegFrameCache::Purge(int bank)
{
    if (!ValidBank(bank))
        return;
    std::lock_guard<std::mutex> hold(m_lock);
    const unsigned now = static_cast<unsigned>(GetMillisecondsOfDay());
    std::vector<_WinJPEGFrame>& entries = Banks[bank];
    for (auto it = entries.begin(); it != entries.end();) {
        // The unsigned difference wraps for a time later than now, so pictures from before
        // midnight go too: 10 - 86399990 becomes 4208567316, far above 5.
        if (now - static_cast<unsigned>(it->GetTime()) >= kPurgeMs) {
            it->ReleaseImages();
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

bool CJpegFrameCache::WithFrame(int id, const std::function<void(const CxImage&, const CRect&)>& draw) const
{
    // Taken before m_lock, which GetFrame has let go again by the time draw runs. Being recursive,
    // it lets draw call WithFrame on the same thread.
    std::lock_guard<std::recursive_mutex> pictures(g_csFrameDraw);
    CxImage* image = nullptr;
    CRect part;
    if (!GetFrame(id, &image, &part) || !image)
        return false;
    draw(*image, part);
    return true;
}
