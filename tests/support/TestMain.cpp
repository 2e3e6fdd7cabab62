// Entry point of every test program: a QApplication on the offscreen platform, then the tests,
// watched for their time-out.
#include "app/StoreList.h"
#include "app/TessalyApp.h"
#include "support/TestWatchdog.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

namespace {

// Fails the test during which the program wrote, or tried to write, a file under the program
// folder or the user configuration folder that is on neither of its lists (app/StoreList.h).
// The program's own write gate refuses such a file; the test run then fails, naming it.
class UnlistedWriteWatch : public ::testing::EmptyTestEventListener {
public:
    bool Saw() const { return m_saw; }

private:
    void OnTestStart(const ::testing::TestInfo&) override { TakeUnlistedProgramWrites(); }
    void OnTestEnd(const ::testing::TestInfo& test) override
    {
        for (const QString& path : TakeUnlistedProgramWrites()) {
            std::fprintf(stderr, "[ UNLISTED ] %s.%s wrote %s, a file on neither of the program's lists\n",
                         test.test_suite_name(), test.name(), path.toUtf8().constData());
            m_saw = true;
        }
    }
    bool m_saw = false;
};

}  // namespace

int main(int argc, char** argv)
{
    const testsupport::TestWatchdog watchdog;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::signal(SIGPIPE, SIG_IGN);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    CBCGPTessalyApp::Create();
    auto* watch = new UnlistedWriteWatch;
    ::testing::UnitTest::GetInstance()->listeners().Append(watch);
    int result = RUN_ALL_TESTS();
    if (watch->Saw())
        result = 1;
    CBCGPTessalyApp::Destroy();
    return result;
}
