/*
 * Lets the operator pick an EDID text file and sends its bytes to one processor input.
 * WriteChannelEdid reads the whole file into a byte vector first and calls the device only once
 * every line has passed, so a bad line leaves the input as it was. Return 0 covers whatever stops
 * it before the device call, while 1 and -1 report the device's answer. A caller can show
 * InvalidEdidText for the 0 case.
 */
#include "sources/EdidFile.h"

#include "app/Globals.h"
#include "app/Helpers.h"
#include "app/Language.h"
#include "app/Log.h"
#include "devices/contrl/Contrl.h"
#include "platform/Paths.h"

#include <QFile>
#include <QFileDialog>
#include <QTextStream>

#include <cctype>
#include <vector>

namespace {

constexpr int kEdidLines = 16;
constexpr int kEdidBytesPerLine = 16;

// One byte of an EDID line: one or two hexadecimal digits.
bool IsHexByte(const QString& token)
{
    if (token.isEmpty() || token.size() > 2)
        return false;
    for (const QChar c : token) {
        // isxdigit is defined only for unsigned char values and EOF, so a character of 128 or
        // above is tested as 0, which is no hex digit.
        if (!std::isxdigit(c.unicode() < 128 ? static_cast<int>(c.unicode()) : 0))
            return false;
    }
    return true;
}

}  // namespace

QString ChooseEdidFile(QWidget* parent)
{
    QFileDialog dialog(parent, QString(), platform::ResolvePath(QStringLiteral("edid/")),
                       QStringLiteral("Edid Files (*.dat *.DAT)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("dat"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

QString InvalidEdidText()
{
    return LanguageText("无效的EDID 文件 !", "無效的EDID 文件 !", "Invalid Edid File !");
}

int WriteChannelEdid(int channel, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    QTextStream in(&file);
    if (in.atEnd())
        return 0;
    std::vector<uint8_t> bytes;
    // The header has to be on the very first line; otherwise no bytes are collected and the result
    // is 0. The two lines after it are skipped whatever they hold.
    if (in.readLine().contains(QLatin1String("EDID BYTES"))) {
        in.readLine();
        in.readLine();
        for (int line = 0; line < kEdidLines && !in.atEnd(); ++line) {
            const QString text = in.readLine();
            const qsizetype bar = text.indexOf(u'|');
            // A line without a bar adds no bytes but still uses up one of the 16 turns.
            if (bar < 0)
                continue;
            // Skips the bar and the one character after it: "00 | 4C 2D" gives the tokens "4C" and
            // "2D".
            const QStringList tokens = text.mid(bar + 2).split(u' ', Qt::SkipEmptyParts);
            // The buffer holds 16 lines of 16 bytes: a longer line is no EDID of ours.
            if (tokens.size() > kEdidBytesPerLine) {
                WriteLog(GetLogDir(), 0, "EDID: %s 第%d行超过%d个字节, 未写入", path.toLocal8Bit().constData(), line + 1,
                         kEdidBytesPerLine);
                return 0;
            }
            for (const QString& token : tokens) {
                const QString t = token.trimmed();
                if (!IsHexByte(t)) {
                    WriteLog(GetLogDir(), 0, "EDID: %s 第%d行有无效字节, 未写入", path.toLocal8Bit().constData(),
                             line + 1);
                    return 0;
                }
                bytes.push_back(static_cast<uint8_t>(HexTextToByte(t)));
            }
        }
    }
    file.close();
    if (bytes.empty())
        return 0;
    tagCHANEL_EDID edid;
    edid.nChannel = channel;
    // Short files are accepted: eight full lines send a count of 128, sixteen send 256.
    edid.nCount = static_cast<int>(bytes.size());
    edid.pData = bytes.data();
    return HT_SetChanenlEdid(g_lDeviceHandle, &edid) ? 1 : -1;
}
