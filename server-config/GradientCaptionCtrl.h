// The wizard's caption strip: the step title in bold white letters on a
// horizontal gradient; a part after a tab is drawn right-aligned in the normal font.
#ifndef SERVERCONFIG_GRADIENTCAPTIONCTRL_H
#define SERVERCONFIG_GRADIENTCAPTIONCTRL_H

#include "afxwin.h"

class CGradientCaptionCtrl : public CButton
{
public:
    CGradientCaptionCtrl();
    virtual ~CGradientCaptionCtrl();

    virtual void DrawItem(LPDRAWITEMSTRUCT lpDIS);

    COLORREF m_clrStart;     // leftmost column
    COLORREF m_clrEnd;       // what the gradient runs towards at the right edge
    COLORREF m_clrText;
    CFont m_fontBold;        // title part; owned
    CFont* m_pFontNormal;    // part after a tab; a stock font, never deleted

    DECLARE_MESSAGE_MAP()
};

#endif
