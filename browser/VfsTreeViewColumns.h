#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class QAbstractItemModel;
class QTreeView;

namespace vora::vaultora::detail {

// The column widths of a view with a header (the tree and the detailed view). The size, type and date columns
// are as wide as their header text and the texts of the rows they show; the name column takes the rest of the
// view's width, and never less than its texts need up to a name of usual length (in a tree, indented as deep as
// the current item). The widths follow the rows, the folder and the view's width until the user drags a section
// edge; a new language starts over.
class HeaderColumns : public QObject
{
public:
    explicit HeaderColumns(QTreeView& view);

    // Fits now and follows the contents again.
    void Fit();
    // The contents changed: fits once the current burst of changes is over, unless the user sized the columns.
    void Follow();
    bool IsFollowing() const { return m_following; }
    // How much wider the view's viewport must be for every column to show its texts whole (names up to the
    // usual length); 0 when it is wide enough.
    int Shortfall() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int Need(int section) const;
    int NameFloor() const;
    void WatchModel();
    void FitNow();

    QTreeView& m_view;
    QPointer<QAbstractItemModel> m_model;
    QTimer m_later;
    bool m_following = true;
    bool m_fitting = false;
    bool m_dragging = false;
};

} // namespace vora::vaultora::detail
