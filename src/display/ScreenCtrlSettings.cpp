/*
 * Holds the screen protocol table and each screen group's protocol and power link, and moves them
 * between memory and ini files. LoadProtocolTable has to run first: it sets the folder that the
 * per-controller paths start from and fills the map the option methods walk. LoadScreenOptions
 * then lays one controller's enable flags and own names over that shared table, and
 * LoadScreenCtrlParam reads the group data. SetGroupProtocol and the reference from GetPowerLink
 * change memory alone until SaveScreenCtrlParam writes it out.
 */
#include "display/ScreenCtrlSettings.h"

#include "app/FixedText.h"
#include "app/Globals.h"
#include "app/Log.h"
#include "app/StoreSaveNotice.h"
#include "app/StringTable.h"
#include "app/TessalyApp.h"
#include "platform/Profile.h"

#include <algorithm>

namespace {

constexpr int kMinProtocolNameChars = 5;
// [OPT] SCREEN_NAME_<id> is read into a field of 128 characters.
constexpr int kScreenNameReadChars = kScreenOwnNameChars;

const QString kOptSection = QStringLiteral("OPT");
// Used in two files: the table file declares protocols here under the keys 1 to 50, and
// ScreenCtrlParam.ini keeps a controller's four group protocols here.
const QString kFactorySection = QStringLiteral("ScreenFactory");

// The string table of language slot i: the program's own for 0, else the one the application
// read for that language (none for a language without a table file).
const CStringTable* LanguageTable(int slot)
{
    if (slot == 0)
        return CStringTable::Program().get();
    // theApp is read only once the application exists. Without it the table still loads, and the
    // later slots repeat the name from slot 0.
    if (!CBCGPTessalyApp::Exists())
        return nullptr;
    return theApp.m_hLangModule[slot].get();
}

// Each slot takes its language's name; a language that lacks one keeps the slot before it.
void LoadProtocolNames(tagScreenProtocol& entry, int id)
{
    entry.SetName(QString());
    QString text;
    // text lives outside the loop so that a language without the name repeats the last one found.
    // Nothing fills slot 0 from a later language, so a protocol the program's own table does not
    // name keeps slot 0 empty and LoadProtocolTable leaves it out.
    for (int slot = 0; slot < kScreenNameSlots; ++slot) {
        const CStringTable* table = LanguageTable(slot);
        if (const QString* found = table ? table->Find(kScreenProtocolNameBase + id) : nullptr)
            text = *found;
        SetFixedText(entry.szName[slot], text);
    }
}

bool ValidGroup(int group)
{
    return group >= 0 && group < kScreenGroups;
}

QString PowerSection(int group)
{
    // Groups count from 0 in memory and from 1 in the file: group 0 has the section PowerOn/Off1
    // and the key Scr_group_1_select.
    return QStringLiteral("PowerOn/Off%1").arg(group + 1);
}

QString GroupKey(int group)
{
    return QStringLiteral("Scr_group_%1_select").arg(group + 1);
}

}  // namespace

CScreenCtrlSettings* CScreenCtrlSettings::GetInstance()
{
    static CScreenCtrlSettings settings;
    return &settings;
}

QString CScreenCtrlSettings::ControllerFile(int controller, const char* name) const
{
    // No separator is added after the program folder, so it must end with one. arg() works on the
    // literal alone, so a percent sign in the folder stays untouched.
    return m_strProgramFolder + QStringLiteral("Controllers\\%1\\Config\\").arg(controller) + QLatin1String(name);
}

void CScreenCtrlSettings::LoadProtocolTable(QString programFolder, QString tableFile)
{
    m_strProgramFolder = programFolder;
    m_strTableFile = tableFile;
    std::fill(std::begin(g_nPanelMode), std::end(g_nPanelMode), 0);
    // Ends the life of pointers FindProtocol gave out earlier and drops the operator options laid
    // over the old entries.
    m_mapProtocols.clear();

    const QString path = m_strTableFile;
    const ScreenProfileRead read = [&path](const QString& section, const QString& key, const QString& defaultValue) {
        return platform::GetPrivateProfileString(section, key, defaultValue, path);
    };
    // One entry is some 8 KB of power bytes: build it in place rather than on the stack.
    auto entry = std::make_unique<tagScreenProtocol>();
    for (int id = 1; id <= kMaxScreenProtocolId; ++id) {
        // A declaration counts from three characters on, so a missing key or a plain "0" skips the
        // id before its section is read.
        if (read(kFactorySection, QString::number(id), QString()).size() <= 2)
            continue;
        *entry = tagScreenProtocol();
        ReadScreenProtocolSection(read, id, *entry);
        LoadProtocolNames(*entry, id);
        // The map stores a copy, which leaves the one buffer free for the next id.
        if (entry->Name(0).size() >= kMinProtocolNameChars)
            m_mapProtocols.insert_or_assign(id, *entry);
    }
}

