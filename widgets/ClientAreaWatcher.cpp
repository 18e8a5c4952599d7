/*
 * Reports the main window's client area, in twips, to a layout function: the constructor installs
 * a new central widget and watches its events, and each move or resize of it recomputes the area,
 * keeps the bars' height for pixelsBelowBars and calls the function.
 */
#include "ClientAreaWatcher.h"

#include "widgets/Twips.h"

#include <QEvent>
#include <QMainWindow>
#include <QWidget>

#include <algorithm>
#include <utility>

DesignClientArea ClientAreaTwips(const QMainWindow &window, int designTopTwips)
{
    const QWidget *client = window.centralWidget();
    // With the central widget at y 60 and designTopTwips 600 (40 pixels), bars is 40, so the
    // reported height gains 40 pixels and the 20 extra pixels of bar push the controls down.
    const int bars = std::min(client->y(), PixelsFromTwips(designTopTwips));
    return {TwipsFromPixels(client->width()), TwipsFromPixels(client->height() + bars), bars};
}

ClientAreaWatcher::ClientAreaWatcher(QMainWindow &window, int designTopTwips, LayOut layOut)
    : m_window(window)
    , m_designTopTwips(designTopTwips)
    , m_layOut(std::move(layOut))
{
    m_client = new QWidget(&window);
    m_client->setObjectName(QStringLiteral("client"));
    window.setCentralWidget(m_client);
    m_client->installEventFilter(this);
}

QRect ClientAreaWatcher::pixelsBelowBars(const QRect &twips) const
{
    return PixelsFromTwips(twips).translated(0, -m_barsHeight);
}

bool ClientAreaWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_client && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        layOutFromWindow();
    return QObject::eventFilter(watched, event);
}

void ClientAreaWatcher::layOutFromWindow()
{
    // A minimised window keeps its last layout and bars height.
    if (m_window.isMinimized())
        return;
    const DesignClientArea client = ClientAreaTwips(m_window, m_designTopTwips);
    m_barsHeight = client.barsHeight;
    m_layOut(client.widthTwips, client.heightTwips);
}
