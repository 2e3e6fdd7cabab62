// Fuzz target: the file behind an XML store (the controller list, the names, matrices and rights),
// fed with any bytes the file may hold. A file that loads is saved and loads again to the same
// document; one that does not is never written: its save is refused and the file stays as it was.

#include "FileTargetSetup.h"
#include "app/XmlStoreFile.h"

#include <QFile>

#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "xml store: %s\n", what);
        std::abort();
    }
}

QString g_storePath;

std::string PrintedStore(const TiXmlDocument& doc)
{
    TiXmlPrinter printer;
    doc.Accept(&printer);
    return printer.CStr();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_storePath = fuzzfiles::MakeScratchFolder("/tmp/fuzz-xml-store-XXXXXX") + QStringLiteral("/store.xml");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The input is read where it lies, as a file's bytes are read into a block of their own size.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QFile::remove(g_storePath);
    CXmlStoreFile file;
    TiXmlDocument doc;
    const bool loaded = file.Load(doc, g_storePath, bytes);
    if (file.IsDamaged()) {
        Check(!loaded && doc.FirstChild() == nullptr, "a damaged file left a document");
        Check(!file.Save(doc), "a damaged file was saved over");
        Check(!QFile::exists(g_storePath), "a damaged file was written");
        return 0;
    }
    Check(file.Save(doc), "the document was not saved");
    CXmlStoreFile again;
    TiXmlDocument reread;
    Check(again.Load(reread, g_storePath) == loaded, "the saved document does not load");
    if (loaded)
        Check(PrintedStore(reread) == PrintedStore(doc), "the saved document reads back changed");
    return 0;
}
