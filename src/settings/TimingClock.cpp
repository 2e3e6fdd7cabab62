/*
 * Decides whether a timing can drive an output and words the refusal for the operator.
 * TimingRefusal tests the entered values first, then the offsets and the clock that
 * WithDerivedValues computes from them, and returns at the first failure.
 */
#include "settings/TimingClock.h"

#include "app/Language.h"
#include "wall/view/WallHelpers.h"

#include <climits>

namespace {

constexpr int kMaxClockMHz = 165;
constexpr int kHighResolutionType = 3;

}  // namespace

tagRESOLUTION_TIMING WithDerivedValues(tagRESOLUTION_TIMING t)
{
    // The values are filled into t, a copy, so the caller's timing keeps its old offsets and
    // clock.
    CheckTimingClock(t.nPixelRate, t.nLineRate, t.nRefreshRate, t.nDeLength, t.nDeHeight, t.nHFrontPorch,
                     t.nVFrontPorch, t.nDeLeft, t.nDeTop, t.nDisFreqH, t.nDisFreqL);
    return t;
}

QString TimingRefusal(const tagRESOLUTION_TIMING& timing, int outputType)
{
    struct Size {
        int value;
        const char* chinese;
        const char* traditional;
        const char* english;
    };
    // nPixelRate and nLineRate hold the horizontal and vertical totals here, as the texts beside
    // them show. The order of the rows decides which bad value is reported first.
    const Size sizes[] = {
        {timing.nDeLength, "活动水平像素", "活動水平像素", "The active width"},
        {timing.nDeHeight, "活动水平线条", "活動水平線條", "The active height"},
        {timing.nPixelRate, "水平总数", "水平總數", "The horizontal total"},
        {timing.nLineRate, "垂直总数", "垂直總數", "The vertical total"},
        {timing.nRefreshRate, "刷新频率", "刷新頻率", "The refresh rate"},
    };
    for (const Size& s : sizes) {
        if (s.value <= 0)
            return LanguageText("%1必须大于0: %2", "%1必須大於0: %2", "%1 must be above 0: %2")
                .arg(LanguageText(s.chinese, s.traditional, s.english))
                .arg(s.value);
    }
    const tagRESOLUTION_TIMING d = WithDerivedValues(timing);
    // A total of 2000 with 1920 active pixels and a front porch of 88 leaves 2000 - 1920 - 88 =
    // -8, which is refused.
    if (d.nDeLeft < 0)
        return LanguageText("水平总数不足: 水平同步与后沿为 %1", "水平總數不足: 水平同步與後沿爲 %1",
                            "The horizontal total is too small: sync and back porch come to %1")
            .arg(d.nDeLeft);
    if (d.nDeTop < 0)
        return LanguageText("垂直总数不足: 垂直同步与后沿为 %1", "垂直總數不足: 垂直同步與後沿爲 %1",
                            "The vertical total is too small: sync and back porch come to %1")
            .arg(d.nDeTop);
    // A clock past the int range (INT_MAX) is no clock any output runs at.
    const bool ceiling = outputType != kHighResolutionType || d.nDisFreqH == INT_MAX;
    // The whole MHz are compared: totals of 2200 by 1125 at 60 Hz make 148.5 MHz, so 148 is tested
    // and passes. For type 3 the upper limit applies only at INT_MAX.
    if (d.nDisFreqH < 1 || (ceiling && d.nDisFreqH > kMaxClockMHz))
        return LanguageText("像素时钟 %1 MHz 超出 1..165 MHz", "像素時鐘 %1 MHz 超出 1..165 MHz",
                            "The pixel clock of %1 MHz lies outside 1..165 MHz")
            .arg(d.nDisFreqH);
    return QString();
}
