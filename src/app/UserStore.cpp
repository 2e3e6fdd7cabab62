/*
 * Moves operators between records in memory and registry keys, and checks a typed password against
 * those records. Load appends a record for each key it can use; Save deletes the removed
 * operators' keys and then writes the remaining list within one batch. CheckPassword searches the
 * records and not the registry, so the list must be filled beforehand. It accepts hashed and
 * Base64 passwords, and turns a matching Base64 one into a hash through SetPassword.
 */
#include "app/UserStore.h"

#include "app/Base64.h"
#include "app/FixedText.h"
#include "app/Helpers.h"
#include "app/Log.h"
#include "platform/Registry.h"

#include <sodium.h>

#include <cstring>
#include <string>

// The closing backslash lets a user's name be appended directly to form the path of that user's
// key.
const QString kUserListKey = QStringLiteral("Software\\Tessaly\\USERLIST\\");

namespace {

// The registry refuses longer names; the enumeration buffer holds them with the terminator.
constexpr int kEnumNameChars = 256;
// A stored password longer than this cannot be a text of ours.
constexpr int kStoredPasswordBytes = 260;

void LogSkipped(const QString& name, const char* why)
{
    WriteLog(GetLogDir(), 0, "用户(%s)的注册表项%s, 未载入", WideToUtf8(name).c_str(), why);
}

// The Base64 text of the password's bytes in the ANSI code page: what lists written before
// passwords were hashed hold.
std::string LegacyPasswordText(const QString& password)
{
    std::string ansi = WideToAnsi(password);
    std::string text(static_cast<size_t>(CBase64::EncodedSize(static_cast<int>(ansi.size()))), '\0');
    CBase64().Encode(ansi.data(), static_cast<int>(ansi.size()), text.data());
    // The buffer was sized by EncodedSize; cutting it at the first zero makes its size count only
    // Base64 characters, which the length comparison in LegacyPasswordMatches relies on.
    text.resize(std::strlen(text.c_str()));
    // sodium_memzero is used because a compiler may drop an ordinary clearing of memory that is
    // not read again.
    sodium_memzero(ansi.data(), ansi.size());
    return text;
}

bool LegacyPasswordMatches(const char* stored, const QString& password)
{
    std::string typed = LegacyPasswordText(password);
    const size_t length = std::strlen(stored);
    // sodium_memcmp reads the same number of bytes from both buffers, so the lengths must agree
    // first. Its running time does not depend on where the bytes differ.
    const bool match = typed.size() == length && sodium_memcmp(typed.data(), stored, length) == 0;
    sodium_memzero(typed.data(), typed.size());
    return match;
}

}  // namespace

bool CUserStore::IsValidName(const QString& name)
{
    // Counted in UTF-16 units: 63 leave room for the terminating zero in szName, 64 are refused.
    if (name.isEmpty() || name.size() >= kUserNameChars)
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('\\') || c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0))
            return false;
    return true;
}

void CUserStore::Load(std::vector<tagUserInfo>& users)
{
    platform::RegKey list;
    // When the list cannot be opened, for instance because nobody has been saved yet, users stays
    // as it was.
    if (list.Open(kUserListKey) != platform::kRegOk)
        return;
    // The index advances past skipped keys too, since it is the position in the enumeration: of
    // three keys with an unusable second one, the records get nIndex 0 and 2. Going on after a bad
    // key keeps it from hiding those behind it.
    for (int index = 0;; ++index) {
        QString name;
        const long result = list.EnumKey(index, &name, kEnumNameChars);
        if (result == platform::kRegMoreData)
            continue;
        if (result != platform::kRegOk)
            break;
        if (!IsValidName(name)) {
            LogSkipped(name, "名称过长");
            continue;
        }
        platform::RegKey key;
        if (key.Open(list, name) != platform::kRegOk) {
            LogSkipped(name, "无法打开");
            continue;
        }
        QByteArray password;
        // Zero is also kUserTypeAdmin, so a failed read of the type must skip the key and not go
        // on with this initial value.
        quint32 type = 0;
        if (key.QueryBinary(QStringLiteral("password"), &password, kStoredPasswordBytes) != platform::kRegOk
            || key.QueryDword(QStringLiteral("type"), &type) != platform::kRegOk) {
            LogSkipped(name, "缺少可读的\"type\"或\"password\"");
            continue;
        }
        // The text ends at its first zero, as it did in the record it was copied into.
        const qsizetype zero = password.indexOf('\0');
        if (zero >= 0)
            password.truncate(zero);
        // A text of exactly kPasswordHashChars bytes is refused as well, because the record needs
        // one element for the terminating zero. The copy below adds none and relies on the array
        // starting out zeroed.
        if (password.size() >= kPasswordHashChars) {
            LogSkipped(name, "的\"password\"过长");
            continue;
        }

        tagUserInfo user;
        user.nIndex = index;
        SetFixedText(user.szName, name);
        std::memcpy(user.szPassword, password.constData(), static_cast<size_t>(password.size()));
        user.nType = static_cast<int>(type);
        // Only an Advanced User takes the wall from the registry, with -1 when the value cannot be
        // read. For other types a stored scr_ctrl is ignored and a fixed value set, which is 0 for
        // an unknown type too.
        switch (user.nType) {
        case kUserTypeAdvanced: {
            quint32 wall = 0;
            user.nScrCtrl = key.QueryDword(QStringLiteral("scr_ctrl"), &wall) == platform::kRegOk ? static_cast<int>(wall) : -1;
            break;
        }
        case kUserTypeUsers:
        case kUserTypeDebugger:
            user.nScrCtrl = -1;
            break;
        default:
            user.nScrCtrl = 0;
            break;
        }
        users.push_back(user);
    }
}

