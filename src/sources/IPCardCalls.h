#pragma once
// The calls on an IP decoder card (a card with a network address of its own), each by the path
// the client works on: the network SDK with the platform login and processor when the upper
// platform is enabled, else the processor library on the connected device. True on success;
// out-values are written only then.

#include <QString>

#include <string>

namespace sources {

// The stream URL of one picture. Direct mode reads only a four-channel card (type 11): the
// processor answers the URL behind "(url" and two characters.
bool ReadCardUrl(int channel, int cardType, int index, std::string* url);
// An empty URL counts as written and sends nothing. The caller has checked the URL.
bool WriteCardUrl(int channel, int index, const std::string& url);

// The card's address as the dialog shows it: IP, mask and gateway dotted, the MAC in pairs.
struct CardAddressTexts {
    QString ip, mask, gateway, mac;
};
bool ReadCardAddress(int channel, CardAddressTexts* texts);
// Sent only when every text is a whole address (false, nothing sent, otherwise); the platform
// gets the texts as typed, the processor their held form.
bool WriteCardAddress(int channel, const CardAddressTexts& texts);

}  // namespace sources
