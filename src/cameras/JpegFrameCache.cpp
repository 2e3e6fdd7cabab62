#include "cameras/JpegFrameCache.h"

CJpegFrameCache g_JpegFrameCache;

void CJpegFrameCache::PutFrame(int channel, const QImage& image, const QRect& part)
{
    if (channel < 1 || channel > kMaxChannel || image.isNull()) {
        RemoveFrame(channel);
        return;
    }
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    m_frames[channel] = {image, part.isValid() ? part : image.rect()};
}

void CJpegFrameCache::RemoveFrame(int channel)
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    m_frames.erase(channel);
}

void CJpegFrameCache::Clear()
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    m_frames.clear();
}

bool CJpegFrameCache::WithFrame(int channel, const std::function<void(const QImage&, const QRect&)>& use) const
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    const auto it = m_frames.find(channel);
    if (it == m_frames.end())
        return false;
    use(it->second.image, it->second.part);
    return true;
}
