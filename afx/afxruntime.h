// Run-time class records: a class's name, its base, and (for classes that
// support dynamic creation) a function that makes a new object of it.
#ifndef AFX_AFXRUNTIME_H
#define AFX_AFXRUNTIME_H

#include <windows.h>

class CCmdTarget;

struct CRuntimeClass
{
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    CCmdTarget* (*m_pfnCreateObject)();   // NULL: no dynamic creation
    const CRuntimeClass* m_pBaseClass;    // NULL for the root

    // A new object of the class (made with new, without a window), or NULL
    // when the class cannot be created dynamically.
    CCmdTarget* CreateObject() const;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

// In the class declaration: the class's record and the virtual that returns it.
#define DECLARE_DYNAMIC(class_name) \
public: \
    static const CRuntimeClass class##class_name; \
    virtual const CRuntimeClass* GetRuntimeClass() const;

// As DECLARE_DYNAMIC, and the class can be made from its record.
#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name) \
    static CCmdTarget* CreateObject();

#define AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, pfnNew) \
    const CRuntimeClass class_name::class##class_name = { \
        #class_name, static_cast<int>(sizeof(class_name)), pfnNew, RUNTIME_CLASS(base_class_name) }; \
    const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, NULL)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name) \
    CCmdTarget* class_name::CreateObject() { return new class_name; } \
    AFX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, &class_name::CreateObject)

#endif
