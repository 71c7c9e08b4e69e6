// Entry of every test program: an application object (the code under test asks
// for its name and instance) and GoogleTest.
#include "afxwin.h"
#include "WineTestSupport.h"

#include <gtest/gtest.h>

namespace {
CWinApp g_testApp;
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // A message box that no test asked for fails the test instead of hanging it.
    MessageBoxWatcher unexpectedBoxes(true);
    return RUN_ALL_TESTS();
}