bool CUserStore::Save(const std::vector<tagUserInfo>& users, std::vector<tagUserInfo>& deleted)
{
    platform::RegistryBatch batch;
    platform::RegKey list;
    if (list.Create(kUserListKey) != platform::kRegOk) {
        WriteLog(GetLogDir(), 0, "用户列表无法写入注册表");
        return false;
    }
    // Deletions come before the writes, so an operator removed and added again under the same name
    // does not lose the newly written key.
    for (const tagUserInfo& user : deleted) {
        const QString name = FixedText(user.szName);
        // An empty name would delete the whole list.
        if (IsValidName(name))
            platform::RegDeleteTree(kUserListKey + name);
    }
    deleted.clear();

    for (const tagUserInfo& user : users) {
        const QString name = FixedText(user.szName);
        if (!IsValidName(name)) {
            WriteLog(GetLogDir(), 0, "用户名(%s)无效, 未写入注册表", WideToUtf8(name).c_str());
            continue;
        }
        platform::RegKey key;
        if (key.Create(list, name) != platform::kRegOk)
            continue;
        // strnlen stops at the first zero or at the array's end, so the value holds the text alone
        // and the read stays inside the record.
        key.SetBinary(QStringLiteral("password"), QByteArray(user.szPassword, static_cast<qsizetype>(strnlen(user.szPassword, sizeof user.szPassword))));
        key.SetDword(QStringLiteral("type"), static_cast<quint32>(user.nType));
        // A wall of -1 goes out as 4294967295, and the cast in Load turns it back into -1 for an
        // Advanced User.
        key.SetDword(QStringLiteral("scr_ctrl"), static_cast<quint32>(user.nScrCtrl));
    }
    if (!batch.Commit()) {
        WriteLog(GetLogDir(), 0, "用户列表无法写入注册表");
        return false;
    }
    return true;
}

int CUserStore::CheckPassword(std::vector<tagUserInfo>& users, const QString& name, const QString& password)
{
    // A wrong password does not end the search: records with the same name are tried in list order
    // until one accepts it.
    for (size_t i = 0; i < users.size(); ++i) {
        tagUserInfo& user = users[i];
        if (FixedText(user.szName) != name)
            continue;
        // The form of the stored text decides how it is compared. A hash that fails verification
        // is not tried as Base64 text.
        if (IsPasswordHash(user.szPassword)) {
            if (VerifyPasswordHash(user.szPassword, password))
                return static_cast<int>(i);
            continue;
        }
        if (!LegacyPasswordMatches(user.szPassword, password))
            continue;

        // The old text gave the password back to anyone who could read the registry: it is
        // replaced the first time the password is known.
        tagUserInfo upgraded = user;
        // The password has already matched, so a failed hash does not refuse the login. The old
        // text stays in the record, and the next login tries again.
        if (!SetPassword(upgraded, password)) {
            WriteLog(GetLogDir(), 0, "用户(%s)的口令无法改存为散列值", WideToUtf8(name).c_str());
            return static_cast<int>(i);
        }
        user = upgraded;
        platform::RegKey key;
        // Only the password value is rewritten; type and scr_ctrl stay as stored. A failure is
        // logged and the login still succeeds, with the record in memory already holding the hash.
        if (key.Open(kUserListKey + name) != platform::kRegOk
            || key.SetBinary(QStringLiteral("password"), QByteArray(user.szPassword)) != platform::kRegOk)
            WriteLog(GetLogDir(), 0, "用户(%s)的口令散列值无法写入注册表", WideToUtf8(name).c_str());
        return static_cast<int>(i);
    }
    return -1;
}

bool CUserStore::SetPassword(tagUserInfo& user, const QString& password)
{
    // Hashing into a local buffer leaves the record unchanged on failure. The buffer and
    // szPassword share the size kPasswordHashChars, so the copy fits and overwrites the whole of
    // the old text.
    char hash[kPasswordHashChars];
    if (!HashPassword(password, hash))
        return false;
    std::memcpy(user.szPassword, hash, sizeof hash);
    return true;
}
