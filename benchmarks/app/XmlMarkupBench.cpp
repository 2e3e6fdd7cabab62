// The byte-keeping XML document against the TinyXML store of the other XML files, on the sizes
// of the camera lists: a camera list of 200,000 elements (about 20 MB) read, and a camera-scene
// list of 200,000 SCENE elements with two attributes built and saved.
#include "app/XmlMarkup.h"
#include "app/XmlStoreFile.h"
#include "platform/Files.h"
#include "support/TestSupport.h"
#include "support/XmlSamples.h"

#include <QFile>

#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <string>

namespace {

// Both lists take this count, the camera list that is parsed and the scene list that is built.
constexpr int kElements = 200000;

// The text is generated on the first call and kept until the program ends, so every caller shares
// one copy and the returned reference stays valid. Callers reach it before their timed loop, which
// keeps the generating out of the figures.
const std::string& CameraList()
{
    static const std::string text = testsupport::LargeCameraListXml(kElements);
    return text;
}

// Puts the shared text on disk for the two benchmarks that read from a path. The object has to
// live as long as the loop, since the temporary folder it owns holds the file.
struct ListFile {
    ListFile() { folder.Write("local_camera_list.xml", QByteArray::fromStdString(CameraList())); }
    QString Path() const { return folder.File("local_camera_list.xml"); }
    testsupport::TempFolder folder;
};

}  // namespace

// The parse alone, on the text in memory.
static void BM_ParseText_CameraList(benchmark::State& state)
{
    const std::string& text = CameraList();
    // One document takes every parse, so whatever it costs to replace the previous contents counts
    // from the second iteration on.
    CXmlMarkup xml;
    for (auto _ : state)
        benchmark::DoNotOptimize(xml.ParseText(text.c_str()));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(CameraList().size()));
}
BENCHMARK(BM_ParseText_CameraList)->Unit(benchmark::kMillisecond);

// Reading the file and parsing it, as the camera list's loader does.
static void BM_ReadAndParseText_CameraList(benchmark::State& state)
{
    ListFile file;
    CXmlMarkup xml;
    for (auto _ : state) {
        // QByteArray keeps a terminating zero after its data, which is why constData() can go to
        // ParseText as a C string without a copy.
        const QByteArray bytes = platform::ReadFileBytes(file.Path());
        benchmark::DoNotOptimize(xml.ParseText(bytes.constData()));
    }
}
BENCHMARK(BM_ReadAndParseText_CameraList)->Unit(benchmark::kMillisecond);

static void BM_TinyXmlStoreLoad_CameraList(benchmark::State& state)
{
    ListFile file;
    CXmlStoreFile store;
    TiXmlDocument doc;
    for (auto _ : state)
        benchmark::DoNotOptimize(store.Load(doc, file.Path()));
}
BENCHMARK(BM_TinyXmlStoreLoad_CameraList)->Unit(benchmark::kMillisecond);

// The camera-scene list built element by element and saved.
static void BM_BuildAndSave_SceneList(benchmark::State& state)
{
    testsupport::TempFolder folder;
    const QString path = folder.File("camera_scene_list.xml");
    for (auto _ : state) {
        // A fresh document for each iteration: nothing carries over from the last list, and
        // destroying the document is part of the time.
        CXmlMarkup xml;
        xml.ParseText("<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n");
        xml.InsertElement("CAMERA_SCENE_LIST");
        for (int i = 1; i <= kElements; ++i) {
            const std::string id = std::to_string(i);
            // Each SCENE goes in as a child of the list element, and the two attributes are then
            // set through GetChildPosition(), so they must follow their own insert before the next
            // one.
            xml.InsertElement("SCENE", nullptr, CXmlMarkup::kInsertChild);
            xml.SetAttributeText(xml.GetChildPosition(), "ID", id.c_str());
            xml.SetAttributeText(xml.GetChildPosition(), "NAME", ("scene " + id).c_str());
        }
        if (!xml.SaveFile(path))
            state.SkipWithError("the scene list was not saved");
    }
}
BENCHMARK(BM_BuildAndSave_SceneList)->Unit(benchmark::kMillisecond);

static void BM_TinyXmlBuildAndSave_SceneList(benchmark::State& state)
{
    testsupport::TempFolder folder;
    const QString path = folder.File("camera_scene_list.xml");
    for (auto _ : state) {
        state.PauseTiming();
        // The file saved by the previous iteration has to go, or Load would read it and the new
        // declaration and list would be added behind the old ones. The removal is not timed.
        QFile::remove(path);
        state.ResumeTiming();
        CXmlStoreFile store;
        TiXmlDocument doc;
        // Save takes only the document and no path, so Load comes first even though there is no
        // file to read; its result is not checked for that reason.
        store.Load(doc, path);
        doc.LinkEndChild(new TiXmlDeclaration("1.0", "GB2312", ""));
        auto* list = new TiXmlElement("CAMERA_SCENE_LIST");
        // LinkEndChild hands the node itself to its parent, where InsertEndChild would store a
        // clone. The document therefore owns everything created here with new and frees it at the
        // end of the iteration, inside the timing.
        doc.LinkEndChild(list);
        for (int i = 1; i <= kElements; ++i) {
            const std::string id = std::to_string(i);
            auto* scene = new TiXmlElement("SCENE");
            scene->SetAttribute("ID", id.c_str());
            scene->SetAttribute("NAME", ("scene " + id).c_str());
            list->LinkEndChild(scene);
        }
        if (!store.Save(doc))
            state.SkipWithError("the scene list was not saved");
    }
}
BENCHMARK(BM_TinyXmlBuildAndSave_SceneList)->Unit(benchmark::kMillisecond);
