// What the controls look like on screen: the panel's colour and raised edge, labels and the image
// showing their parent's colour behind them, the fonts at their character heights (a family the
// system lacks at its substitute's), the pointers over the controls.
#include "framework/TApplication.h"
#include "framework/TForm.h"
#include "framework/TImage.h"
#include "framework/TLabel.h"
#include "framework/TPanel.h"
#include "framework/TPicture.h"
#include "framework/TSplitter.h"

#include "Win32TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

using namespace win32test;

namespace {

constexpr framework::TColor kFooterBlue = framework::RGBColor(177, 201, 255);

// A 1-bit bitmap file, black on white: the left half of every row black.
std::vector<std::uint8_t> halfBlackBmp(int width, int height)
{
    // Rows are padded to whole 32-bit units: a width of 120 gives (151 / 32) * 4 = 16 bytes, one
    // more than the 15 its pixels need.
    const int stride = ((width + 31) / 32) * 4;
    const auto imageSize = static_cast<std::uint32_t>(stride * height);
    std::vector<std::uint8_t> file;
    // Appends the lowest bytes of the value first, the order in which the format stores its
    // numbers; put(40, 4) adds 40, 0, 0, 0.
    const auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    put('B' | ('M' << 8), 2);
    // The file's total size: both headers, the two palette entries and the pixels. At 120 x 40
    // that is 62 + 640 = 702.
    put(14 + 40 + 8 + imageSize, 4);
    put(0, 4);
    // Where the pixels begin, which has to agree with the number of bytes put before them.
    put(14 + 40 + 8, 4);
    put(40, 4);
    put(static_cast<std::uint32_t>(width), 4);
    // A positive height means that the rows are stored from the bottom up, which makes no
    // difference here because the rows are all alike.
    put(static_cast<std::uint32_t>(height), 4);
    put(1, 2);
    put(1, 2);
    put(0, 4);
    put(imageSize, 4);
    put(11811, 4);
    put(11811, 4);
    put(2, 4);
    put(0, 4);
    put(0x000000, 4); // entry 0 black
    put(0xFFFFFF, 4); // entry 1 white
    for (int y = 0; y < height; ++y) {
        for (int byte = 0; byte < stride; ++byte) {
            std::uint8_t bits = 0;
            for (int bit = 0; bit < 8; ++bit) {
                const int x = byte * 8 + bit;
                // The leftmost pixel is the highest bit. At a width of 120 the white begins at x
                // 60, so byte 7, covering 56 to 63, becomes 0x0F. The padding also gets set bits,
                // but lies outside the picture.
                if (x >= width / 2)
                    bits |= static_cast<std::uint8_t>(0x80 >> bit); // white
            }
            file.push_back(bits);
        }
    }
    return file;
}

// The controls under test sit on a blue panel, so the parent's colour showing through a label or
// the image cannot be mistaken for the form's own.
class LookOnWin32 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form = std::make_unique<framework::TForm>();
        form->setClientSize(400, 120);
        footer = new framework::TPanel(form.get());
        footer->setBounds(0, 20, 400, 80);
        footer->setColor(kFooterBlue);
        image = new framework::TImage(footer);
        // The 120 x 40 picture has to shrink by half to fit 60 across, so it is drawn 20 high and
        // leaves 10 rows of the box empty, where the background can be tested.
        image->setBounds(10, 10, 60, 30);
        image->setProportional(true);
        image->setTransparent(true);
        image->setCursor(framework::TCursor::crHandPoint);
        const std::vector<std::uint8_t> bmp = halfBlackBmp(120, 40);
        image->setPicture(*framework::TPicture::fromBmp(bmp));
        small = new framework::TLabel(footer);
        small->setBounds(100, 10, 0, 0);
        small->setCaption("Label1 W");
        missing = new framework::TLabel(footer);
        missing->setFont({"AvantGarde Md BT", 19, framework::clWindowText});
        missing->setBounds(100, 40, 0, 0);
        missing->setCaption("https://vireldo.example.org/");
        splitter = new framework::TSplitter(footer);
        // From y 1 and 78 high in a panel of 80, which leaves the raised edge free above and
        // below.
        splitter->setBounds(300, 1, 3, 78);
        form->Show();
        pump();
    }

    std::unique_ptr<framework::TForm> form;
    framework::TPanel *footer = nullptr;
    framework::TImage *image = nullptr;
    framework::TLabel *small = nullptr;
    framework::TLabel *missing = nullptr;
    framework::TSplitter *splitter = nullptr;
};

// Measures the font the control itself reports. A DC from GetDC does not normally have that font
// selected, so it is selected here, and the old one is put back before the DC is released.
TEXTMETRICW metricsOf(HWND window)
{
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    return metrics;
}

// Sends the message a window gets when the mouse moves over its client area, then reads the
// pointer that was set as a result. The real mouse does not have to move.
HCURSOR cursorOver(HWND window)
{
    SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return GetCursor();
}

} // namespace

