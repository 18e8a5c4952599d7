/*
 * Builds the Options tab's text engine chooser: a caption and a combo box whose items carry a
 * TextEngine value as their data. The choice is stored as soon as the user picks one. restore
 * selects the stored engine, place positions both controls from fixed twip coordinates, and engine
 * reads the current item's data.
 */
#include "EngineOptions.h"

#include "app/AppSettings.h"
#include "widgets/ControlStyle.h"
#include "widgets/Twips.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>

EngineOptions::EngineOptions(QWidget *page, AppSettings &settings)
    : QObject(page)
    , m_settings(settings)
{
    const QFont font = ControlFont();
    m_caption = new QLabel(QStringLiteral("Text engine:"), page);
    m_caption->setFont(font);
    Combo1 = new QComboBox(page);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setFont(font);
    Combo1->addItem(QStringLiteral("poppler (exact)"), int(TextEngine::Poppler));
    Combo1->addItem(QStringLiteral("MuPDF (faster)"), int(TextEngine::Mupdf));
    Combo1->setAccessibleName(QStringLiteral("Text engine"));
    // Its popup list is a control of its own to a screen reader.
    Combo1->view()->setAccessibleName(QStringLiteral("Text engines"));
    Combo1->setToolTip(
        QStringLiteral("poppler reads the text exactly as always; MuPDF reads a page in about a third "
                       "of the time, its text differing a little (hyphens, reading order)"));
    m_caption->setBuddy(Combo1);
    // activated fires only on a user's choice, not on restore's setCurrentIndex, so restoring
    // never writes the setting back.
    connect(Combo1, &QComboBox::activated, this,
            [this] { m_settings.setReadsWithMupdf(engine() == TextEngine::Mupdf); });
}

void EngineOptions::restore()
{
    const TextEngine chosen = m_settings.readsWithMupdf() ? TextEngine::Mupdf : TextEngine::Poppler;
    // findData looks the item up by its TextEngine value, so the order of the items does not
    // matter.
    Combo1->setCurrentIndex(Combo1->findData(int(chosen)));
}

void EngineOptions::place(const QPoint &offset)
{
    m_caption->setGeometry(PixelsFromTwips(QRect(6840, 2280, 1260, 255)).translated(offset));
    Combo1->setGeometry(PixelsFromTwips(QRect(8160, 2220, 2400, 375)).translated(offset));
}

TextEngine EngineOptions::engine() const
{
    return TextEngine(Combo1->currentData().toInt());
}
