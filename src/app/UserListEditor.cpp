/*
 * Carries out additions, changes and removals on the in-memory user lists and reports each result
 * as a UserEdit value. Each operation makes its checks before it touches a list, so a refusal
 * leaves the lists as they were. Saved and pending users sit in separate vectors but share one
 * range of record numbers, so lookups go through both. A removed saved user moves to the deleted
 * list, while a removed pending one just disappears.
 */
#include "app/UserListEditor.h"

#include "app/FixedText.h"
#include "app/TessalyApp.h"
#include "app/XmlStorePrinter.h"

#include <algorithm>

namespace {

QString NameOf(const tagUserInfo& user)
{
    return FixedText(user.szName);
}

bool SameKey(const tagUserInfo& user, const QString& name)
{
    return NameOf(user).compare(name, Qt::CaseInsensitive) == 0;
}

// Matches letter case exactly, unlike SameKey: "Bob" does not find "bob". The pointer goes into
// the vector and holds only until that vector changes.
tagUserInfo* FindByName(std::vector<tagUserInfo>& users, const QString& name)
{
    for (tagUserInfo& user : users)
        if (NameOf(user) == name)
            return &user;
    return nullptr;
}

}  // namespace

UserEdit CUserListEditor::Add(const QString& name, const QString& password, const QString& repeat, int type,
                              int scrCtrl)
{
    if (theApp.g_nLoginUserType != kUserTypeAdmin)
        return UserEdit::NotAllowed;
    if (StoreValueRule(name.toStdString()) != XmlStoreValueFault::None)
        return UserEdit::NameHoldsNul;
    if (password != repeat)
        return UserEdit::PasswordsDiffer;
    if (!CUserStore::IsValidName(name))
        return UserEdit::NameInvalid;
    // One pass finds both the largest number and a clash of names. Gaps are not refilled: records
    // 1, 2 and 5 give the new user 6.
    int largest = 0;
    for (const tagUserInfo& user : theApp.m_arrUsers) {
        largest = std::max(largest, user.nIndex);
        if (SameKey(user, name))
            return UserEdit::NameSaved;
    }
    for (const tagUserInfo& user : theApp.m_arrAddedUsers) {
        largest = std::max(largest, user.nIndex);
        if (SameKey(user, name))
            return UserEdit::NameAdded;
    }
    tagUserInfo user;
    user.nIndex = largest + 1;
    SetFixedText(user.szName, name);
    user.nType = type;
    user.nScrCtrl = scrCtrl;
    // The hash goes into the local record, so a failure leaves the pending list without a
    // half-made user.
    if (!CUserStore::SetPassword(user, password))
        return UserEdit::HashFailed;
    theApp.m_arrAddedUsers.push_back(user);
    return UserEdit::Done;
}

UserEdit CUserListEditor::Modify(const QString& name, const QString& password, const QString& repeat, int type,
                                 int wallData)
{
    if (StoreValueRule(name.toStdString()) != XmlStoreValueFault::None)
        return UserEdit::NameHoldsNul;
    if (password != repeat)
        return UserEdit::PasswordsDiffer;
    tagUserInfo* user = FindByName(theApp.m_arrUsers, name);
    if (!user)
        user = FindByName(theApp.m_arrAddedUsers, name);
    // An unknown name is reported before rights are looked at, so a non-administrator gets
    // NoSuchName for it rather than NotAllowed.
    if (!user)
        return UserEdit::NoSuchName;
    const bool admin = theApp.g_nLoginUserType == kUserTypeAdmin;
    // The dialog gives others only their own row; the list is checked here as well, so that no
    // path lets them change another user or their own rights.
    if (!admin && (user->nIndex != theApp.g_nLoginUserId || name != FixedText(theApp.g_szLoginUserName)))
        return UserEdit::NotAllowed;

    // Edits go into a copy that replaces the record only at the end; a failed hash therefore
    // cannot leave it partly changed.
    tagUserInfo changed = *user;
    if (!password.isEmpty() && !CUserStore::SetPassword(changed, password))
        return UserEdit::HashFailed;
    if (admin) {
        changed.nType = type;
        if (type == kUserTypeAdvanced)
            changed.nScrCtrl = wallData;
        else if (type == kUserTypeAdmin || type == kUserTypeUsers || type == kUserTypeSystem)
            changed.nScrCtrl = 0;
    }
    *user = changed;
    return UserEdit::Done;
}

UserEdit CUserListEditor::Remove(int recordNumber)
{
    if (theApp.g_nLoginUserType != kUserTypeAdmin)
        return UserEdit::NotAllowed;
    auto& saved = theApp.m_arrUsers;
    const auto it = std::find_if(saved.begin(), saved.end(), [&](const tagUserInfo& u) { return u.nIndex == recordNumber; });
    if (it != saved.end()) {
        if (NameOf(*it) == QLatin1String("ADMIN"))
            return UserEdit::AdminKept;
        // The copy must be taken before erase, which invalidates the iterator.
        theApp.m_arrDeletedUsers.push_back(*it);
        saved.erase(it);
        return UserEdit::Done;
    }
    auto& added = theApp.m_arrAddedUsers;
    const auto pending = std::find_if(added.begin(), added.end(), [&](const tagUserInfo& u) { return u.nIndex == recordNumber; });
    if (pending == added.end())
        return UserEdit::NotFound;
    // A pending user needs no entry in the deleted list, as it was not yet applied.
    added.erase(pending);
    return UserEdit::Done;
}

const tagUserInfo* CUserListEditor::FindRecord(int recordNumber)
{
    // The loops run on after a match, so a later one replaces it. The pointer is valid only until
    // either list changes.
    const tagUserInfo* found = nullptr;
    for (const auto* list : {&theApp.m_arrUsers, &theApp.m_arrAddedUsers})
        for (const tagUserInfo& user : *list)
            if (user.nIndex == recordNumber)
                found = &user;
    return found;
}
