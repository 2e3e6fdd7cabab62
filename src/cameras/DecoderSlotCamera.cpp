#include "cameras/DecoderSlotCamera.h"

#include "app/Globals.h"
#include "devices/contrl/Contrl.h"
#include "platform/CodePage.h"

#include <cstring>

int SetDecoderSlotCamera(int card, int cardType, int picture, const tagCameraInfo& camera, CLocalPlatform& platform)
{
    if (cardType != kIpDecoderCardType)
        return 0;
    const std::wstring& chosen =
        platform.GetChannelCount(card) > 1 && camera.strSubUrl.size() >= 2 ? camera.strSubUrl : camera.strUrl;
    const std::string line = platform::ToAnsi(QString::fromStdWString(chosen));
    tagIPSLOTCARD_URL record;
    record.nSlot = card;
    record.nChannel = picture;
    // A URL too long for the card's line is not cut to another address: the send is refused.
    if (line.size() >= sizeof(record.szUrl))
        return 0;
    std::memcpy(record.szUrl, line.data(), line.size());
    const int result = HT_SetIPSlotCardURL(g_lDeviceHandle, &record);
    if (result) {
        platform.SetChannelCamera(card, picture, camera);
        // The main URL is recorded also when the sub-stream went out, so the camera is found
        // on its card by the URL it is known by.
        platform.SetChannelUrlText(card, picture, QString::fromStdWString(camera.strUrl));
    }
    return result;
}

int SetDecoderSlotCamera(int card, int cardType, int picture, const tagCameraInfo& camera)
{
    return SetDecoderSlotCamera(card, cardType, picture, camera, *CLocalPlatform::GetInstance());
}