void CScreenCtrlSettings::LoadScreenCtrlParam(int controller)
{
    m_nController = controller;
    const QString path = ControllerFile(controller, "ScreenCtrlParam.ini");
    for (int group = 0; group < kScreenGroups; ++group)
        m_nGroupProtocol[group] = platform::GetPrivateProfileInt(kFactorySection, GroupKey(group), 0, path);
    for (int group = 0; group < kScreenGroups; ++group) {
        tagScreenPowerLink& link = m_PowerLink[group];
        link = tagScreenPowerLink();
        const QString section = PowerSection(group);
        link.Valid = platform::GetPrivateProfileInt(section, QStringLiteral("Valid"), 1, path) != 0;
        link.NetSelect = platform::GetPrivateProfileInt(section, QStringLiteral("NetSelect"), 1, path);
        link.Link_control_send = platform::GetPrivateProfileInt(section, QStringLiteral("Link_control_send"), 0, path);
    }
}

bool CScreenCtrlSettings::SaveScreenCtrlParam(int controller)
{
    const QString path = ControllerFile(controller, "ScreenCtrlParam.ini");
    platform::ProfileBatch batch(path);
    // Each write stands before "&& ok", so one failure is remembered while the remaining keys are
    // still written. With ok in front, the first failure would skip them all.
    bool ok = true;
    for (int group = 0; group < kScreenGroups; ++group) {
        const tagScreenPowerLink& link = m_PowerLink[group];
        const QString section = PowerSection(group);
        ok = platform::WritePrivateProfileString(section, QStringLiteral("Valid"), link.Valid ? QStringLiteral("1") : QStringLiteral("0"), path) && ok;
        ok = platform::WritePrivateProfileString(section, QStringLiteral("NetSelect"), QString::number(link.NetSelect), path) && ok;
        ok = platform::WritePrivateProfileString(section, QStringLiteral("Link_control_send"), QString::number(link.Link_control_send), path) && ok;
    }
    for (int group = 0; group < kScreenGroups; ++group)
        ok = platform::WritePrivateProfileString(kFactorySection, GroupKey(group), QString::number(m_nGroupProtocol[group]), path) && ok;
    ok = batch.Commit() && ok;
    if (!ok) {
        // The callback below repeats this save with the captured controller number and takes the
        // values from the members when it runs. The captured this stays valid because
        // GetInstance's object is static.
        WriteLog(GetLogDir(), 0, "Screen control settings: %s could not be written", path.toUtf8().constData());
        // The links and protocols stay as the dialog left them: every save writes all of them.
        NotifyStoreNotSaved(path, true, {this, [this, controller] { return SaveScreenCtrlParam(controller); }});
        return false;
    }
    NotifyStoreLoadedOrSaved(path);
    return true;
}

// The reference leads to the stored link itself, so a caller's change is in memory at once.
// Callers with a bad index share m_NoLink, which the next such call resets.
tagScreenPowerLink& CScreenCtrlSettings::GetPowerLink(int group)
{
    if (ValidGroup(group))
        return m_PowerLink[group];
    // Whatever a caller wrote into it last time is gone: this link is always disabled.
    m_NoLink = tagScreenPowerLink();
    return m_NoLink;
}

int CScreenCtrlSettings::GetGroupProtocol(int group) const
{
    return ValidGroup(group) ? m_nGroupProtocol[group] : 0;
}

void CScreenCtrlSettings::SetGroupProtocol(int group, int id)
{
    if (ValidGroup(group))
        m_nGroupProtocol[group] = id;
}

