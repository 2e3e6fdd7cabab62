#pragma once
// Large XML texts shared by the XML tests and benchmarks.

#include <string>

namespace testsupport {

// A camera list of `cameras` CAMERA elements of about 100 bytes each (200,000 make about 20 MB),
// under the declaration line and CAMERA_LIST, with Chinese names in UTF-8.
std::string LargeCameraListXml(int cameras);

}  // namespace testsupport
