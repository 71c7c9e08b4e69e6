// Entry of every test program: an application object (the code under test asks
// for its name and instance) and GoogleTest.
#include "afxwin.h"

#include <gtest/gtest.h>

namespace {
CWinApp g_testApp;
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
