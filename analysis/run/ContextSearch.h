#pragma once

#include "counting/WordContexts.h"

#include <QStringList>

#include <functional>
#include <string>
#include <vector>

class RunTexts;

// The number of characters each side of a word in its contexts, unless given.
constexpr int DefaultContextWidth = 60;

// The orders of a word's contexts: list order (the texts in list order, each in text order),
// or by the first or second word to the left or to the right of it, as concordancers sort.
enum class ContextOrder { ListOrder, FirstLeft, SecondLeft, FirstRight, SecondRight };

// The contexts' table: its header and a row's cells.
QStringList ContextsHeader();
QStringList ContextCells(const RunTexts &texts, const WordContext &context, int width);

// The contexts of one word of a run's table in the texts of that run, found a piece at a
// time so that a window can show the first ones at once and go on between its events.
class ContextSearch
{
public:
    // word: the table's word (cleaned as the run's options count). textIndexes: the texts to
    // search, in order; empty: all of them (the combined table).
    ContextSearch(const RunTexts &texts, std::string word, std::vector<int> textIndexes = {});

    // Appends the occurrences of about the next `bytes` bytes of text. False once every text
    // has been searched.
    bool findMore(std::vector<WordContext> &out, std::int64_t bytes = 1 << 20);
    bool done() const { return m_next >= m_textIndexes.size(); }

    // Everything at once.
    std::vector<WordContext> findAll();

private:
    const RunTexts &m_texts;
    ContextFinder m_finder;
    std::vector<int> m_textIndexes;
    std::size_t m_next = 0;
    ContextCursor m_cursor;
};

// Sorts contexts into the order; a stable sort over list order, so that contexts with the
// same key stay in list order. The words beside an occurrence are the pieces of the text
// between white space, outwards from it, that hold a word as the run's mode cleans one
// (punctuation alone is skipped; the context's width does not limit them), compared as
// cleaned and then as they stand; none sorts first. `yield` is called now and then while
// the keys are made.
void SortContexts(std::vector<WordContext> &contexts, const RunTexts &texts, ContextOrder order,
                  const std::function<void()> &yield = {});
