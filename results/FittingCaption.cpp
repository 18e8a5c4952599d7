/*
 * Chooses, from captions ordered most complete first, the first one whose wrapped height at a
 * given width fits a given height, and shows it in the label it holds a reference to. Heights are
 * measured on a throwaway QLabel that copies the label's font and layout settings, so measuring
 * never changes the shown label. setCaptions shows the first caption until fit is called.
 */
#include "FittingCaption.h"

void FittingCaption::setCaptions(QStringList captionsHtml, const QString &wholeText)
{
    m_captions = std::move(captionsHtml);
    m_label.setToolTip(wholeText);
    // With no captions, value(0) gives an empty string.
    m_shown = m_captions.value(0);
    m_label.setText(m_shown);
}

int FittingCaption::heightOf(const QString &captionHtml, int width) const
{
    // The label measures its own text: a throwaway one with the same font and settings.
    QLabel probe;
    probe.setFont(m_label.font());
    probe.setTextFormat(m_label.textFormat());
    probe.setWordWrap(m_label.wordWrap());
    probe.setIndent(m_label.indent());
    probe.setMargin(m_label.margin());
    probe.setContentsMargins(m_label.contentsMargins());
    probe.setText(captionHtml);
    return probe.heightForWidth(width);
}

int FittingCaption::leastHeight(int width) const
{
    // The last caption is the shortest; with no captions the least height is 0.
    return m_captions.isEmpty() ? 0 : heightOf(m_captions.constLast(), width);
}

int FittingCaption::fit(int width, int height)
{
    int needed = 0;
    // Example: heights of 60, 40 and 20 at this width with 45 of room show the second caption and
    // return 40; with 10 of room the third is shown and 20 returned. With no captions nothing
    // changes and 0 is returned.
    for (qsizetype i = 0; i < m_captions.size(); ++i) {
        m_shown = m_captions[i];
        needed = heightOf(m_shown, width);
        if (needed <= height)
            break;
    }
    // The label is given the text only when it differs from what it already shows.
    if (m_label.text() != m_shown)
        m_label.setText(m_shown);
    return needed;
}
