#pragma once
// The stream descriptor that makes a processor's IP decoder card play a MingSoft camera: the
// scheme and our fixed host name, then seven fields each after a TAB. The card reads the fields
// back up to the next blank, so a field holding a blank or a control character, an empty one,
// or one longer than the card's field would shift every field after it: such a descriptor is
// never built. The password travels inside, as the card's protocol has it; the text is never
// logged or shown.

#include <cstddef>
#include <string>
#include <string_view>

// Building, stopping and parsing share it; a descriptor of it alone stops the channel.
inline constexpr char kMingSoftStreamHead[] = "rtp://mingsoft.tessaly";
// The card's line and its fields, in bytes of the ANSI code page.
constexpr size_t kMingSoftStreamMax = 1023;
constexpr size_t kMingSoftStreamTextMax = 63;    // user, password, first camera text
constexpr size_t kMingSoftStreamText2Max = 127;  // second camera text

struct tagMingSoftStream {
    std::string strAddress;  // the platform's address, four dotted decimal numbers
    int nPort = 0;
    std::string strUser;
    std::string strPassword;
    std::string strText1;
    int nNumber = 0;         // camera number
    std::string strText2;

    friend bool operator==(const tagMingSoftStream&, const tagMingSoftStream&) = default;
};

// The descriptor of fields; false (nothing written) unless it reads back as the same fields.
bool BuildMingSoftStream(const tagMingSoftStream& fields, std::string* line);
// The fields of a descriptor; false (out untouched) unless all ten values are read.
bool ParseMingSoftStream(std::string_view line, tagMingSoftStream* out);
