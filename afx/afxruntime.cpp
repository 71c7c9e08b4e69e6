/*
 * Defines the root run-time record, with no base and no creator, and CWnd's record, which names
 * CCmdTarget as its base and cannot be created dynamically.
 */
#include "afxruntime.h"
#include "afxwnd.h"

CCmdTarget* CRuntimeClass::CreateObject() const
{
    return m_pfnCreateObject ? m_pfnCreateObject() : NULL;
}

// The root of the hierarchy has no base.
const CRuntimeClass CCmdTarget::classCCmdTarget = {
    "CCmdTarget", static_cast<int>(sizeof(CCmdTarget)), NULL, NULL };

const CRuntimeClass* CCmdTarget::GetRuntimeClass() const
{
    return RUNTIME_CLASS(CCmdTarget);
}

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)
