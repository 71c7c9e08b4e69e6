// The wizard's caption strip, drawn into a memory device context and read back.
#include "GradientCaptionCtrl.h"
#include "WineTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A real owner-drawn button window and a 24-bit memory bitmap to draw into.
class GradientCaptionTest : public ::testing::Test
{
protected:
    // Creates a popup BUTTON window with BS_OWNERDRAW and attaches m_ctrl to it, then selects a
    // 300 x 20, 24-bit DIB section into a memory device context. The whole surface is filled
    // black, so any pixel the control does not paint reads back as RGB(0, 0, 0).
    void SetUp() override
    {
        HWND h = ::CreateWindowExA(0, "BUTTON", "", WS_POPUP | BS_OWNERDRAW, 0, 0, 300, 20, NULL, NULL,
                                   ::GetModuleHandleA(NULL), NULL);
        ASSERT_TRUE(h != NULL);
        // Attaching the real window gives m_ctrl an m_hWnd, which Draw needs for SetWindowText and
        // for the hwndItem it hands to DrawItem.
        m_ctrl.SubclassWindow(h);
        m_dc = ::CreateCompatibleDC(NULL);
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
        bi.bmiHeader.biWidth = 300;
        bi.bmiHeader.biHeight = 20;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 24;
        void* bits = NULL;
        // A 24-bit DIB section lets GetPixel return the exact colour components that the
        // expectations compare.
        m_bitmap = ::CreateDIBSection(m_dc, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
        // The previous bitmap is kept so that TearDown can select it back before deleting
        // m_bitmap. GDI does not delete a bitmap while it is still selected into a device context.
        m_oldBitmap = ::SelectObject(m_dc, m_bitmap);
        // This black fill is what ColumnsOf256PixelsRunFromTealTowardsPurple expects to find right
        // of the drawn rectangle.
        RECT all = { 0, 0, 300, 20 };
        ::FillRect(m_dc, &all, (HBRUSH)::GetStockObject(BLACK_BRUSH));
    }

    // Undoes SetUp in reverse order: the original bitmap goes back into the device context, then
    // the DIB, the device context and the window are released.
    void TearDown() override
    {
        ::SelectObject(m_dc, m_oldBitmap);
        ::DeleteObject(m_bitmap);
        ::DeleteDC(m_dc);
        ::DestroyWindow(m_ctrl.m_hWnd);
    }

    // The caption text is set on the window first, then DrawItem is called directly with a
    // DRAWITEMSTRUCT that targets the memory device context. Its rcItem runs from (0, 0) to
    // (width, height); the default height of 16 leaves rows 16 to 19 of the bitmap untouched.
    void Draw(const char* text, int width, int height = 16)
    {
        m_ctrl.SetWindowText(text);
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_BUTTON;
        dis.hwndItem = m_ctrl.m_hWnd;
        dis.hDC = m_dc;
        dis.rcItem = { 0, 0, width, height };
        m_ctrl.DrawItem(&dis);
    }

    CGradientCaptionCtrl m_ctrl;
    HDC m_dc = NULL;
    HBITMAP m_bitmap = NULL;
    HGDIOBJ m_oldBitmap = NULL;
};

TEST_F(GradientCaptionTest, ColumnsOf256PixelsRunFromTealTowardsPurple)
{
    Draw("", 0);    // nothing drawn for an empty rectangle
    Draw("标题", 256);
    // Worked values: k = 100 expects red 50 and green 128 - 50 = 78. k = 255 expects red 127 and
    // green 128 - 128 = 0. Blue stays 128 in every column.
    for (int k : { 0, 1, 2, 3, 100, 254, 255 }) {
        SCOPED_TRACE(k);
        // Row 15 lies below the text.
        COLORREF c = ::GetPixel(m_dc, k, 15);
        EXPECT_EQ(k / 2, GetRValue(c));
        EXPECT_EQ(128 - (k + 1) / 2, GetGValue(c));
        EXPECT_EQ(128, GetBValue(c));
    }
    // Column 256 lies outside rcItem, so it keeps the black fill from SetUp.
    EXPECT_EQ(RGB(0, 0, 0), ::GetPixel(m_dc, 256, 15)) << "nothing right of the control";
}

TEST_F(GradientCaptionTest, AccumulatedStepsTruncateAsTheyFall)
{
    struct Case { int width; int column; int red; int green; };
    // The third case: 11 * 128 / 12 is about 117.3, giving red 117, and 128 - 117.3 is about 10.7,
    // giving green 10. Both values truncate rather than round.
    const Case cases[] = {
        { 12, 3, 32, 95 },   // 128 - 3 * (128 / 12) ends just below 96
        { 1, 0, 0, 128 },    // a single column in the start colour
        { 12, 11, 117, 10 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // A one-character text keeps the gradient path in use, unlike the empty text. Row 15 is
        // sampled, below the glyph.
        Draw("x", c.width);
        COLORREF px = ::GetPixel(m_dc, c.column, 15);
        EXPECT_EQ(c.red, GetRValue(px));
        EXPECT_EQ(c.green, GetGValue(px));
        EXPECT_EQ(128, GetBValue(px));
    }
}

TEST_F(GradientCaptionTest, EmptyTextFillsWithTheButtonFace)
{
    // With no text the strip is not a gradient: all three sampled columns of row 5 must be the
    // system button-face colour.
    Draw("", 40);
    COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    for (int x : { 0, 20, 39 })
        EXPECT_EQ(face, ::GetPixel(m_dc, x, 5));
}

// Where white text pixels fall, column by column.
bool HasWhiteIn(HDC dc, int x0, int x1)
{
    // Scans columns x0 to x1 - 1 over rows 0 to 15, the rows that Draw covers by default, and
    // stops at the first pure white pixel. Only the caption text is expected to draw white.
    for (int x = x0; x < x1; ++x)
        for (int y = 0; y < 16; ++y)
            if (::GetPixel(dc, x, y) == RGB(255, 255, 255))
                return true;
    return false;
}

TEST_F(GradientCaptionTest, TextAfterATabIsDrawnAtTheRightEdge)
{
    struct Case { const char* text; bool rightPart; };
    const Case cases[] = {
        { "Left\tRight", true },
        { "\tAll bold at the left", false },
        { "Ends in a tab\t", false },
        { "No tab", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Draw(c.text, 300);
        // Each case must show white within the first 40 columns. This includes a text that starts
        // with a tab, whose only words come after that tab.
        EXPECT_TRUE(HasWhiteIn(m_dc, 0, 40)) << "a left part is drawn";
        // Columns 260 to 297 hold white only when text both precedes and follows a tab.
        EXPECT_EQ(c.rightPart, HasWhiteIn(m_dc, 260, 298));
        EXPECT_FALSE(HasWhiteIn(m_dc, 298, 300)) << "two pixels kept free at the right";
    }
}

TEST_F(GradientCaptionTest, DeviceContextStateIsRestored)
{
    // The stock font, text colour, background mode and alignment are chosen before drawing. Each
    // must read back unchanged afterwards, so DrawItem has to restore whatever it changes.
    HFONT font = (HFONT)::GetStockObject(SYSTEM_FONT);
    ::SelectObject(m_dc, font);
    ::SetTextColor(m_dc, RGB(1, 2, 3));
    ::SetBkMode(m_dc, OPAQUE);
    ::SetTextAlign(m_dc, TA_LEFT | TA_TOP);
    Draw("Left\tRight", 300);
    EXPECT_EQ(RGB(1, 2, 3), ::GetTextColor(m_dc));
    EXPECT_EQ(OPAQUE, ::GetBkMode(m_dc));
    EXPECT_EQ(static_cast<UINT>(TA_LEFT | TA_TOP), ::GetTextAlign(m_dc));
    EXPECT_EQ(font, (HFONT)::GetCurrentObject(m_dc, OBJ_FONT));
}

TEST_F(GradientCaptionTest, TitleFontIsTheGuiFontInBold)
{
    LOGFONTA normal, bold;
    ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(normal), &normal);
    // m_fontBold is read directly and compared with the stock DEFAULT_GUI_FONT: only the weight
    // may differ.
    m_ctrl.m_fontBold.GetLogFont(&bold);
    EXPECT_EQ(FW_BOLD, bold.lfWeight);
    EXPECT_EQ(normal.lfHeight, bold.lfHeight);
    EXPECT_STREQ(normal.lfFaceName, bold.lfFaceName);
}

} // namespace
