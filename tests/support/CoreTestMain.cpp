// The main of the toolkit-free test programs.
#include "TestHome.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    testsupport::TestHome home;
    if (!home.valid())
        return 2;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
