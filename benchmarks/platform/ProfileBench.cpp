// The profile layer on a file the size of a controller's screen colour table: sections Panel1 to
// Panel4 with keys 1 to 256 each.
//   BM_ParseScreenColor       one read and parse of the whole file (the yardstick)
//   BM_ReadAllKeysOneByOne    all 1,024 keys read one call each; target: within 3 times one parse
//                             and under 2 ms
//   BM_WriteAllKeysInABatch   all 1,024 keys given new values in one batch, one atomic rewrite
//                             flushed to the disk; target: under 50 ms
#include "platform/Files.h"
#include "platform/Profile.h"
#include "platform/ProfileFile.h"
#include "support/TestSupport.h"

#include <benchmark/benchmark.h>

#include <utime.h>

namespace {

QByteArray ScreenColorText()
{
    QByteArray text;
    for (int panel = 1; panel <= 4; ++panel) {
        text += "[Panel" + QByteArray::number(panel) + "]\r\n";
        for (int key = 1; key <= 256; ++key)
            text += QByteArray::number(key) + "=0,-1,-1,-1,-1,0\r\n";
    }
    return text;
}

// Installed files were written long before they are read; a file written within the last clock
// ticks is compared byte for byte on every read instead (see Profile.cpp).
void MakeOld(const QString& path)
{
    utimbuf old{1'000'000'000, 1'000'000'000};
    ::utime(QFile::encodeName(path).constData(), &old);
}

void BM_ParseScreenColor(benchmark::State& state)
{
    testsupport::TempFolder folder;
    folder.Write("ScreenColor.ini", ScreenColorText());
    const QString path = folder.File("ScreenColor.ini");
    for (auto _ : state) {
        platform::CProfileFile file;
        file.Parse(platform::ReadFileBytes(path));
        benchmark::DoNotOptimize(file.Find(QStringLiteral("Panel4"), QStringLiteral("256")));
    }
}
BENCHMARK(BM_ParseScreenColor)->Unit(benchmark::kMicrosecond);

void BM_ReadAllKeysOneByOne(benchmark::State& state)
{
    testsupport::TempFolder folder;
    folder.Write("Controllers/1/Config/ScreenColor.ini", ScreenColorText());
    MakeOld(folder.File("Controllers/1/Config/ScreenColor.ini"));
    // Written as the program writes it: the program folder joined to a backslash path.
    const QString path = folder.Path() + "Controllers\\1\\Config\\ScreenColor.ini";
    QStringList sections;
    QStringList keys;
    for (int panel = 1; panel <= 4; ++panel)
        sections << QStringLiteral("Panel%1").arg(panel);
    for (int key = 1; key <= 256; ++key)
        keys << QString::number(key);
    const QString def = QStringLiteral("0,-1,-1,-1,-1,0");
    platform::GetPrivateProfileString(sections[0], keys[0], def, path, 260);  // parsed once, as at start-up
    for (auto _ : state) {
        for (const QString& section : sections) {
            for (const QString& key : keys)
                benchmark::DoNotOptimize(platform::GetPrivateProfileString(section, key, def, path, 260));
        }
    }
}
BENCHMARK(BM_ReadAllKeysOneByOne)->Unit(benchmark::kMicrosecond);

void BM_WriteAllKeysInABatch(benchmark::State& state)
{
    testsupport::TempFolder folder;
    folder.Write("ScreenColor.ini", ScreenColorText());
    const QString path = folder.File("ScreenColor.ini");
    int round = 0;
    for (auto _ : state) {
        ++round;
        platform::ProfileBatch batch(path);
        for (int panel = 1; panel <= 4; ++panel) {
            const QString section = QStringLiteral("Panel%1").arg(panel);
            for (int key = 1; key <= 256; ++key)
                platform::WritePrivateProfileString(section, QString::number(key), QStringLiteral("%1,-1,-1,-1,-1,0").arg(round % 256), path);
        }
        if (!batch.Commit())
            state.SkipWithError("the batch could not be written");
    }
}
BENCHMARK(BM_WriteAllKeysInABatch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
