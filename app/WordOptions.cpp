/*
 * Builds the word options on a tab page: a check box for words in every language, and a "Leave
 * out" group with a checkable list of built-in stop lists, a stop-list file chooser and a
 * minimum-length spin box. Each user change writes to AppSettings at once. restore() loads the
 * settings into the controls, and m_restoring keeps the change signals this raises from writing
 * back. place() lays the controls out from twips, and leaveOut() and unicodeWords() read their
 * current state for a run.
 */
#include "WordOptions.h"

#include "app/AppSettings.h"
#include "base/ProgramPaths.h"
#include "base/UserInteraction.h"
#include "widgets/ControlStyle.h"
#include "widgets/Twips.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>

namespace {

// Below the frame "Options" (top 420, height 1770 twips on the tab control).
constexpr int CheckTop = 2280;
// The check box sits 90 twips below the "Options" frame's bottom (420 + 1770 = 2190), and the
// "Leave out" frame 360 twips below the check box's top.
constexpr int FrameTop = 2640;
constexpr int FrameHeight = 1860;

QString LanguageName(const QString &code)
{
    // An unknown code gives the C locale, so the code stands in for the name. Example: "de" gives
    // "German (de)" and an unknown "xx" gives "xx (xx)".
    const QLocale::Language language = QLocale(code).language();
    const QString name =
        language == QLocale::C || language == QLocale::AnyLanguage ? code : QLocale::languageToString(language);
    return name + QLatin1String(" (") + code + QLatin1Char(')');
}

} // namespace

WordOptions::WordOptions(QWidget *page, AppSettings &settings, UserInteraction &interaction,
                         const QStringList &languages)
    : QObject(page)
    , m_settings(settings)
    , m_interaction(interaction)
{
    // One font shared by every control.
    const QFont font = ControlFont();
    Check4 = new QCheckBox(QStringLiteral("Count words in every language, not only the letters A to Z"), page);
    Check4->setObjectName(QStringLiteral("Check4"));
    Check4->setFont(font);

    Frame3 = new QGroupBox(QStringLiteral("Leave out"), page);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Frame3->setFont(font);
    SetFrameStyle(*Frame3);

    m_languagesCaption = new QLabel(QStringLiteral("Stop words of:"), Frame3);
    m_languagesCaption->setFont(font);
    m_languages = new QStandardItemModel(this);
    for (const QString &code : languages) {
        auto *item = new QStandardItem(LanguageName(code));
        // The code sits in UserRole; leaveOut and restore match on it, not on the shown name.
        item->setData(code, Qt::UserRole);
        item->setCheckable(true);
        // Checkable but not editable, so only the tick can change.
        item->setEditable(false);
        m_languages->appendRow(item);
    }
    List1 = new QListView(Frame3);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(font);
    List1->setModel(m_languages);
    List1->setAccessibleName(QStringLiteral("Stop words of these languages"));
    List1->setToolTip(QStringLiteral("Tick a language to leave its common words out of the table (Space ticks)"));
    m_languagesCaption->setBuddy(List1);

    Command1 = new QPushButton(QStringLiteral("Stop list file…"), Frame3);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setFont(font);
    Command1->setAccessibleName(QStringLiteral("Choose a stop list file"));
    Command2 = new QPushButton(QStringLiteral("No file"), Frame3);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setFont(font);
    Command2->setAccessibleName(QStringLiteral("Use no stop list file"));
    Label7 = new QLabel(Frame3);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setFont(font);
    Label7->setAccessibleName(QStringLiteral("Stop list file"));

    m_lengthCaption = new QLabel(QStringLiteral("Leave out words shorter than"), Frame3);
    m_lengthCaption->setFont(font);
    Spin1 = new QSpinBox(Frame3);
    Spin1->setObjectName(QStringLiteral("Spin1"));
    Spin1->setFont(font);
    // Lengths run from 1 to the filter's maximum.
    Spin1->setRange(1, WordFilterChoice::MaxLength);
    Spin1->setAccessibleName(QStringLiteral("Leave out words shorter than this many characters"));
    // The box's own editor is what a screen reader lands on.
    if (auto *editor = Spin1->findChild<QLineEdit *>())
        editor->setAccessibleName(Spin1->accessibleName());
    m_lengthCaption->setBuddy(Spin1);
    m_lengthUnit = new QLabel(QStringLiteral("characters"), Frame3);
    m_lengthUnit->setFont(font);

    // clicked comes only from the user, not from setChecked in restore, so no m_restoring check is
    // needed.
    connect(Check4, &QCheckBox::clicked, this, [this](bool ticked) { m_settings.setUnicodeWords(ticked); });
    // itemChanged also fires when restore sets a tick, so the guard keeps restore from storing a
    // half-restored list.
    connect(m_languages, &QStandardItemModel::itemChanged, this, [this] {
        if (!m_restoring)
            storeLanguages();
    });
    connect(Command1, &QPushButton::clicked, this, &WordOptions::chooseStopList);
    // Clears both the shown file and the stored one.
    connect(Command2, &QPushButton::clicked, this, [this] {
        showStopList({});
        m_settings.setStopListFile({});
    });
    // valueChanged also fires on restore's setValue; the guard skips that write.
    connect(Spin1, &QSpinBox::valueChanged, this, [this](int length) {
        if (!m_restoring)
            m_settings.setMinimumLength(length);
    });
    // Starts with "(no file)" and the "No file" button disabled.
    showStopList({});
}