TEST_F(LookOnWin32, APanelShowsItsColourInsideARaisedEdge)
{
    const HWND panel = hwndOf(footer);
    EXPECT_EQ(pixelOf(panel, {200, 70}), RGB(177, 201, 255));
    // The panel is 400 x 80, so its outermost pixels are at 0 and 79 down and at 0 and 399 across:
    // light at the top and left, dark at the bottom and right.
    EXPECT_EQ(pixelOf(panel, {200, 0}), GetSysColor(COLOR_BTNHIGHLIGHT)) << "top";
    EXPECT_EQ(pixelOf(panel, {0, 70}), GetSysColor(COLOR_BTNHIGHLIGHT)) << "left";
    EXPECT_EQ(pixelOf(panel, {200, 79}), GetSysColor(COLOR_BTNSHADOW)) << "bottom";
    EXPECT_EQ(pixelOf(panel, {399, 70}), GetSysColor(COLOR_BTNSHADOW)) << "right";
}

TEST_F(LookOnWin32, LabelsAndTheImageShowTheirParentsColourBehindThem)
{
    const framework::TSize labelSize = clientSizeOf(hwndOf(small));
    EXPECT_EQ(pixelOf(hwndOf(small), {labelSize.Width - 1, 0}), RGB(177, 201, 255)) << "behind the text";
    // The 120 x 40 picture drawn at 60 x 20: black on the left, see-through white on the right.
    EXPECT_EQ(image->drawnSize(), (framework::TSize{60, 20}));
    // x 5 is in the black half of the 60 wide drawing and x 55 in the white one; y 25 is below its
    // 20 rows but still inside the box.
    EXPECT_EQ(pixelOf(hwndOf(image), {5, 10}), RGB(0, 0, 0));
    EXPECT_EQ(pixelOf(hwndOf(image), {55, 10}), RGB(177, 201, 255));
    EXPECT_EQ(pixelOf(hwndOf(image), {30, 25}), RGB(177, 201, 255)) << "below the picture";
}

TEST_F(LookOnWin32, FontsHaveTheirCharacterHeightAlsoWhereTheFamilyIsMissing)
{
    const TEXTMETRICW standard = metricsOf(hwndOf(small));
    // The font's height counts the characters without their internal leading, so the leading is
    // taken off the cell height; the label's own height, checked further down, includes it.
    EXPECT_EQ(standard.tmHeight - standard.tmInternalLeading, 11);
    const TEXTMETRICW substitute = metricsOf(hwndOf(missing));
    EXPECT_EQ(substitute.tmHeight - substitute.tmInternalLeading, 19);
    // Labels size themselves to their text.
    EXPECT_EQ(small->Height(), standard.tmHeight);
    EXPECT_EQ(missing->Height(), substitute.tmHeight);
    EXPECT_GT(missing->Width(), small->Width());
    // The label was given no size, so this shows that the native window took on the size worked
    // out from the text.
    EXPECT_EQ(placeOf(hwndOf(missing)), missing->BoundsRect());
}

// The designed font is the system's own face, not a substitute of other widths: a face the
// system lacks is drawn in one that names itself (under Wine without fonts-wine in the prefix,
// "DejaVu Sans", some tenth wider). Wine's "MS Sans Serif" is its bitmap face, as on Windows.
TEST_F(LookOnWin32, TheDesignedFontIsTheSystemsOwnMsSansSerif)
{
    HDC dc = GetDC(hwndOf(small));
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(hwndOf(small), WM_GETFONT, 0, 0)));
    wchar_t face[LF_FACESIZE] = L"";
    GetTextFaceW(dc, LF_FACESIZE, face);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(hwndOf(small), dc);
    EXPECT_STREQ(face, L"MS Sans Serif");
    EXPECT_FALSE(metrics.tmPitchAndFamily & TMPF_TRUETYPE) << "the bitmap face";
}

TEST_F(LookOnWin32, ThePointerFollowsTheControlAndTheBusyPointerCoversAll)
{
    // Handles can be compared because LoadCursor returns the same shared handle each time for a
    // system pointer.
    EXPECT_EQ(cursorOver(hwndOf(image)), LoadCursorA(nullptr, IDC_HAND));
    EXPECT_EQ(cursorOver(hwndOf(splitter)), LoadCursorA(nullptr, IDC_SIZEWE));
    EXPECT_EQ(cursorOver(hwndOf(footer)), LoadCursorA(nullptr, IDC_ARROW));
    {
        // The busy pointer lasts as long as this object, hence the inner block: once it ends, the
        // image must show its hand again.
        const framework::BusyCursor busy;
        EXPECT_EQ(cursorOver(hwndOf(image)), LoadCursorA(nullptr, IDC_WAIT));
        EXPECT_EQ(cursorOver(hwndOf(footer)), LoadCursorA(nullptr, IDC_WAIT));
    }
    EXPECT_EQ(cursorOver(hwndOf(image)), LoadCursorA(nullptr, IDC_HAND));
}
