// Worker threads reach the shell without setting up COM themselves; threads that did keep theirs.
#include "system/ComApartment.h"
#include "system/OleSession.h"

#include <gtest/gtest.h>

#include <objbase.h>
#include <shlobj.h>

#include <thread>

namespace {

// The apartment type of the calling thread, or -1 when it is in none.
int apartmentType()
{
    APTTYPE type;
    APTTYPEQUALIFIER qualifier;
    return SUCCEEDED(CoGetApartmentType(&type, &qualifier)) ? static_cast<int>(type) : -1;
}

// The first single-threaded apartment of a process counts as its main one.
bool singleThreaded(int type)
{
    return type == APTTYPE_STA || type == APTTYPE_MAINSTA;
}

template <typename F>
void onNewThread(F body)
{
    std::thread thread(body);
    thread.join();
}

} // namespace

TEST(ComApartment, AThreadWithoutOneGetsASingleThreadedApartment)
{
    onNewThread([] {
        EXPECT_EQ(apartmentType(), -1);
        EXPECT_TRUE(sys::ensureComApartment());
        EXPECT_TRUE(singleThreaded(apartmentType())) << apartmentType();
        EXPECT_TRUE(sys::ensureComApartment()); // again: nothing changes
        EXPECT_TRUE(singleThreaded(apartmentType())) << apartmentType();
        // The shell's folders can be had now.
        IShellFolder *desktop = nullptr;
        EXPECT_TRUE(SUCCEEDED(SHGetDesktopFolder(&desktop)));
        if (desktop)
            desktop->Release();
    });
}

TEST(ComApartment, ThreadsThatChoseTheirOwnKeepIt)
{
    onNewThread([] {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
        EXPECT_TRUE(sys::ensureComApartment());
        EXPECT_EQ(apartmentType(), APTTYPE_MTA);
        CoUninitialize();
    });
    onNewThread([] {
        sys::OleSession ole; // as the GUI thread has it
        EXPECT_TRUE(sys::ensureComApartment());
        EXPECT_TRUE(singleThreaded(apartmentType())) << apartmentType();
    });
}

// What a thread entered it leaves again; what it had before stays.
TEST(ComApartment, LeavingUndoesOnlyWhatWasEntered)
{
    onNewThread([] {
        sys::leaveComApartment(); // never entered: nothing to leave
        EXPECT_EQ(apartmentType(), -1);
        ASSERT_TRUE(sys::ensureComApartment());
        sys::leaveComApartment();
        EXPECT_EQ(apartmentType(), -1) << "the apartment entered is left";
        ASSERT_TRUE(sys::ensureComApartment()) << "and can be entered again";
        EXPECT_TRUE(singleThreaded(apartmentType())) << apartmentType();
        sys::leaveComApartment();
        EXPECT_EQ(apartmentType(), -1);
    });
    onNewThread([] {
        sys::OleSession ole;
        ASSERT_TRUE(sys::ensureComApartment());
        sys::leaveComApartment();
        EXPECT_TRUE(singleThreaded(apartmentType())) << "OLE's apartment stays: " << apartmentType();
    });
}
