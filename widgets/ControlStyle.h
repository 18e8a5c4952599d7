#pragma once

#include <QFont>

class QGroupBox;

// The font of the windows' controls: Calibri 11.25, bold.
QFont ControlFont();

// Draws the frame's caption on its top line, over the frame's own background colour, with a
// thin rounded border. A style sheet's palette() names the program's palette, not the
// window's, so the colour the frame has now is written in: call it again after a change.
void SetFrameStyle(QGroupBox &frame);
