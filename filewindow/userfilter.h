#pragma once

#include <QAbstractProxyModel>
#include <QString>

#include <vector>

class UserListModel;

// The rows of a UserListModel whose user name contains the filter text,
// ignoring case, in file order. Narrowing 100,000 users must not stall the
// window between two keys, so this is a flat list of row numbers rather than
// a QSortFilterProxyModel: a longer filter searches only the rows shown, a
// shorter one scans the names in one tight pass, and the view is reset once.
class UserFilterModel : public QAbstractProxyModel {
    Q_OBJECT

public:
    explicit UserFilterModel(UserListModel* users, QObject* parent = nullptr);

    void setFilterText(const QString& text);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    void refilter(bool onlyShownRows);
    void sourceRowsInserted(const QModelIndex& parent, int first, int last);
    void sourceRowsAboutToBeRemoved(const QModelIndex& parent, int first, int last);
    void sourceRowsRemoved(const QModelIndex& parent, int first, int last);
    void sourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                           const QList<int>& roles);
    // The position in rows_ of the first shown row at or after `sourceRow`.
    std::size_t lowerBound(int sourceRow) const;

    UserListModel* users_;
    QString needle_;
    std::vector<int> rows_; // the source rows shown, ascending
    int removing_ = 0;      // source rows going away, between about-to and done
};
