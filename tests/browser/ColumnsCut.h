#pragma once

// What a view with a header (the tree and the detailed view) cuts of its texts.

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QScrollBar>
#include <QStringList>
#include <QTreeView>

#include <algorithm>

// The columns narrower than their header text or the texts of the rows they show, and a header wider than its
// view (the columns then scroll out of sight); each as a line naming the view. A tree's names, indented by the
// depth of their folders, need not fit: it may scroll sideways.
inline QStringList ColumnsCut(const QString& name, QTreeView* view, bool namesWhole = true)
{
    QStringList cut;
    QHeaderView* header = view->header();
    const QAbstractItemView* items = view;
    for (int section = namesWhole ? 0 : 1; section < header->count(); ++section) {
        if (header->isSectionHidden(section))
            continue;
        const int need = std::max(items->sizeHintForColumn(section), header->sectionSizeHint(section));
        if (header->sectionSize(section) < need)
            cut.append(QStringLiteral("%1 column \"%2\" needs %3 px, has %4")
                           .arg(name, view->model()->headerData(section, Qt::Horizontal).toString())
                           .arg(need)
                           .arg(header->sectionSize(section)));
    }
    if (namesWhole && (header->length() > view->viewport()->width() || view->horizontalScrollBar()->isVisible()))
        cut.append(QStringLiteral("%1 columns need %2 px, the view has %3")
                       .arg(name)
                       .arg(header->length())
                       .arg(view->viewport()->width()));
    return cut;
}
