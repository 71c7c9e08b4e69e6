/*
 * Chrome shared by the main dialogs: an about entry appended to the system menu, and the minimised
 * window painted as its background with the icon centred. Each helper works on the window it is
 * handed and keeps no state.
 */
#include "DialogChrome.h"

void AppendAboutMenuItem(CWnd* pWnd, UINT nIDCommand, UINT nIDText)
{
    CMenu* pSysMenu = pWnd->GetSystemMenu(FALSE);
    if (pSysMenu == NULL)
        return;
    CString strAboutMenu;
    strAboutMenu.LoadString(nIDText);
    if (strAboutMenu.IsEmpty())
        return;
    pSysMenu->AppendMenu(MF_SEPARATOR);
    pSysMenu->AppendMenu(MF_STRING, nIDCommand, strAboutMenu);
}

void PaintIconicWindow(CWnd* pWnd, HICON hIcon)
{
    CPaintDC dc(pWnd);
    // The icon background is erased into the paint DC first, so the icon is drawn over it.
    pWnd->SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);

    int cxIcon = ::GetSystemMetrics(SM_CXICON);
    int cyIcon = ::GetSystemMetrics(SM_CYICON);
    CRect rect;
    pWnd->GetClientRect(&rect);
    // Signed division that truncates toward zero, also when the client area
    // is smaller than the icon.
    int x = (rect.Width() - cxIcon + 1) / 2;
    // A 32-pixel client area with a 32-pixel icon gives (0 + 1) / 2 = 0.
    int y = (rect.Height() - cyIcon + 1) / 2;
    dc.DrawIcon(x, y, hIcon);
}
