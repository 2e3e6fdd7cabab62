// A preview strip's repaint: 32 visible thumbnails of 187 x 139, each drawn from a cached quad
// picture of 960 x 540 (target: under 8 ms, half a 60 Hz frame).
#include "cameras/ImageDisplayEx.h"
#include "cameras/JpegFrameCache.h"
#include "devices/cximage/CxImage.h"

#include <QBuffer>
#include <QPainter>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Eight columns by four rows, and a multiple of four because each cached picture serves four
// thumbnails.
constexpr int kThumbs = 32;

// Paints four coloured quarters, encodes them as JPEG and decodes that again, so the cache gets a
// picture that came through the decoder. The caller receives a new object; here it goes straight
// into the cache.
CxImage* QuadPicture(int seed)
{
    QImage picture(960, 540, QImage::Format_RGB32);
    QPainter painter(&picture);
    // q counts left to right, then down. The hue sets the quarters apart: seed 5 with q = 3 gives
    // (200 + 270) % 360 = 110.
    for (int q = 0; q < 4; ++q)
        painter.fillRect((q % 2) * 480, (q / 2) * 270, 480, 270, QColor::fromHsv((seed * 40 + q * 90) % 360, 200, 200));
    painter.drawText(20, 40, QStringLiteral("input %1").arg(seed));
    // Painting has to be finished before the image is encoded.
    painter.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG", 85);
    auto* image = new CxImage(CXIMAGE_FORMAT_UNKNOWN);
    image->Decode(reinterpret_cast<const uint8_t*>(jpeg.constData()), static_cast<uint32_t>(jpeg.size()),
                  CXIMAGE_FORMAT_JPG);
    return image;
}

void BM_RepaintThumbnailsFromCache(benchmark::State& state)
{
    {
        // The cache is filled under its drawing lock, and the block releases the lock before any
        // thumbnail paints.
        std::lock_guard<std::recursive_mutex> pictures(g_csFrameDraw);
        g_JpegFrameCache.ReleaseBank(0);
        // first runs 1, 5, 9 up to 29, so eight pictures cover inputs 1 to 32; the picture made
        // for 5 serves 5, 6, 7 and 8.
        for (int first = 1; first <= kThumbs; first += 4)
            g_JpegFrameCache.Insert(0, first, first, first + 1, first + 2, first + 3, QuadPicture(first), 1000);
    }
    QWidget strip;
    strip.resize(8 * 192, 4 * 144);
    std::vector<CImageDisplayEx*> thumbs;
    for (int i = 0; i < kThumbs; ++i) {
        auto* thumb = new CImageDisplayEx(&strip);
        thumb->setGeometry((i % 8) * 192, (i / 8) * 144, 187, 139);
        // Channels count from 1 to match the inputs inserted above; thumbnail 4 shows channel 5.
        thumb->SetChannel(i + 1);
        thumbs.push_back(thumb);
    }
    strip.show();
    // Offscreen nothing reaches a screen: each thumbnail paints into the strip's picture instead.
    QImage screen(strip.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        // Rendering at the thumbnail's own position puts each one in its own cell instead of all
        // on top of each other.
        for (CImageDisplayEx* thumb : thumbs)
            thumb->render(&screen, thumb->pos());
        benchmark::DoNotOptimize(screen.constBits());
    }
    state.SetItemsProcessed(state.iterations() * kThumbs);
    // The cache is global, so the bank is emptied again for whatever runs next in this program.
    std::lock_guard<std::recursive_mutex> pictures(g_csFrameDraw);
    g_JpegFrameCache.ReleaseBank(0);
}
BENCHMARK(BM_RepaintThumbnailsFromCache)->Unit(benchmark::kMillisecond);

}  // namespace
