// The main of the Qt backend's test programs: a home of the run's own, widgets on the offscreen
// platform, and a TApplication for the whole run.
#include "TestHome.h"
#include "framework/TApplication.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char **argv)
{
    testsupport::TestHome home;
    if (!home.valid())
        return 2;
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);

    ::testing::InitGoogleTest(&argc, argv);
    framework::TApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
