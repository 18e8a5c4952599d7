#pragma once

#include <QLabel>
#include <QStringList>

// A label's captions, most complete first, of which it shows the longest that its wrapped
// lines fit in the room it is given. Its tooltip always holds the first, whole.
class FittingCaption
{
public:
    explicit FittingCaption(QLabel &label)
        : m_label(label)
    {
    }

    // The captions as rich text, and the whole caption as plain text for the tooltip.
    void setCaptions(QStringList captionsHtml, const QString &wholeText);

    // The height the shortest caption needs at the width.
    int leastHeight(int width) const;
    // Shows the first caption that fits width x height (the last when none does) and gives
    // the height it needs.
    int fit(int width, int height);

    // The caption shown, as rich text.
    const QString &shown() const { return m_shown; }

private:
    int heightOf(const QString &captionHtml, int width) const;

    QLabel &m_label;
    QStringList m_captions;
    QString m_shown;
};
