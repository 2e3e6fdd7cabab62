#pragma once
// One frame of a preview encoder card as it left the stream: the JPEG bytes and what its header
// said about them.

#include <cstdint>
#include <memory>

struct tagPreviewFrame {
    int nFrame = 0;
    int nChannel[4] = {};  // the header's four channel fields as sent (inputs counted from 0)
    int nLength = 0;       // bytes of pData
    std::unique_ptr<uint8_t[]> pData;  // the JPEG data, owned by whoever holds the record
    int nReserved = 0;
    int nTime = 0;  // receive time, milliseconds since midnight
};