void WordOptions::restore()
{
    // Raised for the whole restore, so no guarded handler stores anything while the controls are
    // filled in.
    m_restoring = true;
    Check4->setChecked(m_settings.unicodeWords());
    const QStringList chosen = m_settings.stopWordLanguages();
    for (int row = 0; row < m_languages->rowCount(); ++row) {
        QStandardItem *item = m_languages->item(row);
        item->setCheckState(chosen.contains(item->data(Qt::UserRole).toString()) ? Qt::Checked : Qt::Unchecked);
    }
    // showStopList writes no setting, so no guard is needed for it.
    showStopList(m_settings.stopListFile());
    Spin1->setValue(m_settings.minimumLength());
    m_restoring = false;
}

void WordOptions::place(const QPoint &offset, int frameWidthTwips)
{
    // Both controls outside the frame get the page offset. Controls inside Frame3 use the frame's
    // own coordinates and are not offset.
    const auto pixels = [](int left, int top, int width, int height) {
        return PixelsFromTwips(QRect(left, top, width, height));
    };
    Check4->setGeometry(pixels(240, CheckTop, 6375, 255).translated(offset));
    Frame3->setGeometry(pixels(240, FrameTop, frameWidthTwips, FrameHeight).translated(offset));
    m_languagesCaption->setGeometry(pixels(240, 300, 1500, 255));
    List1->setGeometry(pixels(1800, 300, 2400, 960));
    Command1->setGeometry(pixels(4440, 270, 2040, 375));
    Label7->setGeometry(pixels(4440, 690, 2040, 255));
    Command2->setGeometry(pixels(4440, 1005, 2040, 375));
    m_lengthCaption->setGeometry(pixels(240, 1440, 3240, 255));
    Spin1->setGeometry(pixels(3480, 1395, 900, 345));
    m_lengthUnit->setGeometry(pixels(4500, 1440, 1500, 255));
}

bool WordOptions::unicodeWords() const
{
    return Check4->isChecked();
}

WordFilterChoice WordOptions::leaveOut() const
{
    WordFilterChoice choice;
    // Languages come in the model's row order, which is the order passed to the constructor.
    for (int row = 0; row < m_languages->rowCount(); ++row) {
        const QStandardItem *item = m_languages->item(row);
        if (item->checkState() == Qt::Checked)
            choice.languages << item->data(Qt::UserRole).toString();
    }
    // At most one file; an empty path adds none.
    if (!m_stopListFile.isEmpty())
        choice.stopListFiles << m_stopListFile;
    choice.minLength = Spin1->value();
    return choice;
}

QStringList WordOptions::InstalledStopLists()
{
    QStringList codes;
    const QDir folder(ProgramPaths::DataFolder(QStringLiteral("stopwords")));
    // Plain files named *.txt, sorted by name; "en.txt" gives "en".
    for (const QFileInfo &file : folder.entryInfoList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name))
        codes << file.completeBaseName();
    return codes;
}

void WordOptions::chooseStopList()
{
    // A cancel gives an empty list and changes nothing. When several files are chosen, only the
    // first is used.
    const QStringList chosen = m_interaction.openFileNames(QStringLiteral("Stop List File"),
                                                           QStringLiteral("Text files (*.txt);;All files (*)"));
    if (chosen.isEmpty())
        return;
    showStopList(chosen.front());
    m_settings.setStopListFile(chosen.front());
}

void WordOptions::showStopList(const QString &path)
{
    m_stopListFile = path;
    // The label shows only the file's name; the tooltip holds the full path.
    Label7->setText(path.isEmpty() ? QStringLiteral("(no file)") : QFileInfo(path).fileName());
    Label7->setToolTip(path);
    // "No file" is enabled only while a file is set.
    Command2->setEnabled(!path.isEmpty());
}

void WordOptions::storeLanguages()
{
    // Stores the whole ticked list on every change, read back from the model.
    m_settings.setStopWordLanguages(leaveOut().languages);
}
