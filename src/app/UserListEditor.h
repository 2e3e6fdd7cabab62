#pragma once
// The changes the user-management dialog makes to the application's user lists
// (theApp.m_arrUsers, m_arrAddedUsers, m_arrDeletedUsers), apart from the dialog so that they can
// be driven without a window. Nothing reaches the registry before ApplyUserChanges.
//
// Passwords are only ever set, as hashes (CUserStore::SetPassword); none is read back.
// User-interface thread only.

#include "app/UserStore.h"

#include <QString>

enum class UserEdit {
    Done,
    PasswordsDiffer,  // the password and its repetition are not the same
    NameInvalid,      // empty, a backslash or a line break: no registry key can carry it
    NameSaved,        // a saved user has that name (letter case aside)
    NameAdded,        // a user added and not yet applied has that name (letter case aside)
    NoSuchName,       // a change names no user
    AdminKept,        // the user named "ADMIN" is never removed
    NotFound,         // no user has the record number
    NotAllowed,       // only an administrator changes other users
    HashFailed,       // the password's hash could not be made; nothing changed
    NameHoldsNul,     // a NUL, which every store refuses (StoreValueRule): told with the stores' text
};

class CUserListEditor {
public:
    // Adds a user to the pending additions with the next free record number (one above the
    // largest of both lists). Registry keys ignore letter case, so a name is refused when any
    // saved or pending user has it in any case.
    static UserEdit Add(const QString& name, const QString& password, const QString& repeat, int type, int scrCtrl);

    // Changes the user of exactly that name (saved users first, then pending ones): its type,
    // wall (type 2: wallData; types 0, 1 and 3: 0; others unchanged) and, when a password was
    // typed, its password. Both password fields empty keep the stored password. An operator who
    // is not an administrator changes only his own password.
    static UserEdit Modify(const QString& name, const QString& password, const QString& repeat, int type,
                           int wallData);

    // Removes the first saved user of that record number (its key goes with the next apply), or
    // else the first pending one. The user named "ADMIN" stays.
    static UserEdit Remove(int recordNumber);

    // The user of that record number shown for a row: the last match of the saved, then the
    // pending users; null when none has it.
    static const tagUserInfo* FindRecord(int recordNumber);
};
