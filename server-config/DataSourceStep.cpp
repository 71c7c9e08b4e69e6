// The data-source step's apply.
#include "DorvaneDlg.h"

void CDorvaneDlg::OnApply()
{
}
