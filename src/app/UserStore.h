#pragma once
// The operators who may log in, kept in the current user's registry: one key per operator below
// "Software\Tessaly\USERLIST\", named by the operator's name, with the values "password"
// (binary: the password hash text, without a terminating zero), "type" and "scr_ctrl" (32-bit
// numbers). Neither the record number nor the order of the operators is stored; the registry
// enumerates the keys in the case-insensitive order of their names.
//
// Lists written before passwords were hashed hold the Base64 text of the password's bytes in the
// ANSI code page instead of a hash; such a password is accepted at its next login and replaced by
// a hash there and then.

#include "app/PasswordHash.h"

#include <QString>

#include <vector>

// The user key's path; a user's key is this path followed by the user's name.
extern const QString kUserListKey;

// Characters of a user name with its terminating zero.
constexpr int kUserNameChars = 64;

// User types (tagUserInfo::nType, the logged-in type).
constexpr int kUserTypeAdmin = 0;
constexpr int kUserTypeUsers = 1;
constexpr int kUserTypeAdvanced = 2;  // tied to the wall nScrCtrl (1..4)
constexpr int kUserTypeSystem = 3;    // rights per screen
constexpr int kUserTypeDebugger = 1949;

// One operator.
struct tagUserInfo {
    // Record number: for a loaded user the position of its key in the registry's enumeration.
    int nIndex = 0;
    char16_t szName[kUserNameChars] = {};
    // The stored password text: a hash (PasswordHash.h), or the Base64 text of a list written
    // before passwords were hashed, until its first login.
    char szPassword[kPasswordHashChars] = {};
    int nType = 0;
    // Advanced Users: the wall 1..4 they may operate; 0 or -1 for the other types.
    int nScrCtrl = 0;
};

class CUserStore {
public:
    // A name a user key can carry: not empty (that would be the list key itself), no backslash
    // (that would nest keys), no line break, and short enough for tagUserInfo::szName.
    static bool IsValidName(const QString& name);

    // Appends every readable user of the registry to users. A user key without a readable "type"
    // or "password", or whose name or password does not fit the record, is left out and written
    // to the daily log: it must not come in as an administrator without a password.
    static void Load(std::vector<tagUserInfo>& users);

    // Deletes the keys of the deleted users (and empties that list), then writes every user of
    // users, in one rewrite of the registry. A user whose name is not valid is left out and
    // logged. False when the list key could not be opened or the registry not written.
    static bool Save(const std::vector<tagUserInfo>& users, std::vector<tagUserInfo>& deleted);

    // The position in users of the first user whose name is exactly name (letter case counts)
    // and whose password is password, or -1. A matching password stored the old way is replaced
    // by its hash, in the record and in the registry.
    static int CheckPassword(std::vector<tagUserInfo>& users, const QString& name, const QString& password);

    // Stores the hash of password in the record (user management sets passwords this way; a
    // password is never read back). False when the hash could not be computed.
    static bool SetPassword(tagUserInfo& user, const QString& password);
};
