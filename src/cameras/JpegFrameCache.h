#pragma once
// The decoded frames of the input previews, by preview channel (1..144). The preview workers put
// frames in and take them out; the wall draws them on the user-interface thread. A frame may
// carry one channel or four (one quadrant each).
//
// A frame is only ever used inside WithFrame, under the cache's lock: a writer cannot replace or
// release it while the wall stretches it.

#include <QImage>
#include <QRect>

#include <functional>
#include <map>
#include <mutex>

class CJpegFrameCache {
public:
    static constexpr int kMaxChannel = 144;

    // The frame that holds the channel, with the part of it that is the channel's picture; an
    // empty part means the whole image. A channel outside 1..kMaxChannel or a null image removes
    // the channel's frame.
    void PutFrame(int channel, const QImage& image, const QRect& part = QRect());
    void RemoveFrame(int channel);
    void Clear();

    // Looks the channel's frame up and, when there is one, hands it and its part to `use`
    // while holding the lock; false when the cache holds no frame for the channel.
    bool WithFrame(int channel, const std::function<void(const QImage& image, const QRect& part)>& use) const;

private:
    struct Frame {
        QImage image;
        QRect part;
    };
    mutable std::recursive_mutex m_lock;
    std::map<int, Frame> m_frames;
};

// The program's cache; empty until the previews run.
extern CJpegFrameCache g_JpegFrameCache;
