// The class-library layer that both programs are written against: include this.
#ifndef AFX_AFXWIN_H
#define AFX_AFXWIN_H

#include "afxstr.h"
#include "afxexcept.h"
#include "afxruntime.h"
#include "afxwnd.h"
#include "afxgdi.h"
#include "afxctrl.h"
#include "afxdlg.h"
#include "afxddx.h"
#include "afxapp.h"
#include "afxodbcinst.h"
#include "afxdb.h"
#include "afxmt.h"
#include "afxfile.h"

#endif
