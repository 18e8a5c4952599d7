#pragma once

#include "ScriptedInteraction.h"
#include "TestFiles.h"
#include "results/Form2.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

// A results window on a scripted seam whose settings live in a private folder, with a
// stand-in main window for Back to return to. A test class derives from it and calls
// openWindows() in init() and closeWindows() in cleanup().
class Form2Fixture
{
protected:
    void openWindows()
    {
        // The tests close windows; the test process must not take that as the end of the program.
        QGuiApplication::setQuitOnLastWindowClosed(false);
        m_ui = std::make_unique<ScriptedInteraction>(m_folder.filePath(QStringLiteral("Orvandel.ini")));
        m_main = std::make_unique<QWidget>();
        m_main->show();
        m_form = std::make_unique<Form2>(*m_ui);
        m_form->setMainWindow(m_main.get());
    }

    // The results window goes first: it refers to the main window and the seam.
    void closeWindows()
    {
        m_form.reset();
        m_main.reset();
        m_ui.reset();
    }

    QTemporaryDir m_folder;
    std::unique_ptr<ScriptedInteraction> m_ui;
    std::unique_ptr<QWidget> m_main;
    std::unique_ptr<Form2> m_form;
};
