#pragma once

#include <QLine>
#include <QWidget>

#include <array>

class AppSettings;
class QCheckBox;
class QFrame;
class QLabel;

// The start-up picture: the first file of the folder "Splash" beside the program, shown for
// a few seconds above a band with "Hide this at next startup", framed by a thin red line.
// Nothing shows when the user chose to hide it, or when there is no picture to show.
class Splash : public QWidget
{
    Q_OBJECT

public:
    Splash(AppSettings &settings, const QString &pictureFolder, QWidget *parent = nullptr);

    // Shows the picture for showMilliseconds while the program stays live, then hides it.
    // Returns at once when there is nothing to show.
    void SplashShow(int showMilliseconds = 4000);

    // The frame lines in twips, from (x1, y1) to (x2, y2), in the order left, top, right,
    // bottom; each runs well past the window, which clips it.
    const std::array<QLine, 4> &frameLinesTwips() const { return m_lineTwips; }

    QLabel *Image1 = nullptr;
    QCheckBox *Check1 = nullptr;
    std::array<QFrame *, 4> Lines{};

private:
    bool loadPicture();
    void placeFrame(int widthTwips, int heightTwips);

    AppSettings &m_settings;
    QString m_pictureFolder;
    std::array<QLine, 4> m_lineTwips{};
};
