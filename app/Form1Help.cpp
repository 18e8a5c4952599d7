/*
 * Serves the "&Help" menu: it builds message texts from fixed strings and ProgramVersion, appends
 * the bundled sample files to the list, and opens pages, folders and the video. All output goes
 * through m_interaction, so these actions never touch widgets directly.
 */
#include "app/Form1.h"

#include "base/FileHelpers.h"
#include "base/ProgramPaths.h"
#include "base/ProgramVersion.h"
#include "base/UserInteraction.h"
#include "filelist/FolderWalk.h"

// The "&Help" menu: the help message, the sample files, the demo video, the maker's pages and
// the About box with the version and the licence.

const QString Form1::HomePage = QStringLiteral("https://www.orvandel.example/");
const QString Form1::FaqPage = QStringLiteral("https://www.orvandel.example/faq");

QString Form1::HelpText()
{
    // Paragraphs are separated by two carriage returns, as in FolderExtensionPrompt.
    const QString cr2 = QStringLiteral("\r\r");
    return QStringLiteral("This program will:") + cr2 + QStringLiteral("*extract text from a PDF.") + cr2
           + QStringLiteral("This program will not:") + cr2
           + QStringLiteral("*extract an image representing text from a PDF (text within an image within a PDF).") + cr2
           + QStringLiteral(
               "Some PDF files are unreadble by all third-party softwares such as this. "
               "Please try this software before you purchase.");
}

void Form1::Help()
{
    m_interaction.message(HelpText());
}

QString Form1::AboutText()
{
    const QString cr2 = QStringLiteral("\r\r");
    return QStringLiteral("Tallivorn ") + ProgramVersion::Number() + cr2
           + QStringLiteral("Counts the words, lines and characters in PDF files.") + cr2
           + ProgramVersion::LicenceSentences();
}

void Form1::About()
{
    m_interaction.message(AboutText(), QStringLiteral("About Tallivorn"));
}

void Form1::LoadSampleFiles()
{
    const QString samples = ProgramPaths::DataFolder(QStringLiteral("Samples"));
    QStringList rows;
    // Each file of the Samples data folder is listed by name and joined to the folder's path, so
    // every row is a full path.
    for (const QString &name : ListFiles(samples, QStringLiteral("*.*")))
        rows << JoinPath(samples, name);
    // This goes through appendFiles, so nothing is added while the window is busy, but the
    // question below is still asked.
    appendFiles(rows);
    if (m_interaction.askYesNo(QStringLiteral("Would you like this software to open the folder where these sample "
                                              "files are stored (so that you can view them before working with "
                                              "them)?")))
        m_interaction.openTarget(samples + QLatin1Char('/'));
}

void Form1::WatchDemoVideo()
{
    // Without a video the folder itself opens.
    const QString video = ProgramPaths::DataFolder(QStringLiteral("Video")) + QLatin1Char('/');
    m_interaction.openTarget(video + FirstPlainFile(video));
}

void Form1::OpenFaq()
{
    m_interaction.openTarget(FaqPage);
}

void Form1::VisitHomePage()
{
    m_interaction.openTarget(HomePage);
}
