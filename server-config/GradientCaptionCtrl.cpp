#include "GradientCaptionCtrl.h"

BEGIN_MESSAGE_MAP(CGradientCaptionCtrl, CButton)
END_MESSAGE_MAP()

CGradientCaptionCtrl::CGradientCaptionCtrl()
    : m_clrStart(RGB(0, 128, 128)), m_clrEnd(RGB(128, 0, 128)), m_clrText(RGB(255, 255, 255)),
      m_pFontNormal(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))))
{
    LOGFONTA lf;
    m_pFontNormal->GetLogFont(&lf);
    lf.lfWeight = FW_BOLD;
    m_fontBold.CreateFontIndirect(&lf);
}

CGradientCaptionCtrl::~CGradientCaptionCtrl() {}

void CGradientCaptionCtrl::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    CString strText;
    GetWindowText(strText);
    CDC dc;
    dc.Attach(lpDIS->hDC);
    CRect rect(lpDIS->rcItem);

    if (strText.IsEmpty()) {
        dc.FillSolidRect(&rect, ::GetSysColor(COLOR_BTNFACE));
        dc.Detach();
        return;
    }

    // One fill per pixel column. The running values are accumulated one step at
    // a time (not start + k * step), so the columns match the classic drawing
    // to the last bit; the last column stops one step short of the end colour.
    const int width = rect.right - rect.left;
    double stepR = 0, stepG = 0, stepB = 0;
    if (width > 0) {
        stepR = (double)(GetRValue(m_clrEnd) - GetRValue(m_clrStart)) / width;
        stepG = (double)(GetGValue(m_clrEnd) - GetGValue(m_clrStart)) / width;
        stepB = (double)(GetBValue(m_clrEnd) - GetBValue(m_clrStart)) / width;
    }
    double r = GetRValue(m_clrStart), g = GetGValue(m_clrStart), b = GetBValue(m_clrStart);
    for (int x = rect.left; x < rect.right; ++x) {
        CRect column(x, rect.top, x + 1, rect.bottom);
        dc.FillSolidRect(&column, RGB((BYTE)(int)r, (BYTE)(int)g, (BYTE)(int)b));
        r += stepR;
        g += stepG;
        b += stepB;
    }

    int nOldBkMode = dc.SetBkMode(TRANSPARENT);
    CFont* pOldFont = dc.SelectObject(&m_fontBold);
    COLORREF clrOldText = dc.SetTextColor(m_clrText);

    // A tab in the first position counts as no tab.
    int nTab = strText.Find('\t');
    if (nTab > 0) {
        dc.SelectObject(m_pFontNormal);
        CString strRight = strText.Mid(nTab + 1);
        UINT nOldAlign = dc.SetTextAlign(TA_RIGHT);
        dc.TextOut(rect.right - 2, rect.top + 1, strRight);
        dc.SetTextAlign(nOldAlign);
        strText = strText.Left(nTab);
        dc.SelectObject(&m_fontBold);
    }
    dc.TextOut(rect.left + 2, rect.top + 1, strText);

    dc.SetTextColor(clrOldText);
    dc.SelectObject(pOldFont);
    dc.SetBkMode(nOldBkMode);
    dc.Detach();
}
