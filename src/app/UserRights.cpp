/*
 * Keeps the per-screen permissions in two forms: a vector of entries that answers the permission
 * checks, and the XML document that is written back to disk. Load fills both, and SetUserScreens
 * changes the vector first and then passes the changed entry to SaveEntry, which updates one panel
 * element of the document and saves it. Names are converted where the two forms meet, because the
 * vector holds ANSI text and the document UTF-8. Before the first Load, and again after Clear, the
 * table works in memory only.
 */
#include "app/UserRights.h"

#include "app/Helpers.h"
#include "app/TessalyApp.h"

#include <algorithm>

namespace {

// Bounds the panel numbers used as an index into vecScreens, so it must match that array's four
// elements.
constexpr int kWalls = 4;

std::string Utf8ToAnsi(const char* utf8)
{
    // An element without a name attribute passes null here and gets an empty name.
    return WideToAnsi(QString::fromUtf8(utf8 ? utf8 : ""));
}

std::string AnsiToUtf8(const std::string& ansi)
{
    return AnsiToWide(ansi.c_str()).toUtf8().toStdString();
}

}  // namespace

CUserRights& CUserRights::GetInstance()
{
    static CUserRights rights;
    return rights;
}

QString CUserRights::DefaultPath()
{
    return theApp.g_strAppDir + QStringLiteral("Controllers\\Config\\UserRights.xml");
}

void CUserRights::Load(const QString& path)
{
    // The old entries go first, so a file that cannot be read does not leave the rights of an
    // earlier file in force.
    m_vecUsers.clear();
    if (!m_file.Load(m_doc, path)) {
        // Only a missing file may be started afresh; a damaged one stays as it is.
        if (m_file.GetState() == CXmlStoreFile::State::Missing) {
            m_doc.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
            m_doc.LinkEndChild(new TiXmlElement("ROOT"));
        }
        return;
    }
    const TiXmlElement* root = m_doc.FirstChildElement("ROOT");
    if (!root)
        return;
    for (const TiXmlElement* e = root->FirstChildElement("user"); e; e = e->NextSiblingElement("user")) {
        tagUserScreenRights user;
        user.strName = Utf8ToAnsi(e->Attribute("name"));
        // Without a power attribute the entry keeps its initial 0.
        QueryDecimalAttribute(e, "power", &user.nPower);
        for (const TiXmlElement* p = e->FirstChildElement("panel"); p; p = p->NextSiblingElement("panel")) {
            int panel = -1;
            // A panel without a number, or with one outside 0..3, is passed over together with its
            // screens; the test also guards the index below.
            if (!QueryDecimalAttribute(p, "id", &panel) || panel < 0 || panel >= kWalls)
                continue;
            std::vector<int>& screens = user.vecScreens[panel];
            // When a user has the same panel twice, the later list replaces the earlier one
            // instead of joining it.
            screens.clear();
            for (const TiXmlElement* s = p->FirstChildElement("screen"); s; s = s->NextSiblingElement("screen")) {
                int screen = 0;
                if (QueryDecimalAttribute(s, "id", &screen))
                    screens.push_back(screen);
            }
        }
        m_vecUsers.push_back(std::move(user));
    }
}

void CUserRights::Clear()
{
    m_vecUsers.clear();
    m_doc.Clear();
    // Replacing the store file object drops its loaded state, so later SetUserScreens calls change
    // memory only until Load runs again.
    m_file = CXmlStoreFile();
}

// The entry is copied out, so later changes to the table do not reach the caller. *out stays
// untouched when no name matches, and a null out only asks whether the name exists.
int CUserRights::FindUser(const std::string& name, tagUserScreenRights* out) const
{
    for (const tagUserScreenRights& user : m_vecUsers) {
        if (user.strName == name) {
            if (out)
                *out = user;
            return 1;
        }
    }
    return 0;
}

