#pragma once
// A block cipher keyed by a text, as the file encryption tool uses it.

class EncryptionInterface {
public:
    virtual ~EncryptionInterface() = default;

    // Encrypts len bytes into out (in and out may be the same buffer) and returns the length
    // written, which may be longer than len when the cipher pads the last block.
    virtual unsigned Encrypt(const void* in, unsigned len, void* out) = 0;
    // Decrypts len bytes into out (in and out may be the same buffer) and returns len.
    virtual unsigned Decrypt(const void* in, unsigned len, void* out) = 0;

protected:
    // The key text, zero-terminated; at most 99 characters are kept.
    char m_szKey[100] = {};
};
