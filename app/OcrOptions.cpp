/*
 * Builds the OCR box and the language list on the Options page and keeps them in step with
 * AppSettings. The list is filled lazily: an event filter on the page calls listLanguages at the
 * page's first Show, which asks the installed callback once. Until then ticked() returns the
 * stored choice, so languages() works before the tab has been shown. tickChosen sets the ticks
 * with m_restoring raised, so the itemChanged handler does not write them back to the settings.
 */
#include "OcrOptions.h"

#include "app/AppSettings.h"
#include "widgets/ControlStyle.h"
#include "widgets/Twips.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QStandardItemModel>

namespace {

// Below the frame "Leave out" (top 2640, height 1860 twips on the tab control).
constexpr int CheckTop = 4620;
// CheckTop lies 120 twips below the bottom of the frame "Leave out", at 2640 + 1860 = 4500.
constexpr int FrameTop = 4980;
constexpr int FrameHeight = 1500;

// "German (deu)"; Tesseract's codes of scripts and variants ("chi_sim") as they are.
QString LanguageName(const QString &code)
{
    const QLocale::Language language =
        code.contains(QLatin1Char('_')) ? QLocale::AnyLanguage : QLocale(code).language();
    const QString name =
        language == QLocale::C || language == QLocale::AnyLanguage ? code : QLocale::languageToString(language);
    // When the name is the code itself, the code is shown alone instead of as "x (x)".
    return name == code ? code : name + QLatin1String(" (") + code + QLatin1Char(')');
}

} // namespace

OcrOptions::OcrOptions(QWidget *page, AppSettings &settings, std::function<QStringList()> installed)
    : QObject(page)
    , m_settings(settings)
    , m_installed(std::move(installed))
{
    const QFont font = ControlFont();
    Check5 = new QCheckBox(QStringLiteral("Read pages without text by OCR"), page);
    Check5->setObjectName(QStringLiteral("Check5"));
    Check5->setFont(font);
    Check5->setToolTip(
        QStringLiteral("Scanned pages without a text layer are read by Tesseract, so that their words "
                       "are counted too; this takes a second or more a page"));

    Frame4 = new QGroupBox(QStringLiteral("OCR languages"), page);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    Frame4->setFont(font);
    SetFrameStyle(*Frame4);
    m_caption = new QLabel(QStringLiteral("Read pages in:"), Frame4);
    m_caption->setFont(font);
    m_languages = new QStandardItemModel(this);
    List2 = new QListView(Frame4);
    List2->setObjectName(QStringLiteral("List2"));
    List2->setFont(font);
    List2->setModel(m_languages);
    List2->setAccessibleName(QStringLiteral("Languages of the pages read by OCR"));
    List2->setToolTip(
        QStringLiteral("Tick the languages of the scanned pages (Space ticks); more languages read "
                       "more slowly"));
    m_caption->setBuddy(List2);
    page->installEventFilter(this);

    // clicked is sent only for the user's clicks and not for setChecked, so restore() does not
    // store the value back.
    connect(Check5, &QCheckBox::clicked, this, [this](bool on) {
        m_settings.setReadByOcr(on);
        enableLanguages();
    });
    connect(m_languages, &QStandardItemModel::itemChanged, this, [this] {
        if (!m_restoring)
            m_settings.setOcrLanguages(ticked());
    });
    enableLanguages();
}

void OcrOptions::addLanguage(const QString &code, bool installed)
{
    // The code is kept in UserRole, so ticked() reads the code and not the name shown.
    auto *item = new QStandardItem(installed ? LanguageName(code)
                                             : LanguageName(code) + QStringLiteral(" \u2013 not installed"));
    item->setData(code, Qt::UserRole);
    item->setCheckable(true);
    item->setEditable(false);
    m_languages->appendRow(item);
}

bool OcrOptions::eventFilter(QObject *watched, QEvent *event)
{
    // m_listed is set at the start of listLanguages, so only the first Show of the page asks for
    // the languages. The event is always passed on.
    if (event->type() == QEvent::Show && !m_listed)
        listLanguages();
    return QObject::eventFilter(watched, event);
}

void OcrOptions::listLanguages()
{
    m_listed = true;
    // Without a callback the list is empty: only the stored languages appear, each marked "not
    // installed", and the box's tooltip changes.
    const QStringList installed = m_installed ? m_installed() : QStringList();
    for (const QString &code : installed)
        addLanguage(code, true);
    // Stored languages that are not installed come after the installed ones, so they stay ticked.
    for (const QString &code : m_settings.ocrLanguages()) {
        if (!installed.contains(code))
            addLanguage(code, false);
    }
    if (installed.isEmpty())
        Check5->setToolTip(
            QStringLiteral("Tesseract's language data is not installed (apt install tesseract-ocr-eng)"));
    tickChosen();
}

void OcrOptions::tickChosen()
{
    m_restoring = true;
    const QStringList chosen = m_settings.ocrLanguages();
    for (int row = 0; row < m_languages->rowCount(); ++row) {
        QStandardItem *item = m_languages->item(row);
        item->setCheckState(chosen.contains(item->data(Qt::UserRole).toString()) ? Qt::Checked : Qt::Unchecked);
    }
    m_restoring = false;
}

void OcrOptions::restore()
{
    // setChecked does not send clicked, so restoring the value does not store it again.
    Check5->setChecked(m_settings.readByOcr());
    // Before the list is filled there are no rows to tick, and ticked() reads the settings
    // instead.
    if (m_listed)
        tickChosen();
    enableLanguages();
}

void OcrOptions::place(const QPoint &offset, int frameWidthTwips)
{
    const auto pixels = [](int left, int top, int width, int height) {
        return PixelsFromTwips(QRect(left, top, width, height));
    };
    // Check5 and Frame4 are children of the page and so are moved by offset; the caption and List2
    // are children of Frame4, so their twips are relative to the frame.
    Check5->setGeometry(pixels(240, CheckTop, 6375, 255).translated(offset));
    Frame4->setGeometry(pixels(240, FrameTop, frameWidthTwips, FrameHeight).translated(offset));
    m_caption->setGeometry(pixels(240, 300, 1500, 255));
    List2->setGeometry(pixels(1800, 300, 2400, 1020));
}

bool OcrOptions::isOn() const
{
    return Check5->isChecked();
}

QString OcrOptions::languages() const
{
    // For example, with deu and eng ticked this gives "deu+eng"; with the box unticked it gives an
    // empty string, whatever is ticked.
    return isOn() ? ticked().join(QLatin1Char('+')) : QString();
}

QStringList OcrOptions::ticked() const
{
    if (!m_listed)
        return m_settings.ocrLanguages();
    QStringList codes;
    for (int row = 0; row < m_languages->rowCount(); ++row) {
        const QStandardItem *item = m_languages->item(row);
        if (item->checkState() == Qt::Checked)
            codes << item->data(Qt::UserRole).toString();
    }
    return codes;
}

void OcrOptions::enableLanguages()
{
    // Disabling the frame also disables its caption and list.
    Frame4->setEnabled(Check5->isChecked());
}
