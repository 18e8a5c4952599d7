#pragma once

#include "counting/ResultTable.h"

#include <QObject>

class QAction;
class QMenu;
class QSettings;
class ResultsView;

// The results table's context menu "Columns": switches the optional columns "Files" and
// "Per million" on and off. The choice is kept in the settings ("FilesColumn" and
// "PerMillionColumn", "0" or "1", both off by default, so that the saves keep their usual
// layout until the user asks for more) and outlives the runs.
class ResultColumnsMenu : public QObject
{
    Q_OBJECT

public:
    // Adds the menu to the view's context menu and shows the columns the settings hold.
    ResultColumnsMenu(QSettings &settings, ResultsView &view);

    QMenu *menu() const { return m_menu; }
    QAction *filesAction() const { return m_files; }
    QAction *perMillionAction() const { return m_perMillion; }

    static OptionalColumns Stored(QSettings &settings);
    static void Store(QSettings &settings, const OptionalColumns &columns);

private:
    void apply();

    QSettings &m_settings;
    ResultsView &m_view;
    QMenu *m_menu = nullptr;
    QAction *m_files = nullptr;
    QAction *m_perMillion = nullptr;
};
