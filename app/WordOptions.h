#pragma once

#include "counting/WordFilter.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>

class AppSettings;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListView;
class QPushButton;
class QSpinBox;
class QStandardItemModel;
class QWidget;
class UserInteraction;

// The Options tab's choices of what a word is and what the table leaves out, below the frame
// "Options": the box "Count words in every language" and the frame "Leave out" with the
// built-in stop lists, a stop list file and a minimum length. Every change is stored at once.
class WordOptions : public QObject
{
    Q_OBJECT

public:
    // languages: the codes of the built-in stop lists, e.g. "de", "en".
    WordOptions(QWidget *page, AppSettings &settings, UserInteraction &interaction, const QStringList &languages);

    void restore();
    // Lays the controls out below the frame "Options", whose twips they share; `offset` turns
    // the tab control's coordinates into the page's.
    void place(const QPoint &offset, int frameWidthTwips);

    bool unicodeWords() const;
    // The built-in lists ticked, the stop list file (none or one) and the minimum length.
    WordFilterChoice leaveOut() const;

    // The codes of the built-in stop lists in the program's data folder.
    static QStringList InstalledStopLists();

    QCheckBox *Check4 = nullptr;     // "Count words in every language, ..."
    QGroupBox *Frame3 = nullptr;     // "Leave out"
    QListView *List1 = nullptr;      // the built-in stop lists, ticked where chosen
    QPushButton *Command1 = nullptr; // "Stop list file..."
    QPushButton *Command2 = nullptr; // "No file"
    QLabel *Label7 = nullptr;        // the chosen file's name
    QSpinBox *Spin1 = nullptr;       // the minimum length

private:
    void chooseStopList();
    void showStopList(const QString &path);
    void storeLanguages();

    AppSettings &m_settings;
    UserInteraction &m_interaction;
    QStandardItemModel *m_languages = nullptr;
    QLabel *m_languagesCaption = nullptr;
    QLabel *m_lengthCaption = nullptr;
    QLabel *m_lengthUnit = nullptr;
    QString m_stopListFile;
    bool m_restoring = false;
};
