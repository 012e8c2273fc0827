#pragma once

// What a view with a header (the tree and the detailed view) cuts of its texts.

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QScrollBar>
#include <QStringList>
#include <QTreeView>

#include <algorithm>

// What a check lets go out of sight.
enum class Names {
    Whole, // every text whole, and every column in sight
    MayScroll, // every text whole; a view too narrow for them scrolls sideways
    TreeMayCut, // a tree's names, indented by the depth of their folders, may be cut; the other columns whole
};

// The columns narrower than their header text or the texts of the rows they show, and a header wider than its
// view (the columns then scroll out of sight) where the check asks for it; each as a line naming the view.
inline QStringList ColumnsCut(const QString& name, QTreeView* view, Names names = Names::Whole)
{
    QStringList cut;
    QHeaderView* header = view->header();
    const QAbstractItemView* items = view;
    const auto column = [&](int section) { return view->model()->headerData(section, Qt::Horizontal).toString(); };
    for (int section = names == Names::TreeMayCut ? 1 : 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section))
            continue;
        const int need = std::max(items->sizeHintForColumn(section), header->sectionSizeHint(section));
        if (header->sectionSize(section) < need)
            cut.append(QStringLiteral("%1 column \"%2\" needs %3 px, has %4")
                           .arg(name, column(section))
                           .arg(need)
                           .arg(header->sectionSize(section)));
    }
    if (names == Names::Whole
        && (header->length() > view->viewport()->width() || view->horizontalScrollBar()->isVisible()))
        cut.append(QStringLiteral("%1 columns need %2 px, the view has %3")
                       .arg(name)
                       .arg(header->length())
                       .arg(view->viewport()->width()));
    return cut;
}
