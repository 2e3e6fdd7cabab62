#include "matrix/sdi/SDIMatrixScenes.h"

#include "app/Helpers.h"
#include "app/StoreSaveNotice.h"
#include "app/XmlStoreFile.h"

#include <cstring>

#include <tinyxml.h>

namespace {

// "3,4,12," as the outputs 3, 4 and 12. Each number counts only with the comma after it, and a
// piece that holds no number is passed over.
std::vector<int> ParseOutputs(const char* text)
{
    std::vector<int> outputs;
    if (!text)
        return outputs;
    for (const char* piece = text; const char* comma = std::strchr(piece, ','); piece = comma + 1) {
        const std::string part(piece, comma);
        const char* p = part.c_str();
        int output = 0;
        if (ScanDecimalInt(p, &output))
            outputs.push_back(output);
    }
    return outputs;
}

std::string OutputsText(const std::vector<int>& outputs)
{
    std::string text;
    for (const int output : outputs)
        text += std::to_string(output) + ',';
    return text;
}

TiXmlElement* SceneElement(int id, const std::string& name, const CSDIMatrixRouting::RouteMap& routes)
{
    auto* scene = new TiXmlElement("scene");
    scene->SetAttribute("id", id);
    scene->SetAttribute("name", name.c_str());
    for (const auto& [input, outputs] : routes) {
        auto* element = new TiXmlElement("input");
        element->SetAttribute("id", input);
        const std::string text = OutputsText(outputs);
        if (!text.empty())
            element->LinkEndChild(new TiXmlText(text.c_str()));
        scene->LinkEndChild(element);
    }
    return scene;
}

}  // namespace

CSDIMatrixScenes& CSDIMatrixScenes::GetInstance()
{
    static CSDIMatrixScenes scenes;
    return scenes;
}

int CSDIMatrixScenes::SaveScene(int id, const std::string& strName, const CSDIMatrixRouting& routing,
                                 XmlStoreValueFault* fault)
{
    TiXmlDocument doc;
    CXmlStoreFile file;
    if (!m_strPath.isEmpty())
        file.Load(doc, m_strPath);
    // The name is read back as the document it goes into reads it; a new document has no
    // declaration. A document of another root is not ours to reshape: the scene is refused and
    // the file kept as it is.
    XmlStoreValueFault why = CheckXmlStoreValue(doc, strName, false);
    TiXmlElement* root = nullptr;
    if (why == XmlStoreValueFault::None && !file.IsDamaged()) {
        root = EditableStoreRoot(doc, "ROOT");
        if (!root)
            why = XmlStoreValueFault::OtherRoot;
    }
    if (fault)
        *fault = why;
    if (why != XmlStoreValueFault::None)
        return 0;
    tagSDIMatrixScene scene;
    scene.strSceneName = strName;
    scene.mapSnapshot = routing.GetRoutes();
    if (m_strPath.isEmpty()) {
        m_mapScenes[id] = std::move(scene);
        return 1;
    }

    // The file is read again at every Save, so a scene it did not take would be gone at the next
    // Save as at the next start: it is put back, and told so.
    if (file.IsDamaged()) {
        if (!PutUnreadableStoreFileAside(m_strPath)) {
            NotifyStoreEditPutBack(m_strPath);
            return 0;
        }
        // Now missing, which lets the save below create it. The new file holds this scene alone,
        // and so does the program: a scene it showed from the old file would be in no file.
        file.Load(doc, m_strPath);
        root = EditableStoreRoot(doc, "ROOT");
        m_mapScenes.clear();
    }
    for (TiXmlElement* old = root->FirstChildElement("scene"); old; old = old->NextSiblingElement("scene")) {
        int oldId = 0;
        if (QueryDecimalAttribute(old, "id", &oldId) && oldId == id) {
            root->RemoveChild(old);
            break;
        }
    }
    root->LinkEndChild(SceneElement(id, strName, scene.mapSnapshot));
    file.SetEditsPutBackOnFailure(true);
    if (!file.Save(doc))
        return 0;
    m_mapScenes[id] = std::move(scene);
    return 1;
}

int CSDIMatrixScenes::Load(const QString& strPath)
{
    m_strPath = strPath;
    m_mapScenes.clear();
    TiXmlDocument doc;
    CXmlStoreFile file;
    if (!file.Load(doc, strPath))
        return 0;
    const TiXmlElement* root = doc.FirstChildElement("ROOT");
    if (!root)
        return 1;
    for (const TiXmlElement* element = root->FirstChildElement("scene"); element;
         element = element->NextSiblingElement("scene")) {
        int id = 0;
        if (!QueryDecimalAttribute(element, "id", &id) || id == 0)
            continue;
        tagSDIMatrixScene scene;
        if (const char* name = element->Attribute("name"))
            scene.strSceneName = name;
        for (const TiXmlElement* input = element->FirstChildElement("input"); input;
             input = input->NextSiblingElement("input")) {
            int in = 0;
            if (QueryDecimalAttribute(input, "id", &in))
                scene.mapSnapshot[in] = ParseOutputs(input->GetText());
        }
        m_mapScenes[id] = std::move(scene);
    }
    return 1;
}
