#pragma once

class AppSettings;
class QWidget;

// Places the window, frame included, in the middle of its screen's available area.
void CenterForm(QWidget &window);

// Gives the window, and its option buttons, check boxes, frames and labels, the system's
// button face colour as background.
void SetFaceColors(QWidget &window);

// Writes "Left", "Top", "Width" and "Height" in twips (outer geometry), each only while the
// window is in the normal state, neither minimised, maximised nor full screen.
void SaveWindowPlacement(QWidget &window, AppSettings &settings);
