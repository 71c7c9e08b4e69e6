// What both programs' main dialogs do alike: the about entry of the system menu
// and the icon painted while the window is minimised.
#ifndef COMMON_DIALOGCHROME_H
#define COMMON_DIALOGCHROME_H

#include "afxwin.h"

// Appends a separator and the about entry (command nIDCommand, text: string
// nIDText) to the window's system menu; nothing when the window has no system
// menu or the text is empty.
void AppendAboutMenuItem(CWnd* pWnd, UINT nIDCommand, UINT nIDText);

// TRUE when the system command nID is the about entry: the low four bits of a
// system command are the system's own, so only the rest is compared.
inline bool IsAboutCommand(UINT nID, UINT nIDCommand) { return (nID & 0xFFF0) == nIDCommand; }

// Paints the minimised window pWnd: its icon background, then hIcon centred.
void PaintIconicWindow(CWnd* pWnd, HICON hIcon);

#endif
