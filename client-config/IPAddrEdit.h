// One octet field of the IP address control: a small edit that takes digits
// and control characters and hands the navigation keys to its control.
#ifndef PELLMAR_IPADDREDIT_H
#define PELLMAR_IPADDREDIT_H

#include "afxwin.h"

class CIPAddrCtl;

class CIPAddrEdit : public CEdit
{
public:
    CIPAddrEdit();
    // Destroys the field's window if it still has one.
    virtual ~CIPAddrEdit();

    // Records the control that owns this field (not owned by the field).
    void SetParentCtrl(CIPAddrCtl* pParent);

    CIPAddrCtl* m_pParent;

protected:
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);

    DECLARE_MESSAGE_MAP()
};

#endif