// The pointer leads into the map, so changes through it alter the table. It holds until
// LoadProtocolTable clears the map; overwriting an entry, as TakeScreenOptions does on failure,
// does not move it.
tagScreenProtocol* CScreenCtrlSettings::FindProtocol(int id)
{
    const auto it = m_mapProtocols.find(id);
    return it == m_mapProtocols.end() ? nullptr : &it->second;
}

int CScreenCtrlSettings::GetAddressMode(int id) const
{
    const auto it = m_mapProtocols.find(id);
    return it == m_mapProtocols.end() ? 0 : it->second.AddressMode;
}

std::map<int, tagScreenProtocol>& CScreenCtrlSettings::LoadScreenOptions(std::map<int, tagScreenProtocol>& out, int controller)
{
    const QString path = ControllerFile(controller, "UserCustom.ini");
    for (auto& [id, entry] : m_mapProtocols) {
        entry.bEnable = platform::GetPrivateProfileInt(kOptSection, QStringLiteral("ENABLE_%1").arg(id), 1, path);
        const QString name = platform::GetPrivateProfileString(kOptSection, QStringLiteral("SCREEN_NAME_%1").arg(id),
                                                               QStringLiteral("0"), path, kScreenNameReadChars);
        SetFixedText(entry.szScreenName, name);
        // The default "0" has one character, so a missing key leaves the language names alone.
        // SaveScreenOptions does not write that "0" back either, as it asks for more than two
        // characters.
        if (name.size() >= 2)
            entry.SetName(name);
    }
    out = m_mapProtocols;
    return out;
}

bool CScreenCtrlSettings::SaveScreenOptions(int controller)
{
    const QString path = ControllerFile(controller, "UserCustom.ini");
    platform::ProfileBatch batch(path);
    bool ok = true;
    for (const auto& [id, entry] : m_mapProtocols) {
        ok = platform::WritePrivateProfileString(kOptSection, QStringLiteral("ENABLE_%1").arg(id), QString::number(entry.bEnable), path) && ok;
        // The profile writer turns line breaks into blanks, so a name cannot add keys or sections.
        if (entry.ScreenName().size() > 2)
            ok = platform::WritePrivateProfileString(kOptSection, QStringLiteral("SCREEN_NAME_%1").arg(id), entry.Name(0), path) && ok;
    }
    ok = batch.Commit() && ok;
    if (!ok)
        WriteLog(GetLogDir(), 0, "Screen protocol options: %s could not be written", path.toUtf8().constData());
    else
        NotifyStoreLoadedOrSaved(path);
    return ok;
}

bool CScreenCtrlSettings::TakeScreenOptions(const std::map<int, tagScreenProtocol>& chosen, int controller)
{
    std::map<int, tagScreenProtocol> before;
    for (const auto& [id, entry] : chosen) {
        tagScreenProtocol* held = FindProtocol(id);
        if (!held)
            continue;
        // The copy must be taken before the changes below, since the table goes back to it when
        // the save fails.
        before.insert_or_assign(id, *held);
        held->bEnable = entry.bEnable;
        // An own name counts from three characters, as the file keeps it.
        if (entry.ScreenName().size() >= 3)
            held->SetName(entry.ScreenName());
    }
    // SaveScreenOptions writes from the table, not from chosen, which is why the table is changed
    // first. It only logs a failure; telling the operator is left to this method.
    if (SaveScreenOptions(controller))
        return true;
    for (const auto& [id, entry] : before)
        m_mapProtocols.insert_or_assign(id, entry);
    NotifyStoreEditPutBack(OptionsFile(controller));
    return false;
}

bool CScreenCtrlSettings::SaveProtocolSection(int id, const tagScreenProtocol& entry)
{
    const QString path = m_strTableFile;
    platform::ProfileBatch batch(path);
    // The section writer knows nothing of files or batches: the lambda supplies the path, and
    // Commit below completes the save.
    bool ok = WriteScreenProtocolSection(
        [&path](const QString& section, const QString& key, const QString& value) {
            return platform::WritePrivateProfileString(section, key, value, path);
        },
        id, entry);
    ok = batch.Commit() && ok;
    if (!ok)
        WriteLog(GetLogDir(), 0, "Screen protocol %d: %s could not be written", id, path.toUtf8().constData());
    return ok;
}
