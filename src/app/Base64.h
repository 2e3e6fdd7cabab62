#pragma once
// Base64 (standard alphabet, "=" padding, no line breaks) of short byte strings kept as texts,
// such as the password texts of user lists written before passwords were hashed.

class CBase64 {
public:
    // Bytes needed for the text of len bytes, the terminating zero included.
    static int EncodedSize(int len) { return len > 0 ? (len + 2) / 3 * 4 + 1 : 1; }
    // Bytes needed for the bytes of a text of len characters, the terminating zero included.
    static int DecodedSize(int len) { return len > 0 ? (len + 3) / 4 * 3 + 1 : 1; }

    // Writes the text of the len bytes at in, then a terminating zero; returns out, which holds
    // EncodedSize(len) bytes.
    char* Encode(const char* in, int len, char* out);

    // Writes the bytes of the text of len characters, then a terminating zero; returns out, which
    // holds DecodedSize(len) bytes. One or two "=" at the end of the last group drop one or two
    // bytes. Characters outside the alphabet count as zero bits and a last group of fewer than
    // four characters gives the bytes its characters hold: such texts were never written by
    // Encode, the point is only that nothing is read or written out of bounds.
    char* Decode(const char* in, int len, char* out);
};
