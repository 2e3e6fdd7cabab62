// The address service's answer: {"addresses": [{"id", "parent", "path", "name"}]}.
#include "devices/mebell/address/MEbellAddress.h"

#include "devices/clientsdk/ClientSdkWire.h"
#include "devices/mebell/carema/MebellHttp.h"

namespace mebell {

using clientsdk::wire::ReadInt;
using clientsdk::wire::ReadText;

// The lambda turns one item into one record. All four fields are required, and a missing or
// mistyped one makes it return false.
bool ReadAddressList(std::string_view body, std::vector<tgaMEBellAddress>* addresses)
{
    return ReadList(body, "addresses", addresses, [](const QJsonObject& item, tgaMEBellAddress* address) {
        QString parent, path, name;
        if (!ReadInt(item, "id", &address->nId) || !ReadText(item, "parent", &parent) ||
            !ReadText(item, "path", &path) || !ReadText(item, "name", &name))
            return false;
        // An overlong text is cut, not refused: a path of 300 bytes keeps at most its first 255.
        SetField(address->szParentCode, parent);
        SetField(address->szOrgPath, path);
        SetField(address->szName, name);
        return true;
    });
}

}  // namespace mebell
