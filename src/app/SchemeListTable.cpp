#include "app/SchemeListTable.h"

CSchemeListTable* GetSchemeListTable()
{
    static CSchemeListTable table;
    return &table;
}
