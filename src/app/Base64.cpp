/*
 * Converts between bytes and text in groups of 24 bits, three bytes on one side and four
 * characters of six bits on the other. Both directions fill a buffer the caller has already sized
 * and end it with a zero. The decoded length is not reported, so data that itself holds zero bytes
 * cannot be measured by the terminator.
 */
#include "app/Base64.h"

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

unsigned SextetOf(char c)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned>(c - 'A');
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned>(c - 'a' + 26);
    if (c >= '0' && c <= '9')
        return static_cast<unsigned>(c - '0' + 52);
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return 0;
}

}  // namespace

char* CBase64::Encode(const char* in, int len, char* out)
{
    // Unsigned, so that bytes from 0x80 up do not spread sign bits over the group.
    const auto* bytes = reinterpret_cast<const unsigned char*>(in);
    char* o = out;
    int i = 0;
    for (; i + 3 <= len; i += 3) {
        const unsigned group = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        *o++ = kAlphabet[(group >> 18) & 63];
        *o++ = kAlphabet[(group >> 12) & 63];
        *o++ = kAlphabet[(group >> 6) & 63];
        *o++ = kAlphabet[group & 63];
    }
    const int rest = len - i;
    if (rest > 0) {
        // A single "M" (0x4D) gives the group 0x4D0000, hence sextets 19 and 16 and the text
        // "TQ==".
        const unsigned group = (bytes[i] << 16) | (rest == 2 ? bytes[i + 1] << 8 : 0);
        *o++ = kAlphabet[(group >> 18) & 63];
        *o++ = kAlphabet[(group >> 12) & 63];
        *o++ = rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
        *o++ = '=';
    }
    *o = '\0';
    return out;
}

char* CBase64::Decode(const char* in, int len, char* out)
{
    char* o = out;
    for (int i = 0; i < len; i += 4) {
        const int count = len - i < 4 ? len - i : 4;
        unsigned group = 0;
        for (int k = 0; k < 4; ++k)
            group = (group << 6) | (k < count ? SextetOf(in[i + k]) : 0);
        // A short last group holds only the bytes its characters fully cover.
        int bytes = count == 4 ? 3 : count - 1;
        // Padding is looked for only in the last group; elsewhere "=" counts as zero bits. "TQ=="
        // gives one byte, as does an unpadded "TQ", where count is 2.
        if (i + 4 >= len) {
            if (count >= 3 && in[i + 2] == '=')
                bytes = 1;
            else if (count == 4 && in[i + 3] == '=')
                bytes = 2;
        }
        for (int k = 0; k < bytes; ++k)
            *o++ = static_cast<char>((group >> (16 - 8 * k)) & 0xFF);
    }
    *o = '\0';
    return out;
}
