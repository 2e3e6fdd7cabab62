// The byte-keeping XML document against the TinyXML store of the other XML files, on the size of
// the camera lists: a camera list of 200,000 elements (about 20 MB) read.
#include "app/XmlMarkup.h"
#include "app/XmlStoreFile.h"
#include "platform/Files.h"
#include "support/TestSupport.h"
#include "support/XmlSamples.h"

#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <string>

namespace {

constexpr int kElements = 200000;

const std::string& CameraList()
{
    static const std::string text = testsupport::LargeCameraListXml(kElements);
    return text;
}

struct ListFile {
    ListFile() { folder.Write("local_camera_list.xml", QByteArray::fromStdString(CameraList())); }
    QString Path() const { return folder.File("local_camera_list.xml"); }
    testsupport::TempFolder folder;
};

}  // namespace

// The parse alone, on the text in memory.
static void BM_ParseText_CameraList(benchmark::State& state)
{
    CXmlMarkup xml;
    for (auto _ : state)
        benchmark::DoNotOptimize(xml.ParseText(CameraList().c_str()));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(CameraList().size()));
}
BENCHMARK(BM_ParseText_CameraList)->Unit(benchmark::kMillisecond);

// Reading the file and parsing it, as the camera list's loader does.
static void BM_ReadAndParseText_CameraList(benchmark::State& state)
{
    ListFile file;
    CXmlMarkup xml;
    for (auto _ : state) {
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
