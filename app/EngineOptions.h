#pragma once

#include "counting/CountOptions.h"

#include <QObject>
#include <QPoint>

class AppSettings;
class QComboBox;
class QLabel;
class QWidget;

// The Options tab's "Text engine": poppler, whose text is exact, or MuPDF, which reads a page
// in about a third of the time. The run and the preview read with the one chosen; the choice
// is stored at once under "Engine".
class EngineOptions : public QObject
{
    Q_OBJECT

public:
    EngineOptions(QWidget *page, AppSettings &settings);

    void restore();
    // Right of the box "Count words in every language"; `offset` turns the tab control's
    // coordinates into the page's.
    void place(const QPoint &offset);

    TextEngine engine() const;

    QComboBox *Combo1 = nullptr; // "poppler (exact)", "MuPDF (faster)"

private:
    AppSettings &m_settings;
    QLabel *m_caption = nullptr;
};
