/*
 * Implements the Spreadsheet interface on a LibreOffice Calc document over UNO. The constructor
 * opens a new Calc document and targets its first sheet. m_sheet is the sheet that putRows and
 * fitColumns work on, and addSheet moves it to a newly appended sheet. Failed queries and office
 * errors surface as UNO exceptions.
 */
#include "CalcSpreadsheet.h"

#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/table/XTableColumns.hpp>
#include <rtl/ustring.hxx>

using namespace css;
using rtl::OUString;

CalcSpreadsheet::CalcSpreadsheet(const uno::Reference<uno::XComponentContext> &office)
{
    uno::Reference<frame::XDesktop2> desktop = frame::Desktop::create(office);
    uno::Sequence<beans::PropertyValue> properties(1);
    properties.getArray()[0] = beans::PropertyValue("Hidden", 0, uno::Any(false), beans::PropertyState_DIRECT_VALUE);
    // Loads a new document from the Calc factory into a new frame, with Hidden set to false.
    m_document = desktop->loadComponentFromURL("private:factory/scalc", "_blank", 0, properties);
    // An office without its Calc module answers with nothing, which is no lost connection.
    uno::Reference<sheet::XSpreadsheetDocument> document(m_document, uno::UNO_QUERY);
    if (!document.is())
        throw uno::Exception("the office made no spreadsheet document", nullptr);
    uno::Reference<container::XIndexAccess> sheets(document->getSheets(), uno::UNO_QUERY_THROW);
    m_sheet.set(sheets->getByIndex(0), uno::UNO_QUERY_THROW);
}

void CalcSpreadsheet::show()
{
    uno::Reference<frame::XModel> model(m_document, uno::UNO_QUERY_THROW);
    uno::Reference<frame::XController> controller = model->getCurrentController();
    if (!controller.is())
        return; // a headless office has no window
    uno::Reference<awt::XWindow> window = controller->getFrame()->getContainerWindow();
    if (window.is())
        window->setVisible(true);
}

void CalcSpreadsheet::putRows(std::int64_t firstRow, const std::vector<SheetRow> &rows)
{
    // The block's width comes from the first row. Every row must hold at least that many cells,
    // and any extra cells are ignored.
    if (rows.empty() || rows.front().empty())
        return;
    const auto columns = sal_Int32(rows.front().size());
    // Each block goes over in one setDataArray call, with one nested sequence per row.
    uno::Sequence<uno::Sequence<uno::Any>> block(sal_Int32(rows.size()));
    uno::Sequence<uno::Any> *blockRows = block.getArray();
    for (size_t r = 0; r < rows.size(); ++r) {
        blockRows[r].realloc(columns);
        uno::Any *cells = blockRows[r].getArray();
        for (sal_Int32 c = 0; c < columns; ++c) {
            const SheetCell &cell = rows[r][size_t(c)];
            // An empty string leaves the cell truly empty.
            if (cell.kind == SheetCell::Kind::Number)
                cells[c] <<= cell.number;
            else
                cells[c] <<= OUString(cell.text.data(), sal_Int32(cell.text.size()), RTL_TEXTENCODING_UTF8);
        }
    }
    // Example: firstRow 1 with three rows of four cells fills columns 0 to 3 and rows 1 to 3. The
    // range matches the block's size, as setDataArray needs.
    const auto top = sal_Int32(firstRow);
    uno::Reference<table::XCellRange> range =
        m_sheet->getCellRangeByPosition(0, top, columns - 1, top + sal_Int32(rows.size()) - 1);
    uno::Reference<sheet::XCellRangeData>(range, uno::UNO_QUERY_THROW)->setDataArray(block);
}

void CalcSpreadsheet::addSheet(const std::string &name)
{
    uno::Reference<sheet::XSpreadsheets> sheets =
        uno::Reference<sheet::XSpreadsheetDocument>(m_document, uno::UNO_QUERY_THROW)->getSheets();
    // Inserting at the current count appends the sheet after all the others. m_sheet then points
    // at it, so later rows go to the new sheet.
    const auto count = sal_Int16(uno::Reference<container::XIndexAccess>(sheets, uno::UNO_QUERY_THROW)->getCount());
    const OUString sheetName(name.data(), sal_Int32(name.size()), RTL_TEXTENCODING_UTF8);
    sheets->insertNewByName(sheetName, count);
    m_sheet.set(sheets->getByName(sheetName), uno::UNO_QUERY_THROW);
}

void CalcSpreadsheet::fitColumns(int columnCount)
{
    // A count of zero or less would give an invalid range, so nothing happens.
    if (columnCount <= 0)
        return;
    // One call for all columns: the office measures the cells in one pass.
    uno::Reference<table::XColumnRowRange> range(m_sheet->getCellRangeByPosition(0, 0, columnCount - 1, 0),
                                                 uno::UNO_QUERY_THROW);
    // The range spans only row 0, but its columns stand for whole columns, so a count of 3 fits
    // columns A to C over every row.
    uno::Reference<beans::XPropertySet> columns(range->getColumns(), uno::UNO_QUERY_THROW);
    columns->setPropertyValue("OptimalWidth", uno::Any(true));
}
