// Start-up of the client up to its login window, against a bare Qt Widgets program that shows one
// dialog, both measured in the same run as whole processes on the offscreen platform.
//
// The client runs on the demo's program folder (res/home-template and res/demo-home, so the login
// window, not the first-administrator step, comes up) and ends as soon as its login window shows
// (TESSALY_QUIT_AT_LOGIN=1), logging nobody in. The ratio of the two is the figure to watch: the
// client should take less than twice as long as the bare program.
#include "support/TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

constexpr char kBareDialogArgument[] = "--bare-dialog";

// The bare program: one dialog, shown, then closed from the event loop.
int RunBareDialog(int argc, char** argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.resize(400, 300);
    QTimer::singleShot(0, &dialog, &QDialog::reject);
    dialog.exec();
    return 0;
}

bool CopyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(source);
        QDir().mkpath(QFileInfo(target).path());
        QFile::remove(target);
        if (!QFile::copy(source, target))
            return false;
    }
    return true;
}

QProcessEnvironment OffscreenEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

void RunProcess(benchmark::State& state, const QString& program, const QStringList& arguments,
                const QProcessEnvironment& env)
{
    for (auto _ : state) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(program, arguments);
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
            state.SkipWithError("the program did not end by itself");
            process.kill();
            process.waitForFinished();
            return;
        }
    }
}

QString g_self;

void BM_BareDialog(benchmark::State& state)
{
    RunProcess(state, g_self, {QString::fromLatin1(kBareDialogArgument)}, OffscreenEnvironment());
}
BENCHMARK(BM_BareDialog)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ClientToLogin(benchmark::State& state)
{
    const testsupport::TempFolder home;
    const QString source = QStringLiteral(TESSALY_SOURCE_DIR);
    if (!CopyTree(source + QStringLiteral("/res/home-template"), home.Path())
        || !CopyTree(source + QStringLiteral("/res/demo-home"), home.Path())) {
        state.SkipWithError("the demo program folder could not be made");
        return;
    }
    QProcessEnvironment env = OffscreenEnvironment();
    env.insert(QStringLiteral("TESSALY_QUIT_AT_LOGIN"), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.Path() + QStringLiteral("config"));
    RunProcess(state, QStringLiteral(TESSALY_BINARY_DIR "/src/tessaly"), {QStringLiteral("--home"), home.Path()}, env);
}
BENCHMARK(BM_ClientToLogin)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], kBareDialogArgument) == 0)
        return RunBareDialog(argc, argv);
    QCoreApplication app(argc, argv);
    g_self = QCoreApplication::applicationFilePath();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
