/*
 * Reads and writes the stream URLs and the network address of an IP decoder card over one of two
 * routes. Platform() is asked on every call that gets as far as sending, so a changed login
 * setting counts from the next call. The two routes report differently, 0 for success from the
 * client SDK and nonzero from the HT_ functions, and both are turned into a plain true or false.
 * Texts cross between QString and the ANSI strings of the SDK here.
 */
#include "sources/IPCardCalls.h"

#include "app/Globals.h"
#include "app/TessalyApp.h"
#include "cameras/IPCardText.h"
#include "devices/clientsdk/ClientSDK.h"
#include "devices/contrl/Contrl.h"
#include "platform/CodePage.h"

#include <cstring>

namespace sources {

namespace {

constexpr int kFourChannelCard = 11;

bool Platform()
{
    return theApp.g_PlatformLogin.nEnable == 1;
}

}  // namespace

bool ReadCardUrl(int channel, int cardType, int index, std::string* url)
{
    if (!url)
        return false;
    if (Platform()) {
        // The SDK fills a local string, so a failed call leaves the caller's URL untouched.
        std::string text;
        if (ClientSDK::client_get_cardurl(g_nClientSdkHandle, theApp.g_strControlIID, channel, index, text) != 0)
            return false;
        *url = std::move(text);
        return true;
    }
    // The card type matters only on the direct route; the platform route above never looks at it.
    if (cardType != kFourChannelCard)
        return false;
    tagIPSLOTCARD_URL record;
    // In the URL record the input channel goes into nSlot and the picture index into nChannel,
    // whereas the address record further down takes the input channel in nChannel.
    record.nSlot = channel;
    record.nChannel = index;
    if (!HT_GetIPSlotCardURL(g_lDeviceHandle, &record))
        return false;
    *url = ipcardtext::UrlOfReply(std::string_view(record.szUrl, strnlen(record.szUrl, sizeof(record.szUrl))));
    return true;
}

bool WriteCardUrl(int channel, int index, const std::string& url)
{
    if (url.empty())
        return true;
    if (Platform())
        return ClientSDK::client_set_cardurl(g_nClientSdkHandle, theApp.g_strControlIID, channel, index, url) == 0;
    tagIPSLOTCARD_URL record;
    // A URL exactly as long as szUrl is refused too, so the copy leaves at least one byte of the
    // array after the text.
    if (url.size() >= sizeof(record.szUrl))
        return false;
    record.nSlot = channel;
    record.nChannel = index;
    std::memcpy(record.szUrl, url.data(), url.size());
    return HT_SetIPSlotCardURL(g_lDeviceHandle, &record) != 0;
}

bool ReadCardAddress(int channel, CardAddressTexts* texts)
{
    if (!texts)
        return false;
    if (Platform()) {
        ClientSDK::_ip_info_ info;
        if (ClientSDK::client_get_cardip(g_nClientSdkHandle, theApp.g_strControlIID, channel, &info) != 0)
            return false;
        *texts = {platform::FromAnsi(info.strIp), platform::FromAnsi(info.strMask),
                  platform::FromAnsi(info.strGateway), platform::FromAnsi(info.strMac)};
        return true;
    }
    tagIPSLOTCARD_IP card;
    card.nChannel = channel;
    if (!HT_GetIPSlotCardIP(g_lDeviceHandle, &card))
        return false;
    *texts = {ipcardtext::DottedText(card.dwIP), ipcardtext::DottedText(card.dwMask),
              ipcardtext::DottedText(card.dwGateway), ipcardtext::MacText(card.byMAC)};
    return true;
}

bool WriteCardAddress(int channel, const CardAddressTexts& texts)
{
    // A typo would leave the card at an address nobody meant, perhaps out of reach: both paths
    // send only whole addresses.
    tagIPSLOTCARD_IP card;
    // The parsed record is what the direct route sends; on the platform route the parse serves
    // only as the check.
    if (!ipcardtext::ParseAddress(channel, texts.ip, texts.mask, texts.gateway, texts.mac, &card))
        return false;
    if (Platform()) {
        // The platform keeps the texts as typed, less the blanks around them.
        ClientSDK::_ip_info_ info{platform::ToAnsi(texts.ip.trimmed()), platform::ToAnsi(texts.mask.trimmed()),
                                  platform::ToAnsi(texts.gateway.trimmed()), platform::ToAnsi(texts.mac.trimmed())};
        return ClientSDK::client_set_cardip(g_nClientSdkHandle, theApp.g_strControlIID, channel, info) == 0;
    }
    return HT_SetIPSlotCardIP(g_lDeviceHandle, &card) != 0;
}

}  // namespace sources
