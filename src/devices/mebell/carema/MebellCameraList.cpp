// The camera service's answer: {"cameras": [{"id", "path", "code", "name", "kind"}]}.
#include "devices/mebell/carema/MEBellCarema.h"

#include "devices/clientsdk/ClientSdkWire.h"
#include "devices/mebell/carema/MebellHttp.h"

namespace mebell {

using clientsdk::wire::ReadInt;
using clientsdk::wire::ReadText;

// The lambda turns one item into one record. All five fields are required, and a missing or
// mistyped one makes it return false.
bool ReadCameraList(std::string_view body, std::vector<tgaViewCamera>* cameras)
{
    return ReadList(body, "cameras", cameras, [](const QJsonObject& item, tgaViewCamera* camera) {
        QString path, code, name, kind;
        if (!ReadInt(item, "id", &camera->nId) || !ReadText(item, "path", &path) || !ReadText(item, "code", &code) ||
            !ReadText(item, "name", &name) || !ReadText(item, "kind", &kind))
            return false;
        // The record is given its texts only once all have been read. Each is cut to its field, so
        // a kind keeps at most 31 bytes.
        SetField(camera->szOrgPath, path);
        SetField(camera->szCode, code);
        SetField(camera->szName, name);
        SetField(camera->szKind, kind);
        return true;
    });
}

}  // namespace mebell
