#pragma once

#include "run/ContextSearch.h"

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class ContextsModel;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class RunTexts;
class UserInteraction;

// The window "Contexts of “WORD”": every occurrence of one word of the table in the run's
// texts, a row each with its file, page, left context, the word as it stands and the right
// context, laid out as a key word in context. It shows the first rows at once and fills on
// between the window's events. Sorted by list order or by a word beside it; Copy puts the
// rows on the clipboard tab-separated with the header (the text tallivorn-count --contexts
// prints); Save writes CSV (a name ending in ".csv") or tab-separated text. Not modal; Escape
// and Back close it.
class ContextsWindow : public QWidget
{
    Q_OBJECT

public:
    // textIndexes: the texts to search (empty: all). The texts outlive the window.
    ContextsWindow(UserInteraction &interaction, const RunTexts &texts, std::string word,
                   std::vector<int> textIndexes = {}, QWidget *parent = nullptr);
    ~ContextsWindow() override;

    static QString TitleFor(const QString &word);
    // The sort box's entries, in the order of ContextOrder.
    static QStringList OrderNames();

    ContextsModel &model() { return *m_model; }
    bool isFilling() const { return !m_search.done(); }
    // Searches the next piece of text; false once everything is found.
    bool fillStep();
    // Finds the rest at once: Copy, Save and a sort need every row.
    void fillAll();

    void sortBy(ContextOrder order);
    void Copy();
    // Asks for a file name (and whether to replace an existing file), then saves.
    void Save();
    void saveTo(const QString &path);
    void Back();

    QSize sizeHint() const override;

    static const QString SaveFilter;

    QComboBox *SortBox = nullptr;
    QTableView *ContextsTable = nullptr;
    QLabel *CountLabel = nullptr;
    QPushButton *CopyButton = nullptr;
    QPushButton *SaveButton = nullptr;
    QPushButton *BackButton = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void scheduleFill();
    void showCount();
    void fitContextColumns();

    UserInteraction &m_interaction;
    const RunTexts &m_texts;
    ContextSearch m_search;
    ContextsModel *m_model = nullptr;
    ContextOrder m_order = ContextOrder::ListOrder;
    int m_fullContext = 0; // the width of a whole context
};
