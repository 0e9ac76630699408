// The main of the Win32 backend's test programs: a private home (TestHome), OLE on this thread as
// the program has it, and the one application object. Error boxes never show: a test that
// expects one records it with its own presenter, and any other fails the test instead of
// waiting for a click that never comes.
#include "TestHome.h"
#include "framework/TApplication.h"

#include <gtest/gtest.h>

#include <ole2.h>

int main(int argc, char **argv)
{
    testsupport::TestHome home;
    if (!home.valid())
        return 2;
    OleInitialize(nullptr);
    int status = 0;
    {
        framework::TApplication application(argc, argv);
        application.setErrorBoxPresenter([](const std::string &caption, const std::string &text) {
            ADD_FAILURE() << "unexpected error box \"" << caption << "\": " << text;
        });
        ::testing::InitGoogleTest(&argc, argv);
        status = RUN_ALL_TESTS();
    }
    OleUninitialize();
    return status;
}
