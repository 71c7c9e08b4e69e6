#include "afxgdi.h"
#include "afxwnd.h"

#include <map>
#include <memory>
#include <mutex>

BOOL CGdiObject::DeleteObject()
{
    if (m_hObject == NULL)
        return FALSE;
    return ::DeleteObject(Detach());
}

CFont* CFont::FromHandle(HFONT hFont)
{
    if (hFont == NULL)
        return NULL;
    // Few distinct fonts pass through here (stock fonts and the program's own);
    // a wrapper never owns its handle, so a reused handle value is harmless.
    static std::mutex lock;
    static std::map<HFONT, std::unique_ptr<CFont>> wrappers;
    std::lock_guard<std::mutex> guard(lock);
    std::unique_ptr<CFont>& slot = wrappers[hFont];
    if (!slot) {
        slot.reset(new CFont);
        slot->m_hObject = hFont;
    }
    return slot.get();
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr)
{
    ::SetBkColor(m_hDC, clr);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, lpRect, NULL, 0, NULL);
}

CFont* CDC::SelectObject(CFont* pFont)
{
    HGDIOBJ old = ::SelectObject(m_hDC, pFont ? pFont->m_hObject : NULL);
    return CFont::FromHandle((HFONT)old);
}

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd->m_hWnd)
{
    Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC()
{
    ::EndPaint(m_hWnd, &m_ps);
    Detach();
}

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->m_hWnd : NULL)
{
    Attach(::GetDC(m_hWnd));
}

CClientDC::~CClientDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}
