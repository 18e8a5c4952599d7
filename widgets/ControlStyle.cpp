/*
 * Supplies the controls' bold font and a frame style sheet that writes the frame's current window
 * colour into the box and caption backgrounds.
 */
#include "ControlStyle.h"

#include <QGroupBox>

QFont ControlFont()
{
    QFont font(QStringLiteral("Calibri"));
    font.setPointSizeF(11.25);
    font.setBold(true);
    return font;
}

void SetFrameStyle(QGroupBox &frame)
{
    const QString background = frame.palette().color(QPalette::Window).name();
    // The selector names the frame by its object name so the rules do not reach other group boxes
    // nested inside it.
    frame.setStyleSheet(
        QStringLiteral("QGroupBox#%1 { border: 1px solid palette(mid); border-radius: 3px; margin-top: 9px;"
                       " background-color: %2; }"
                       "QGroupBox#%1::title { subcontrol-origin: margin; subcontrol-position: top left;"
                       " left: 8px; padding: 0px 3px; background-color: %2; }")
            .arg(frame.objectName(), background));
}
