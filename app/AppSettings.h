#pragma once

#include <QString>
#include <QStringList>

class QSettings;

// The program's values in the per-user store, section "Tallivorn", as text. Every write goes
// to the store at once. A stored text that does not read as its key's type, or lies out of
// its range, gives the key's default.
class AppSettings
{
public:
    explicit AppSettings(QSettings &store);

    // The password box: 0 unchecked, 1 checked, 2 the third (grey) state.
    int check1() const;
    void setCheck1(int value);

    bool option1() const;
    bool option2() const;
    // Both option buttons are written on a click on either of them, first "Option1".
    void setOptions(bool option1, bool option2);

    // "Count words in every language": "Unicode", "0" or "1".
    bool unicodeWords() const;
    void setUnicodeWords(bool value);

    // What the table leaves out: the languages of the built-in stop lists ("StopWords", their
    // codes separated by commas), a stop list file ("StopList") and the shortest word kept
    // ("MinLength", 1 to 1000; 1 keeps every word).
    QStringList stopWordLanguages() const;
    void setStopWordLanguages(const QStringList &codes);
    QString stopListFile() const;
    void setStopListFile(const QString &path);
    int minimumLength() const;
    void setMinimumLength(int length);

    // "Read pages without text by OCR": "Ocr", "0" or "1"; and its languages ("OcrLanguages",
    // Tesseract's codes joined by "+", "eng" unless chosen).
    bool readByOcr() const;
    void setReadByOcr(bool value);
    QStringList ocrLanguages() const;
    void setOcrLanguages(const QStringList &codes);

    // "Text engine": "Engine", "poppler" (the default) or "mupdf".
    bool readsWithMupdf() const;
    void setReadsWithMupdf(bool mupdf);

    // The selected tab: 0 "Files", 1 "Options".
    int tabIndex() const;
    void setTabIndex(int index);

    // The splash's "Hide this at next startup": the splash shows only while this is 0.
    int showAgain() const;
    void setShowAgain(int value);

    // The main window's placement in twips; written, never read.
    void setPlacement(const QString &key, int twips);

    static QString booleanText(bool value);

private:
    QString read(const QString &key) const;
    void write(const QString &key, const QString &text);

    QSettings &m_store;
};
