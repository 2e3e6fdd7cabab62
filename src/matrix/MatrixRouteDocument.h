#pragma once
// Reading and writing the elements of a controller's route document (Matrix-Route.xml):
//
//   matrixs
//     matrix id name / channel id name                       names
//     matrix_log_phy / logch matrixId matrixLogId matrixPhyId  channel map
//     RouteMap / MatrixOutput2CTLInput / ctrl / channel ctl_input_id input_sub_id matrix_id matrix_output_id
//     RouteMap / MatrixMap / matrix id / channel output_id input_id   routes
//
// Lists are walked from their first element of the kind over every following sibling whatever
// its name, as the program's documents have always been read, so that a file written by hand
// or by an older version reads the same.

#include "app/XmlStoreFile.h"

#include <tinyxml.h>

#include <initializer_list>
#include <utility>

namespace matrixdoc {

inline constexpr const char* kRoot = "matrixs";

template <typename Element, typename Visit>
void ForEachListed(Element* parent, const char* first, Visit visit)
{
    if (!parent)
        return;
    for (Element* e = parent->FirstChildElement(first); e; e = e->NextSiblingElement())
        visit(e);
}

// The element at the end of the path of first children; null when one is missing.
template <typename Element>
Element* Child(Element* parent, std::initializer_list<const char*> path)
{
    for (const char* name : path) {
        if (!parent)
            return nullptr;
        parent = parent->FirstChildElement(name);
    }
    return parent;
}

// The first "matrix" child of parent whose "id" is matrixId; null when none.
inline TiXmlElement* FindMatrix(TiXmlElement* parent, int matrixId)
{
    for (TiXmlElement* m = parent ? parent->FirstChildElement("matrix") : nullptr; m;
         m = m->NextSiblingElement("matrix")) {
        int id = 0;
        if (QueryDecimalAttribute(m, "id", &id) && id == matrixId)
            return m;
    }
    return nullptr;
}

// A new element appended to parent, its attributes set in the order given.
inline TiXmlElement* Append(TiXmlElement* parent, const char* name,
                            std::initializer_list<std::pair<const char*, int>> numbers = {})
{
    auto* e = new TiXmlElement(name);
    for (const auto& [attribute, value] : numbers)
        e->SetAttribute(attribute, value);
    parent->LinkEndChild(e);
    return e;
}

}  // namespace matrixdoc
