#pragma once

class QMainWindow;
class QWidget;

// Places the window, frame included, in the middle of its screen's available area.
void CenterForm(QWidget &window);

// Gives the window, and its option buttons, check boxes, frames and labels, the system's
// button face colour as background.
void SetFaceColors(QWidget &window);

// The client area in twips as the design counts it, with the command bars above the central
// widget counted in, and the height in pixels that the bars take of it (at most the design's
// room for them, designTopTwips: taller bars push the controls down instead).
struct DesignClientArea
{
    int widthTwips = 0;
    int heightTwips = 0;
    int barsHeight = 0;
};
DesignClientArea ClientAreaTwips(const QMainWindow &window, int designTopTwips);

// Neither minimised, maximised nor full screen.
bool IsNormalState(const QWidget &window);
