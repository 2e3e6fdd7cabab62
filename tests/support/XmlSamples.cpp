/*
 * Builds a camera-list XML text in memory, one element per camera.
 */
#include "support/XmlSamples.h"

namespace testsupport {

std::string LargeCameraListXml(int cameras)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF8\"?>\r\n<CAMERA_LIST ID=\"0\" NAME=\"\xE6\x9C\xAC\xE5\x9C\xB0\">\r\n";
    // The cast comes before the multiplication, so a large count does not overflow int.
    xml.reserve(static_cast<std::size_t>(cameras) * 104 + 128);
    for (int i = 1; i <= cameras; ++i) {
        const std::string id = std::to_string(i);
        // The number's bytes follow the leading 10: 66051 is 0x010203 and gives 1, 2 and 3.
        const std::string ip = "10." + std::to_string(i >> 16) + "." + std::to_string((i >> 8) & 255) + "." +
                               std::to_string(i & 255);
        xml += "<CAMERA ID=\"" + id + "\" url=\"rtsp://" + ip + ":554/main\" ptz=\"" + std::to_string(i & 1) +
               "\" status=\"1\">\xE6\x91\x84\xE5\x83\x8F\xE6\x9C\xBA " + id + "</CAMERA>\r\n";
    }
    xml += "</CAMERA_LIST>\r\n";
    return xml;
}

}  // namespace testsupport
