#pragma once
// One output of the mixed-matrix wall: which physical output shows a logical position of the
// wall. The wall builds these for the mix-matrix store's output maps.

#include <QString>

#include <cstdint>
#include <cstring>

struct tagMixOutput {
    static constexpr int kNameChars = 64;  // the name's field: at most 63 characters and a terminator

    int nLogical = 1;   // position on the wall, 1-based, row by row
    int nPhysical = 1;  // output of the processor that shows it
    int nValue = 0;     // 0 in the configured map; the processor's value in the processor's map
    std::uint8_t reserved[128] = {};  // the output's name, kNameChars wide characters

    QString Name() const
    {
        char16_t name[kNameChars];
        std::memcpy(name, reserved, sizeof(name));
        int length = 0;
        while (length < kNameChars - 1 && name[length] != 0)
            ++length;
        return QString::fromUtf16(name, length);
    }
    void SetName(const QString& name)
    {
        char16_t field[kNameChars] = {};
        const qsizetype count = qMin<qsizetype>(name.size(), kNameChars - 1);
        for (qsizetype i = 0; i < count; ++i)
            field[i] = name.at(i).unicode();
        std::memcpy(reserved, field, sizeof(field));
    }
};
static_assert(sizeof(tagMixOutput::reserved) == tagMixOutput::kNameChars * sizeof(char16_t));
