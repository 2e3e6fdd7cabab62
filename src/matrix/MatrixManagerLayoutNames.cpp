// The names the operator gives the matrix layouts, per matrix, in the controller's one names
// file:
//
//   matrixs / matrix id / sceneName id name      (no declaration; names in UTF-8)
#include "matrix/MatrixManager.h"
#include "matrix/MatrixRouteDocument.h"

#include "app/Helpers.h"
#include "app/TinyXmlText.h"
#include "platform/Files.h"

using matrixdoc::Append;
using matrixdoc::ForEachListed;

QString CMatrixManager::LayoutNamesPath() const
{
    return ControllerFolder() + QStringLiteral("matrixLayout/name/Layout_Name.xml");
}

int CMatrixManager::LoadLayoutNames()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    mapLayoutNames.clear();
    TiXmlDocument doc;
    if (!m_namesFile.Load(doc, LayoutNamesPath()))
        return 0;
    const TiXmlElement* root = doc.FirstChildElement("matrixs");
    for (const TiXmlElement* m = root ? root->FirstChildElement("matrix") : nullptr; m;
         m = m->NextSiblingElement("matrix")) {
        int matrixId = 0;
        if (!QueryDecimalAttribute(m, "id", &matrixId))
            continue;
        std::vector<tagMatrixLayoutName> names;
        ForEachListed(m, "sceneName", [&names](const TiXmlElement* e) {
            const char* name = e->Attribute("name");
            int sceneId = 0;
            // An empty name names nothing; an entry without its number would name layout 0.
            if (name && *name && QueryDecimalAttribute(e, "id", &sceneId))
                names.push_back({sceneId, Utf8ToWide(name)});
        });
        mapLayoutNames[matrixId] = std::move(names);
    }
    return 1;
}

std::vector<tagMatrixLayoutName> CMatrixManager::GetLayoutNames(int matrixId) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const auto found = mapLayoutNames.find(matrixId);
    return found == mapLayoutNames.end() ? std::vector<tagMatrixLayoutName>() : found->second;
}

int CMatrixManager::SetLayoutName(int matrixId, int sceneId, QString name, XmlStoreValueFault* fault)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // The file is written afresh, without a declaration, by SaveLayoutNames: one of another root
    // is not this store's to write over, and the name is refused.
    XmlStoreValueFault why = CheckXmlStoreValue(TiXmlDocument(), WideToUtf8(name), false);
    if (why == XmlStoreValueFault::None && LayoutNamesFileHasOtherRoot())
        why = XmlStoreValueFault::OtherRoot;
    if (fault)
        *fault = why;
    if (why != XmlStoreValueFault::None)
        return 0;
    std::vector<tagMatrixLayoutName>& names = mapLayoutNames[matrixId];
    const auto found = std::find_if(names.begin(), names.end(),
                                    [sceneId](const tagMatrixLayoutName& n) { return n.nSceneId == sceneId; });
    if (found != names.end())
        found->strName = name;
    else
        names.push_back({sceneId, name});
    SaveLayoutNames();
    return 1;
}

int CMatrixManager::SetLayoutNameForAll(int sceneId, QString name, XmlStoreValueFault* fault)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    tagMatrixInfo m;
    for (int i = 0; GetMatrixRecordAt(i, &m); ++i) {
        if (!SetLayoutName(m.nMatrixId, sceneId, name, fault))
            return 0;
    }
    return 1;
}

bool CMatrixManager::LayoutNamesFileHasOtherRoot() const
{
    bool ok = false;
    const QByteArray bytes = platform::ReadFileBytes(LayoutNamesPath(), &ok);
    if (!ok || bytes.contains('\0'))
        return false;
    TiXmlDocument doc;
    ParseTinyXmlText(doc, bytes);
    return !doc.Error() && doc.FirstChildElement() && !doc.FirstChildElement("matrixs");
}

int CMatrixManager::SaveLayoutNames()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // A file not read yet (or another controller's) is looked at first: one that does not parse
    // keeps the operator's names and must not be written over.
    const QString path = LayoutNamesPath();
    if (m_namesFile.GetPath() != path) {
        TiXmlDocument existing;
        m_namesFile.Load(existing, path);
    }
    TiXmlDocument doc;
    auto* root = new TiXmlElement("matrixs");
    doc.LinkEndChild(root);
    for (const auto& [matrixId, names] : mapLayoutNames) {
        TiXmlElement* matrix = Append(root, "matrix", {{"id", matrixId}});
        for (const tagMatrixLayoutName& n : names) {
            TiXmlElement* e = Append(matrix, "sceneName", {{"id", n.nSceneId}});
            e->SetAttribute("name", WideToUtf8(n.strName).c_str());
        }
    }
    m_namesFile.Save(doc);
    return 1;
}
