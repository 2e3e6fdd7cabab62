/*
 * Checks bitmap files and picture sizes, and sends a wall's background to the processor. The file
 * checks need no device, while CheckPictureSize and SendWallBackground work over g_lDeviceHandle
 * and return 1 or 0. The two are separate steps: CheckPictureSize sends nothing, and
 * SendWallBackground does not check the size itself.
 */
#include "settings/BackgroundPictures.h"

#include "app/Globals.h"
#include "app/Language.h"
#include "app/Log.h"
#include "app/OperatorNotice.h"
#include "app/Prompt.h"
#include "devices/contrl/Contrl.h"

#include <QFile>

#include <cstring>

namespace {

// The limits fit together: 65536 blocks of 2048 bytes are 134217728 bytes, one more than the
// largest file allowed.
constexpr qint64 kUploadBlockBytes = 2048;
constexpr qint64 kUploadBlockGrain = 64;
constexpr qint64 kUploadMaxBlocks = 65536;
constexpr qint64 kUploadMaxFileBytes = 134217727;
constexpr int kBackgroundScreenWidth = 1920;
constexpr int kBackgroundScreenHeight = 1200;

// Reads a little-endian word. The casts to uchar keep a byte of 0x80 or more from being
// sign-extended into the other half.
quint16 BitmapWord(const char* p)
{
    return static_cast<quint16>(static_cast<uchar>(p[0]) | static_cast<uchar>(p[1]) << 8);
}

}  // namespace

bool IsBitmap24(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The 14-byte file header, then the 40-byte information header.
    const QByteArray head = file.read(54);
    if (head.size() < 54)
        return false;
    // The bit count lies 14 bytes into the information header, so at bytes 28 and 29 of the file;
    // 18 00 in hex reads as 24.
    return head[0] == 'B' && head[1] == 'M' && BitmapWord(head.constData() + 14 + 14) == 24;
}

bool UploadSizesFit(const std::vector<qint64>& sizes)
{
    qint64 blocks = 0;
    for (const qint64 size : sizes) {
        if (size > kUploadMaxFileBytes)
            return false;
        // A file of 200000 bytes takes 98 blocks, rounded up to 128. As the total is a multiple of
        // 64 and must stay below 65536, at most 65472 blocks fit; an empty list fits too.
        const qint64 fileBlocks = (size + kUploadBlockBytes - 1) / kUploadBlockBytes;
        blocks += (fileBlocks + kUploadBlockGrain - 1) / kUploadBlockGrain * kUploadBlockGrain;
    }
    return blocks < kUploadMaxBlocks;
}

bool PictureTooLargeForBlock(int nPictureWidth, int nPictureHeight, int nWidth, int nHeight)
{
    // Also keeps the divisions below from dividing by zero.
    if (nWidth <= 0 || nHeight <= 0)
        return false;
    // The division drops the remainder: over two screens a width of 3841 gives 1920 and passes,
    // while 3842 gives 1921 and is too large.
    return nPictureWidth / nWidth > kBackgroundScreenWidth || nPictureHeight / nHeight > kBackgroundScreenHeight;
}

int CheckPictureSize(int nWall, int nPicture, int bEnable, int nHeight, int nWidth)
{
    const bool block = bEnable && nHeight > 0 && nWidth > 0;
    bool tooLarge = false;
    std::vector<_tgaFileInfo> pictures;
    // A list that was read but lacks nPicture leaves tooLarge false, so the answer is 1 without a
    // question. The fallback is used only when the list itself cannot be read.
    if (HT_GetBackgroundPictureList(g_lDeviceHandle, pictures)) {
        for (const _tgaFileInfo& picture : pictures) {
            if (block && picture.nNumber == nPicture)
                tooLarge = tooLarge || PictureTooLargeForBlock(picture.nWidth, picture.nHeight, nWidth, nHeight);
        }
    } else {
        tagBACK_GROUND_FLASH shown;
        shown.nWall = nWall;
        if (!HT_GetBackgroundPictureEx(g_lDeviceHandle, &shown)) {
            // Nothing is sent without a size to check: the wall keeps what it had, and the
            // operator is told so.
            WriteLog(GetLogDir(), 0, "拼接墙%d底图未发送: 处理器未给出图片的大小", nWall + 1);
            NotifyOperator(DeviceFailure::BackgroundNotSet, {QString::number(nWall + 1)});
            return 0;
        }
        tooLarge = block && PictureTooLargeForBlock(shown.nWidth, shown.nHeight, nWidth, nHeight);
    }
    if (!tooLarge)
        return 1;
    const QString question =
        GetLanguageIndex() <= 1
            ? QString::fromUtf8(GetLanguageIndex() == 0
                                    ? "拼接墙[%1]：单块屏幕底图底图的分辨率不应该大于1920X1200 ,是否继续发送命令"
                                    : "拼接牆[%1]：單塊屏幕底圖底圖的分辨率不應該大於1920X1200 ,是否繼續發送命令")
            : QStringLiteral("Screen Wall[%1]：shall not be larger than 1920X1200 ,go on ?");
    return ShowPrompt(question.arg(nWall + 1), PromptKind::Confirm) ? 1 : 0;
}

int SendWallBackground(int nWall, int nPictureIndex, int bEnable, int nStartRow, int nStartCol, int nHeight,
                       int nWidth)
{
    tagENABLE_BACKGROUND_PIC_OPT option;
    option.nWall = nWall;
    option.nPicture = nPictureIndex;
    option.bEnable = bEnable;
    option.nStartCol = nStartCol;
    option.nStartRow = nStartRow;
    option.nWidth = nWidth;
    option.nHeight = nHeight;
    // The failure and success calls name the wall with the same argument, so that a success clears
    // the notice of this wall and not of another.
    const QStringList wall{QString::number(nWall + 1)};
    if (!HT_SetBackgroundPicture(g_lDeviceHandle, &option)) {
        WriteLog(GetLogDir(), 0, "拼接墙%d底图设置失败: 图片%d, 使能%d, 起始行%d, 起始列%d, 高%d, 宽%d", nWall + 1,
                 nPictureIndex, bEnable, nStartRow, nStartCol, nHeight, nWidth);
        NotifyOperator(DeviceFailure::BackgroundNotSet, wall);
        return 0;
    }
    NotifyDeviceSucceeded(DeviceFailure::BackgroundNotSet, wall);
    return 1;
}
