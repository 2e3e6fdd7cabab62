#pragma once
// Enciphers or deciphers a whole file with the program's Blowfish cipher, writing the result to a
// second file.
//
// The enciphered form is the plain bytes zero-padded to a multiple of 8 and enciphered block by
// block; it records no length. Deciphering therefore drops the zero bytes (at most 7) at the end
// of the last block, so a plain file that itself ends in zero bytes can come back shorter.

class CFileCipher {
public:
    // mode 1 deciphers cipherPath into plainPath; any other mode enciphers plainPath into
    // cipherPath. A null argument throws the text "Invalid processing constructor params.".
    CFileCipher(int mode, const char* plainPath, const char* cipherPath, const char* key);

    // True when the whole input was processed into the output. The output is replaced only when
    // everything succeeded; an input that cannot be read leaves it untouched.
    bool Process();
    // Checks that the input can be read and sized and the output written, and that the key gives
    // back a short text through a round trip, without touching either file. 0 when all holds,
    // -1 otherwise.
    int SelfTest();

private:
    int nMode = 0;
    char szInPath[260] = {};
    char szOutPath[260] = {};
    char szKey[100] = {};
};
