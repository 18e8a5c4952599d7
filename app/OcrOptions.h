#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>

class AppSettings;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListView;
class QStandardItemModel;
class QWidget;

// The Options tab's box "Read pages without text by OCR" and, in the frame "OCR languages"
// below it, the languages Tesseract reads those pages in: the installed ones, and a chosen one
// that is no longer installed, so the run can say so. Every change is stored at once. Asking
// the converter for the installed languages costs a program start, so they are asked for when
// the tab is first shown; until then the stored choice stands.
class OcrOptions : public QObject
{
    Q_OBJECT

public:
    // installed: gives Tesseract's codes of the installed languages ("deu", "eng").
    OcrOptions(QWidget *page, AppSettings &settings, std::function<QStringList()> installed);

    void restore();
    // Lays the controls out below the frame "Leave out", whose twips they share; `offset`
    // turns the tab control's coordinates into the page's.
    void place(const QPoint &offset, int frameWidthTwips);

    // The languages ticked, joined by "+" ("deu+eng"), while the box is ticked; empty otherwise.
    QString languages() const;
    bool isOn() const;

    QCheckBox *Check5 = nullptr; // "Read pages without text by OCR"
    QGroupBox *Frame4 = nullptr; // "OCR languages"
    QListView *List2 = nullptr;  // the languages, ticked where chosen

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void listLanguages();
    void tickChosen();
    void addLanguage(const QString &code, bool installed);
    QStringList ticked() const;
    void enableLanguages();

    AppSettings &m_settings;
    std::function<QStringList()> m_installed;
    bool m_listed = false;
    QStandardItemModel *m_languages = nullptr;
    QLabel *m_caption = nullptr;
    bool m_restoring = false;
};
