#pragma once

#include <QObject>
#include <QRect>

#include <functional>

class QMainWindow;
class QWidget;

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

// Keeps a window laid out as designed: gives the window its central widget "client" and,
// whenever that widget moves or resizes (the window or its command bars changed size), hands
// the client area in twips, bars included, to the window's layout. A minimised window is left
// as it is. The controls are the client widget's children; the design places them from the
// window's top, so they move up by the bars' height.
class ClientAreaWatcher : public QObject
{
public:
    using LayOut = std::function<void(int clientWidthTwips, int clientHeightTwips)>;

    // designTopTwips: the design's top of the first control below the command bars.
    ClientAreaWatcher(QMainWindow &window, int designTopTwips, LayOut layOut);

    QWidget *client() const { return m_client; }
    // The height in pixels that the bars took of the client area at the last layout.
    int barsHeight() const { return m_barsHeight; }
    // A rectangle of the design, in twips from the window's top, in pixels of the client widget.
    QRect pixelsBelowBars(const QRect &twips) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layOutFromWindow();

    QMainWindow &m_window;
    QWidget *m_client = nullptr;
    int m_designTopTwips = 0;
    LayOut m_layOut;
    int m_barsHeight = 0;
};
