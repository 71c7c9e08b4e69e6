// The IP address control: four octet fields with three dots between them,
// window class "IPAddr" (registered before the application starts, so any
// dialog template can name it). The window owns its CIPAddrCtl object: made at
// WM_NCCREATE, deleted at WM_NCDESTROY.
#ifndef PELLMAR_IPADDRCTL_H
#define PELLMAR_IPADDRCTL_H

#include "afxwin.h"
#include "IPAddrEdit.h"

// Style bit: no 0..255 check when a field fills up (read at creation only).
#define IPAS_NOVALIDATE     0x0001L

// Private messages of the control.
#define IPAM_GETADDRESS     (WM_USER)       // wParam: report an invalid field in a box; lParam: IPA_ADDR*
#define IPAM_SETADDRESS     (WM_USER + 1)   // lParam: four bytes, first field first (NULL: answers 0)
#define IPAM_SETREADONLY    (WM_USER + 2)   // wParam: non-zero for read-only fields

// What IPAM_GETADDRESS fills.
struct IPA_ADDR
{
    BYTE nAddr[4];          // nAddr[0] is the leftmost field
    INT32 nInvalidField;    // 1-based index of the first invalid field; 0 when all passed
};

// Key code that a field hands to HandleKey when it has just become full
// (the character "-", which a field never takes).
const UINT kIPAddrFieldFull = '-';

BOOL RegisterIPAddrClass();
LRESULT CALLBACK IPAddrWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// TRUE when the class "IPAddr" was registered during static initialisation.
extern BOOL g_bIPAddrClassRegistered;

// A dialog that only names the class in its template references nothing in
// IPAddrCtl.cpp; this reference makes the linker keep that object file (and
// so the registration) in every program that includes this header.
[[gnu::used]] static const BOOL* const s_pIPAddrClassRegistration = &g_bIPAddrClassRegistered;

class CIPAddrCtl : public CWnd
{
    DECLARE_DYNCREATE(CIPAddrCtl)
public:
    CIPAddrCtl();
    virtual ~CIPAddrCtl();

    // Makes a control of a framework window class (not "IPAddr") for this
    // object, which must have been made with new: it deletes itself with its window.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwExStyle = 0);

    // The address as "a.b.c.d"; "0.0.0.0" after the error box when a field is invalid.
    CString GetAddressText();
    // Field nIndex (1..4), NULL outside.
    CIPAddrEdit* GetField(int nIndex);
    // The field's value (-1 when empty); TRUE when it is 0..255.
    BOOL ParseField(CIPAddrEdit* pField, int* pValue);
    // Navigation and the check of a full field, for a key that came from pEdit.
    void HandleKey(UINT nChar, UINT nRepCnt, UINT nFlags, CIPAddrEdit* pEdit);

    CIPAddrEdit m_edit[4];  // the octet fields, control ids 1..4, left to right
    RECT m_rcEdit[4];       // where OnSize last put each field
    RECT m_rcDot[3];        // dot j lies between field j+1 and field j+2
    BOOL m_bEnabled;
    BOOL m_bReadOnly;
    BOOL m_bNoValidate;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnNcDestroy();
    void OnSize(UINT nType, int cx, int cy);
    void OnSetFocus(CWnd* pOldWnd);
    void OnPaint();
    void OnEnable(BOOL bEnable);
    BOOL OnEraseBkgnd(CDC* pDC);
    LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetAddress(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetAddress(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetReadOnly(WPARAM wParam, LPARAM lParam);
    void OnClose();

    DECLARE_MESSAGE_MAP()

private:
    // Focus to the field with its whole text selected and the caret in view.
    static void SelectField(CIPAddrEdit& field);
};

// Dialog data exchange of control nIDC with four bytes, first field first.
void DDX_IPAddr(CDataExchange* pDX, int nIDC, BYTE* pAddr);
// The same with dotted text.
void DDX_IPAddr(CDataExchange* pDX, int nIDC, CString& strAddr);

#endif
