#pragma once
// The library's records file: the six matrix records and the four screen groups' links of one
// controller.
//
// The file (little-endian): "TDVX", version 1 (4 bytes), the count of matrix records (4 bytes)
// and the records (596 bytes each), the four screen records (288 bytes each), then the SHA-256
// of everything before it. A file that does not read back exactly so is damaged.

#include "devices/deviceex/DeviceExTypes.h"

#include <QByteArray>

#include <array>
#include <vector>

namespace deviceex {

struct Records {
    std::vector<tagMatrixInfo> matrices;           // ids 1..6
    std::array<tagScreenDeviceConfig, 4> screens;  // groups 1..4
};

QByteArray EncodeRecords(const Records& records);
// False, *records untouched, for bytes that are not a whole records file.
bool DecodeRecords(const QByteArray& bytes, Records* records);

}  // namespace deviceex
