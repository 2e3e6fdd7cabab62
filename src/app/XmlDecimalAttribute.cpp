// Kept apart from the store file's loading, which the fuzz target links without the helpers.
#include "app/XmlStoreFile.h"

#include "app/Helpers.h"

#include <tinyxml.h>

bool QueryDecimalAttribute(const TiXmlElement* element, const char* name, int* value)
{
    const char* p = element ? element->Attribute(name) : nullptr;
    return p && ScanDecimalInt(p, value);
}
