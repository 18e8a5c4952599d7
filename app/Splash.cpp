/*
 * Shows a start-up picture in a frameless, always-on-top window. The constructor builds an image
 * label, a check box that writes the "show again" setting on every click, and four hidden red
 * frame lines. It lays them out in twips turned into pixels. SplashShow returns at once unless the
 * setting allows the splash and a picture loads. Otherwise it sizes the window to the picture plus
 * a band below it, moves the check box into the band and places the frame. It then shows the
 * window centred, waits in a local event loop and hides it.
 */
#include "Splash.h"

#include "app/AppSettings.h"
#include "app/MainLayout.h"
#include "base/FileHelpers.h"
#include "widgets/WindowHelpers.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QTimer>

#include <algorithm>

namespace {

// The band below the picture that holds the check box.
constexpr int BandTwips = 300;
// Only the left edge and the size stay; SplashShow recomputes the top from the window's height.
constexpr int CheckTwips[] = {120, 1200, 4215, 375}; // left, top, width, height
constexpr int LineReachTwips = 10000;
const QColor FrameColour(240, 0, 0);

} // namespace

Splash::Splash(AppSettings &settings, const QString &pictureFolder, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_settings(settings)
    , m_pictureFolder(pictureFolder)
{
    setObjectName(QStringLiteral("Splash"));
    setWindowTitle(QStringLiteral("Tallivorn"));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    // A starting size only; SplashShow fixes the window to the picture's size.
    resize(PixelsFromTwips(4560), PixelsFromTwips(3030));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAccessibleName(QStringLiteral("Tallivorn"));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setGeometry(PixelsFromTwips(QRect(120, 240, 1215, 855)));

    Check1 = new QCheckBox(QStringLiteral("Hide this at next startup"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(9);
    font.setBold(true);
    Check1->setFont(font);
    // A button fills its background with the button colour unless told otherwise.
    Check1->setPalette(white);
    Check1->setBackgroundRole(QPalette::Window);
    Check1->setAutoFillBackground(true);
    Check1->setGeometry(PixelsFromTwips(QRect(CheckTwips[0], CheckTwips[1], CheckTwips[2], CheckTwips[3])));
    // Written at once on every click, so a choice made during the wait survives a crash.
    connect(Check1, &QCheckBox::clicked, this, [this](bool ticked) { m_settings.setShowAgain(ticked ? 1 : 0); });

    // The lines start hidden and only placeFrame shows them, so no frame appears around an unsized
    // window.
    for (std::size_t i = 0; i < Lines.size(); ++i) {
        Lines[i] = new QFrame(this);
        Lines[i]->setObjectName(QStringLiteral("Line%1").arg(i + 1));
        QPalette red = Lines[i]->palette();
        red.setColor(QPalette::Window, FrameColour);
        Lines[i]->setPalette(red);
        Lines[i]->setAutoFillBackground(true);
        Lines[i]->hide();
    }
}

void Splash::SplashShow(int showMilliseconds)
{
    // Any non-zero value, as stored when the box is ticked, skips the splash before the picture is
    // even read.
    if (m_settings.showAgain() != 0 || !loadPicture())
        return;

    const QSize picture = Image1->pixmap().size();
    // The label spans the picture plus the 300-twip band, and its size becomes the window's.
    Image1->setGeometry(0, 0, picture.width(), picture.height() + PixelsFromTwips(BandTwips));
    const int widthTwips = TwipsFromPixels(Image1->width());
    const int heightTwips = TwipsFromPixels(Image1->height());
    setFixedSize(Image1->size());
    // The check box's bottom sits 20 twips above the window's bottom. Example: height 3000 twips
    // gives a top of 3000 - 375 - 20 = 2605 twips.
    Check1->move(Check1->x(), PixelsFromTwips(heightTwips - CheckTwips[3] - 20));
    placeFrame(widthTwips, heightTwips);

    // Always shown unticked, since the splash only appears while the setting says to show it.
    Check1->setChecked(false);
    show();
    CenterForm(*this);

    // A timer ends the wait, so it lasts its time across midnight and burns no processor.
    QEventLoop wait;
    QTimer::singleShot(showMilliseconds, &wait, &QEventLoop::quit);
    wait.exec();
    // Hidden, not deleted; the widget stays with its parent.
    hide();
}

bool Splash::loadPicture()
{
    const QString name = FirstPlainFile(m_pictureFolder);
    // An empty name means the folder holds no plain file.
    if (name.isEmpty())
        return false;
    // A file that is no picture shows no splash; start-up goes on.
    QPixmap picture(m_pictureFolder + QLatin1Char('/') + name);
    if (picture.isNull())
        return false;
    Image1->setPixmap(picture);
    return true;
}

void Splash::placeFrame(int widthTwips, int heightTwips)
{
    // Left and top at 0, right and bottom 10 twips inside the edges. Example: width 4500 twips
    // puts the right line at x = 4490.
    m_lineTwips = {QLine(0, 0, 0, LineReachTwips), QLine(0, 0, LineReachTwips, 0),
                   QLine(widthTwips - 10, 0, widthTwips - 10, LineReachTwips),
                   QLine(0, heightTwips - 10, LineReachTwips, heightTwips - 10)};
    for (std::size_t i = 0; i < Lines.size(); ++i) {
        const QLine &line = m_lineTwips[i];
        const QPoint from(PixelsFromTwips(line.x1()), PixelsFromTwips(line.y1()));
        const QPoint to(PixelsFromTwips(line.x2()), PixelsFromTwips(line.y2()));
        // One pixel wide, running from one end point to the other.
        Lines[i]->setGeometry(QRect(from, QSize(std::max(1, to.x() - from.x()), std::max(1, to.y() - from.y()))));
        Lines[i]->show();
        // Raised above the picture label, which was created first.
        Lines[i]->raise();
    }
    // Raised last so it stays above the frame lines.
    Check1->raise();
}