bool CUserRights::SetUserScreens(const std::string& name, int power, int panel, const std::vector<int>& screens,
                                 XmlStoreValueFault* fault)
{
    // The name is checked in UTF-8, the form SaveEntry writes, and before any entry is touched.
    XmlStoreValueFault why = CheckXmlStoreValue(m_doc, AnsiToUtf8(name), false);
    // A fresh folder has no file yet: the first rights make the root the load reads. A file of
    // another root is kept as it is, and nothing changes.
    if (why == XmlStoreValueFault::None && m_file.GetState() != CXmlStoreFile::State::NotLoaded &&
        !EditableStoreRoot(m_doc, "ROOT"))
        why = XmlStoreValueFault::OtherRoot;
    if (fault)
        *fault = why;
    // The reason is handed out before this test, so panel 4 with an acceptable name returns false
    // while *fault says None.
    if (panel < 0 || panel >= kWalls || why != XmlStoreValueFault::None)
        return false;
    for (tagUserScreenRights& user : m_vecUsers) {
        if (user.strName == name && user.nPower == power) {
            user.vecScreens[panel] = screens;
            return SaveEntry(user, panel);
        }
    }
    tagUserScreenRights user;
    user.strName = name;
    user.nPower = power;
    user.vecScreens[panel] = screens;
    m_vecUsers.push_back(std::move(user));
    // The local entry has been moved from, so the save has to read the one now in the table.
    return SaveEntry(m_vecUsers.back(), panel);
}

bool CUserRights::SaveEntry(const tagUserScreenRights& user, int panel)
{
    // A table that was never loaded has no file; tests and tools use it in memory only.
    if (m_file.GetState() == CXmlStoreFile::State::NotLoaded)
        return true;
    TiXmlElement* root = EditableStoreRoot(m_doc, "ROOT");
    if (!root)
        return false;
    const std::string name = AnsiToUtf8(user.strName);
    TiXmlElement* element = nullptr;
    for (TiXmlElement* e = root->FirstChildElement("user"); e; e = e->NextSiblingElement("user")) {
        const char* value = e->Attribute("name");
        if (value && name == value) {
            element = e;
            break;
        }
    }
    if (!element) {
        auto* added = new TiXmlElement("user");
        added->SetAttribute("name", name.c_str());
        added->SetAttribute("power", user.nPower);
        // LinkEndChild takes ownership of the new element and returns the linked node.
        element = root->LinkEndChild(added)->ToElement();
    }

    // The panel is rebuilt from the complete list, so screens no longer permitted disappear from
    // the file. Until it is linked, the unique_ptr owns it and the screens under it.
    auto fresh = std::make_unique<TiXmlElement>("panel");
    fresh->SetAttribute("id", panel);
    for (int screen : user.vecScreens[panel]) {
        auto* s = new TiXmlElement("screen");
        s->SetAttribute("id", screen);
        fresh->LinkEndChild(s);
    }
    TiXmlElement* old = nullptr;
    for (TiXmlElement* p = element->FirstChildElement("panel"); p && !old; p = p->NextSiblingElement("panel")) {
        int id = -1;
        if (QueryDecimalAttribute(p, "id", &id) && id == panel)
            old = p;
    }
    // ReplaceChild puts a clone in the old panel's place, so fresh keeps its own element and frees
    // it on return. LinkEndChild takes the element itself, which is why that branch releases it.
    if (old)
        element->ReplaceChild(old, *fresh);
    else
        element->LinkEndChild(fresh.release());
    return m_file.Save(m_doc);
}

int CUserRights::CanControl(int panel, int screen, const std::string& name, int type) const
{
    // Only type 3 depends on a stored list, so the other types are answered without a lookup. The
    // type passed in decides; the entry's nPower is not consulted.
    if (type != 3)
        return CanControlEntry(nullptr, panel, screen, type);
    tagUserScreenRights user;
    return CanControlEntry(FindUser(name, &user) ? &user : nullptr, panel, screen, type);
}

int CUserRights::CanControlEntry(const tagUserScreenRights* user, int panel, int screen, int type)
{
    switch (type) {
    case 0:
    case 2:
        return 1;
    case 3: {
        if (!user || panel < 0 || panel > 3)
            return 0;
        // With screens 2 and 3 listed for wall 0, panel 0 and screen 3 give 1 while screen 4 gives
        // 0. An empty list denies every screen of its wall.
        const std::vector<int>& screens = user->vecScreens[panel];
        return std::find(screens.begin(), screens.end(), screen) != screens.end() ? 1 : 0;
    }
    default:
        return 0;
    }
}
