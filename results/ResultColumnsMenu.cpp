/*
 * Builds the Columns submenu that turns the results table's Files and Per million columns on and
 * off, keeps the choice in QSettings and applies it to the view's model. The constructor reads the
 * stored flags into two checkable actions. Each toggle writes both flags back and applies them
 * again, so the settings and the table follow the menu together. Applying hands the choice to the
 * model, then sizes the new trailing sections from their twip widths.
 */
#include "ResultColumnsMenu.h"

#include "results/ResultsModel.h"
#include "results/ResultsView.h"
#include "widgets/Twips.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QSettings>

namespace {

const QString FilesKey = QStringLiteral("Tallivorn/FilesColumn");
const QString PerMillionKey = QStringLiteral("Tallivorn/PerMillionColumn");

// "0" and "1" as the check boxes keep theirs; anything else reads as off.
bool readFlag(QSettings &settings, const QString &key)
{
    // A missing key defaults to "0", so both columns start off; trimming lets a "1" with spaces
    // around it still read as on.
    return settings.value(key, QStringLiteral("0")).toString().trimmed() == QLatin1String("1");
}

} // namespace

ResultColumnsMenu::ResultColumnsMenu(QSettings &settings, ResultsView &view)
    : QObject(&view)
    , m_settings(settings)
    , m_view(view)
{
    m_menu = new QMenu(QStringLiteral("Columns"), &view);
    m_menu->setObjectName(QStringLiteral("columnsMenu"));
    m_menu->menuAction()->setObjectName(QStringLiteral("columns"));
    m_files = m_menu->addAction(QStringLiteral("Files"));
    m_files->setObjectName(QStringLiteral("filesColumn"));
    m_perMillion = m_menu->addAction(QStringLiteral("Per million"));
    m_perMillion->setObjectName(QStringLiteral("perMillionColumn"));
    const OptionalColumns stored = Stored(settings);
    // Both actions share one handler, and any toggle stores the pair as it stands, not only the
    // action that changed.
    for (QAction *action : {m_files, m_perMillion}) {
        action->setCheckable(true);
        action->setChecked(action == m_files ? stored.files : stored.perMillion);
        connect(action, &QAction::toggled, this, [this] {
            Store(m_settings, {m_files->isChecked(), m_perMillion->isChecked()});
            apply();
        });
    }
    // The separator and the submenu are added after the view's own actions, because the view shows
    // its actions as its context menu.
    auto *separator = new QAction(&view);
    separator->setSeparator(true);
    view.addAction(separator);
    view.addAction(m_menu->menuAction());
    // Applied once here so the table matches the settings before any toggle; apply does nothing
    // while the view has no model.
    apply();
}

OptionalColumns ResultColumnsMenu::Stored(QSettings &settings)
{
    return {readFlag(settings, FilesKey), readFlag(settings, PerMillionKey)};
}

void ResultColumnsMenu::Store(QSettings &settings, const OptionalColumns &columns)
{
    settings.setValue(FilesKey, columns.files ? QStringLiteral("1") : QStringLiteral("0"));
    settings.setValue(PerMillionKey, columns.perMillion ? QStringLiteral("1") : QStringLiteral("0"));
    // sync writes the values to storage at once rather than leaving them pending.
    settings.sync();
}

void ResultColumnsMenu::apply()
{
    ResultsModel *model = m_view.resultsModel();
    if (!model)
        return;
    const OptionalColumns chosen{m_files->isChecked(), m_perMillion->isChecked()};
    model->setOptionalColumns(chosen);
    // The optional columns come in anew, at the end, with their own widths.
    const std::vector<ResultColumn> &columns = model->table().columns();
    // The optional columns are the last ones: with both on and 6 columns in all, sections 4 and 5
    // are resized.
    const int optional = int(chosen.files) + int(chosen.perMillion);
    for (int c = int(columns.size()) - optional; c < int(columns.size()); ++c)
        m_view.horizontalHeader()->resizeSection(c, PixelsFromTwips(columns[std::size_t(c)].widthTwips));
}
