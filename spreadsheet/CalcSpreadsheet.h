#pragma once

#include "spreadsheet/Spreadsheet.h"

#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/uno/Reference.hxx>
#include <com/sun/star/uno/XComponentContext.hpp>

// A new spreadsheet document in a running office, filled one block of rows per call. Texts are
// handed over as strings and never as formulas, so "=1+2" stays the text it is; numbers go
// over as numbers. The document is left open and unsaved.
class CalcSpreadsheet : public Spreadsheet
{
public:
    // Opens the new document (in its own window, which the office shows at once).
    explicit CalcSpreadsheet(const css::uno::Reference<css::uno::XComponentContext> &office);

    void show() override;
    void putRows(std::int64_t firstRow, const std::vector<SheetRow> &rows) override;
    void fitColumns(int columnCount) override;
    // Inserts the sheet after the others; the document keeps showing its first sheet.
    void addSheet(const std::string &name) override;

private:
    css::uno::Reference<css::lang::XComponent> m_document;
    css::uno::Reference<css::sheet::XSpreadsheet> m_sheet;
};
