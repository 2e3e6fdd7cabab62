#pragma once
// The scenario keys of an output timing, shared by the screen-group and the output-channel
// records (both name their fields alike).

template <class Record>
struct TimingKey {
    const char* key;
    int Record::*field;
};

template <class Record>
inline constexpr TimingKey<Record> kTimingKeys[] = {
    {"lineRate", &Record::nLineRate},       {"pixelRate", &Record::nPixelRate},
    {"refreshRate", &Record::nRefreshRate}, {"hFrontPorch", &Record::nHFrontPorch},
    {"vFrontPorch", &Record::nVFrontPorch}, {"height", &Record::nDeHeight},
    {"width", &Record::nDeLength},          {"hSyncWidth", &Record::nHSyncWidth},
    {"vSyncWidth", &Record::nVSyncWidth},   {"hPolarity", &Record::nHPolarity},
    {"vPolarity", &Record::nVPolarity},
};
