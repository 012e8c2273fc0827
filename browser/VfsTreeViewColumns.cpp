#include "browser/VfsTreeViewColumns.h"

#include <QEvent>
#include <QHeaderView>
#include <QScopedValueRollback>
#include <QTreeView>

#include <algorithm>

namespace vora::vaultora::detail {

HeaderColumns::HeaderColumns(QTreeView& view)
    : m_view(view)
{
    // One fit for a burst of changes: a folder's rows, then its re-sort, then the host model's late details.
    m_later.setSingleShot(true);
    m_later.setInterval(0);
    connect(&m_later, &QTimer::timeout, this, [this] {
        // The user may have sized a column since the fit was asked for.
        if (m_following)
            FitNow();
    });

    view.installEventFilter(this);
    view.viewport()->installEventFilter(this);
    view.header()->viewport()->installEventFilter(this);
    connect(view.header(), &QHeaderView::sectionResized, this, [this] {
        // Only the user's own drag (or double click on an edge) ends the following; the header's stretching of
        // its last section and this object's fits do not.
        if (m_dragging && !m_fitting)
            m_following = false;
    });
    connect(&view, &QTreeView::expanded, this, &HeaderColumns::Follow);
    connect(&view, &QTreeView::collapsed, this, &HeaderColumns::Follow);
}

void HeaderColumns::Fit()
{
    m_following = true;
    FitNow();
}

void HeaderColumns::Follow()
{
    if (m_following)
        m_later.start();
}

int HeaderColumns::Need(int section) const
{
    // The view's measure looks at the rows shown and at most the header's precision more.
    const QAbstractItemView& view = m_view;
    const QHeaderView* header = m_view.header();
    return std::max({view.sizeHintForColumn(section), header->sectionSizeHint(section), header->minimumSectionSize()});
}

int HeaderColumns::NameFloor() const
{
    // A tree indents its names by the depth of their folders: the current item's name is to be read too.
    int depth = 0;
    if (m_view.itemsExpandable()) {
        depth = m_view.rootIsDecorated() ? 1 : 0;
        const QModelIndex current = m_view.currentIndex();
        for (QModelIndex at = current.parent(); current.isValid() && at.isValid() && at != m_view.rootIndex();
             at = at.parent())
            ++depth;
    }
    const int usual = m_view.fontMetrics().horizontalAdvance(QStringLiteral("long_enough_file_name.ext"));
    return std::min(Need(0), usual + depth * m_view.indentation());
}

int HeaderColumns::Shortfall() const
{
    const QHeaderView* header = m_view.header();
    if (!m_view.model() || m_view.isHeaderHidden() || header->count() == 0)
        return 0;
    int needed = NameFloor();
    for (int section = 1; section < header->count(); ++section) {
        if (!header->isSectionHidden(section))
            needed += Need(section);
    }
    return std::max(0, needed - m_view.viewport()->width());
}

void HeaderColumns::WatchModel()
{
    QAbstractItemModel* model = m_view.model();
    if (model == m_model)
        return;
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (!model)
        return;
    connect(model, &QAbstractItemModel::rowsInserted, this, &HeaderColumns::Follow);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &HeaderColumns::Follow);
    connect(model, &QAbstractItemModel::modelReset, this, &HeaderColumns::Follow);
    connect(model, &QAbstractItemModel::layoutChanged, this, &HeaderColumns::Follow);
    connect(model, &QAbstractItemModel::dataChanged, this, &HeaderColumns::Follow);
    connect(model, &QAbstractItemModel::headerDataChanged, this, &HeaderColumns::Follow);
}

void HeaderColumns::FitNow()
{
    WatchModel();
    QHeaderView* header = m_view.header();
    if (!m_model || m_view.isHeaderHidden() || header->count() == 0)
        return;
    const QScopedValueRollback fitting(m_fitting, true);
    int others = 0;
    for (int section = 1; section < header->count(); ++section) {
        if (header->isSectionHidden(section))
            continue;
        const int width = Need(section);
        header->resizeSection(section, width);
        others += width;
    }
    header->resizeSection(0, std::max(m_view.viewport()->width() - others, NameFloor()));
}

bool HeaderColumns::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view.header()->viewport()) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            m_dragging = true;
        else if (event->type() == QEvent::MouseButtonRelease)
            m_dragging = false;
    } else if (watched == &m_view) {
        // A new language brings new header words, formats and type names: the widths start over.
        if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LocaleChange) {
            m_following = true;
            m_later.start();
        } else if (event->type() == QEvent::Show) {
            Follow();
        }
    } else if (watched == m_view.viewport() && event->type() == QEvent::Resize) {
        Follow();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vora::vaultora::detail
