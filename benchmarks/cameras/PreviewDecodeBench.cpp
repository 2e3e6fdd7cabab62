// A preview frame as the render thread treats it: a 1920 x 1080 JPEG decoded for a 480 x 270
// thumbnail (Decode told that size) and stretched onto it, against libjpeg-turbo's own
// tjDecompress2 at scale 1/4 of the same picture into a plain buffer. The ratio of the two is the
// cost of the picture library around the decoder (target: 1.2 at most).
#include "devices/cximage/CxImage.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QImage>
#include <QPainter>

#include <turbojpeg.h>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 270;

const QByteArray& Frame()
{
    static const QByteArray bytes = [] {
        QFile file(testsupport::Fixture(QStringLiteral("cameras/fixtures/preview-1920x1080.jpg")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    return bytes;
}

void BM_PreviewDecodeAndStretch(benchmark::State& state)
{
    const QByteArray& frame = Frame();
    QImage thumbnail(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        CxImage image(0);
        if (!image.Decode(reinterpret_cast<const uint8_t*>(frame.constData()), static_cast<uint32_t>(frame.size()),
                          CXIMAGE_FORMAT_JPG, kWidth, kHeight)) {
            state.SkipWithError("the fixture does not decode");
            break;
        }
        QPainter painter(&thumbnail);
        image.Stretch(&painter, 0, 0, kWidth, kHeight, 0, 0, static_cast<long>(image.GetWidth()) - 1,
                      static_cast<long>(image.GetHeight()) - 1);
        benchmark::DoNotOptimize(thumbnail.constBits());
    }
}
BENCHMARK(BM_PreviewDecodeAndStretch)->Unit(benchmark::kMicrosecond);

void BM_TurboJpegQuarterScale(benchmark::State& state)
{
    const QByteArray& frame = Frame();
    std::vector<unsigned char> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
    for (auto _ : state) {
        tjhandle handle = tjInitDecompress();
        const int result = tjDecompress2(handle, reinterpret_cast<const unsigned char*>(frame.constData()),
                                         static_cast<unsigned long>(frame.size()), pixels.data(), kWidth, kWidth * 4,
                                         kHeight, TJPF_BGRX, 0);
        tjDestroy(handle);
        if (result != 0) {
            state.SkipWithError("the fixture does not decode");
            break;
        }
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_TurboJpegQuarterScale)->Unit(benchmark::kMicrosecond);

}  // namespace
