// The cleaning of a typed IP-card URL: CR LF pairs go however they nest, a lone CR or LF stays
// and keeps the URL from being sent.
#include "cameras/IPCardText.h"

#include <gtest/gtest.h>

// Removing one pair can bring another together, so a single pass is not enough. In CR CR LF LF the
// inner pair goes first, the outer CR and LF then meet and go too. CR CR LF loses one pair and
// keeps a lone CR, which CheckUrl reports as LineBreak.
TEST(crlfRemoval, PairsGoUntilNoneIsLeftAndLoneLineEndsAreRefused)
{
    const struct {
        const char* typed;
        const char* cleaned;
        ipcardtext::UrlProblem problem;
    } cases[] = {
        {"\r\nrtsp://a/pa\r\nth\r\n", "rtsp://a/path", ipcardtext::UrlProblem::None},
        {"rtsp://a/p\r\r\n\nth", "rtsp://a/pth", ipcardtext::UrlProblem::None},
        {"\x0c\r\r\n\n192.168.1.300", "\x0c" "192.168.1.300", ipcardtext::UrlProblem::None},
        {"rtsp://a\r\r\r\n\n\nb", "rtsp://ab", ipcardtext::UrlProblem::None},
        {"rtsp://a\r\n\r\nb", "rtsp://ab", ipcardtext::UrlProblem::None},
        {"rtsp://a\rb", "rtsp://a\rb", ipcardtext::UrlProblem::LineBreak},
        {"rtsp://a\nb", "rtsp://a\nb", ipcardtext::UrlProblem::LineBreak},
        {"rtsp://a\n\rb", "rtsp://a\n\rb", ipcardtext::UrlProblem::LineBreak},
        {"rtsp://a\r\r\nb", "rtsp://a\rb", ipcardtext::UrlProblem::LineBreak},
        {"\r\n\r\n", "", ipcardtext::UrlProblem::None},
    };
    for (const auto& c : cases) {
        const QString cleaned = ipcardtext::CleanUrl(QString::fromLatin1(c.typed));
        // Failures print the input as hex because raw line ends would be unreadable in the
        // message.
        EXPECT_EQ(cleaned, QString::fromLatin1(c.cleaned)) << QByteArray(c.typed).toHex().toStdString();
        // Cleaning a cleaned text must change nothing, which shows that no pair was left behind.
        EXPECT_EQ(ipcardtext::CleanUrl(cleaned), cleaned);
        // The string_view below does not own its characters, so the bytes need a named variable.
        const QByteArray bytes = cleaned.toLatin1();
        EXPECT_EQ(ipcardtext::CheckUrl(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())),
                                       ipcardtext::kMaxSlotUrlBytes),
                  c.problem)
            << QByteArray(c.typed).toHex().toStdString();
    }
}
