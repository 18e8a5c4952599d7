#pragma once

class QWidget;

// Places the window, frame included, in the middle of its screen's available area.
void CenterForm(QWidget &window);

// Gives the window, and its option buttons, check boxes, frames and labels, the system's
// button face colour as background.
void SetFaceColors(QWidget &window);

// Neither minimised, maximised nor full screen.
bool IsNormalState(const QWidget &window);
