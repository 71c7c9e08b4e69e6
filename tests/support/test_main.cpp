// Entry of every test program: an application object (the code under test asks
// for its name and instance) and GoogleTest.
#include "afxwin.h"
#include "WineTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {
CWinApp g_testApp;

// Notes whether the tests were run at all: a run for --help or
// --gtest_list_tests ends before the program's start is announced.
class RunStartWatcher : public ::testing::EmptyTestEventListener
{
public:
    bool started = false;
    void OnTestProgramStart(const ::testing::UnitTest&) override { started = true; }
};

// What GoogleTest counts as a success but is a fault of how the program was
// run: a filter that selects no test, and in CI a test that skipped.
int WiringStatus()
{
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    if (unit.test_to_run_count() == 0) {
        std::fprintf(stderr, "No test ran: the filter (%s) selects none of this program's tests.\n",
                     GTEST_FLAG_GET(filter).c_str());
        return 1;
    }
    if (GetEnv("CI") == "true" && unit.skipped_test_count() > 0) {
        std::fprintf(stderr, "In CI no test may skip; skipped:\n");
        for (int i = 0; i < unit.total_test_suite_count(); ++i) {
            const ::testing::TestSuite& suite = *unit.GetTestSuite(i);
            for (int j = 0; j < suite.total_test_count(); ++j) {
                const ::testing::TestInfo& test = *suite.GetTestInfo(j);
                if (test.should_run() && test.result()->Skipped())
                    std::fprintf(stderr, "  %s.%s\n", suite.name(), test.name());
            }
        }
        return 1;
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    RunStartWatcher* watcher = new RunStartWatcher;
    ::testing::UnitTest::GetInstance()->listeners().Append(watcher);   // owned by GoogleTest
    // A message box that no test asked for fails the test instead of hanging it.
    MessageBoxWatcher unexpectedBoxes(true);
    int status = RUN_ALL_TESTS();
    if (status == 0 && watcher->started)
        status = WiringStatus();
    return status;
}
