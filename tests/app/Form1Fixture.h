#pragma once

#include "ScriptedInteraction.h"
#include "app/Form1.h"
#include "results/Form2.h"

#include <QGuiApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A main window and its results window on a scripted seam whose settings live in a private
// INI file. restart() closes the windows and starts new ones on the same file, as the next
// start of the program.
class Form1Fixture
{
public:
    Form1Fixture()
    {
        // The tests close windows; the test process must not take that as the end of the program.
        QGuiApplication::setQuitOnLastWindowClosed(false);
    }

    QString settingsPath() const { return m_folder.filePath(QStringLiteral("Orvandel.ini")); }
    QString path(const QString &name) const { return m_folder.filePath(name); }

    // Store values before the window starts: key, text.
    void store(const QString &key, const QString &text)
    {
        QSettings settings(settingsPath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("Tallivorn/") + key, text);
    }

    // A value as another program reading the store now would see it; "<none>" when absent.
    QString stored(const QString &key) const
    {
        QSettings settings(settingsPath(), QSettings::IniFormat);
        return settings.value(QStringLiteral("Tallivorn/") + key, QStringLiteral("<none>")).toString();
    }

    ScriptedInteraction &interaction()
    {
        if (!m_interaction)
            m_interaction = std::make_unique<ScriptedInteraction>(settingsPath());
        return *m_interaction;
    }

    Form1 &start()
    {
        m_form.reset();
        m_results.reset();
        m_results = std::make_unique<Form2>(interaction());
        m_form = std::make_unique<Form1>(interaction(), *m_results);
        m_results->setMainWindow(m_form.get());
        return *m_form;
    }

    Form1 &startShown()
    {
        Form1 &form = start();
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            qWarning("the window was not exposed");
        return form;
    }

    Form1 &restart(bool shown = false)
    {
        if (m_form)
            m_form->close();
        m_form.reset();
        m_results.reset();
        m_interaction.reset();
        return shown ? startShown() : start();
    }

    Form1 &form() { return *m_form; }
    Form2 &results() { return *m_results; }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<ScriptedInteraction> m_interaction;
    std::unique_ptr<Form2> m_results; // the main window's runs use it until the main window goes
    std::unique_ptr<Form1> m_form;
};
