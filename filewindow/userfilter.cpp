/*
 * Keeps an ascending vector of the source rows whose user name matches the filter and shows only
 * those, mapping indexes by position in it and by binary search back again. A change of filter
 * text rebuilds the vector inside one model reset. Source inserts, removals and data changes are
 * followed in place instead: row numbers after the edit are shifted, and only the affected span of
 * shown rows is signalled. A removal arrives as two signals, and removing_ carries its size from
 * the first to the second.
 */
#include "userfilter.h"

#include "userlistmodel.h"

#include <algorithm>
#include <numeric>

UserFilterModel::UserFilterModel(UserListModel* users, QObject* parent)
    : QAbstractProxyModel(parent), users_(users) {
    QAbstractProxyModel::setSourceModel(users);
    // After a source reset the old row numbers mean nothing, so the list is rebuilt in full.
    connect(users, &QAbstractItemModel::modelReset, this, [this] { refilter(false); });
    connect(users, &QAbstractItemModel::rowsInserted, this, &UserFilterModel::sourceRowsInserted);
    connect(users, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            &UserFilterModel::sourceRowsAboutToBeRemoved);
    connect(users, &QAbstractItemModel::rowsRemoved, this, &UserFilterModel::sourceRowsRemoved);
    connect(users, &QAbstractItemModel::dataChanged, this, &UserFilterModel::sourceDataChanged);
    connect(users, &QAbstractItemModel::headerDataChanged, this,
            &QAbstractItemModel::headerDataChanged);
    refilter(false);
}

void UserFilterModel::setFilterText(const QString& text) {
    if (text == needle_)
        return;
    // Every row a longer filter shows is among those the shorter one shows.
    const bool narrowing = text.contains(needle_, Qt::CaseInsensitive);
    needle_ = text;
    refilter(narrowing);
}

void UserFilterModel::refilter(bool onlyShownRows) {
    beginResetModel();
    if (onlyShownRows) {
        // rowsContaining reads the old list through the pointer and returns a new vector, so rows_
        // is replaced only after the search.
        rows_ = users_->rowsContaining(needle_, &rows_);
    } else if (needle_.isEmpty()) {
        // An empty filter shows every row, 0 to n-1, without looking at any name.
        rows_.resize(static_cast<std::size_t>(users_->rowCount()));
        std::iota(rows_.begin(), rows_.end(), 0);
    } else {
        rows_ = users_->rowsContaining(needle_, nullptr);
    }
    endResetModel();
}

std::size_t UserFilterModel::lowerBound(int sourceRow) const {
    return static_cast<std::size_t>(std::lower_bound(rows_.begin(), rows_.end(), sourceRow) -
                                    rows_.begin());
}

QModelIndex UserFilterModel::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 ||
        column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex UserFilterModel::parent(const QModelIndex&) const {
    return {};
}

int UserFilterModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int UserFilterModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : users_->columnCount();
}

QModelIndex UserFilterModel::mapToSource(const QModelIndex& proxyIndex) const {
    if (!proxyIndex.isValid() || proxyIndex.row() >= rowCount())
        return {};
    return users_->index(rows_[static_cast<std::size_t>(proxyIndex.row())], proxyIndex.column());
}

QModelIndex UserFilterModel::mapFromSource(const QModelIndex& sourceIndex) const {
    if (!sourceIndex.isValid())
        return {};
    const std::size_t at = lowerBound(sourceIndex.row());
    // A source row that the filter hides has no position here and maps to an invalid index.
    if (at == rows_.size() || rows_[at] != sourceIndex.row())
        return {};
    return createIndex(static_cast<int>(at), sourceIndex.column());
}

// The column titles stay when no row is shown.
QVariant UserFilterModel::headerData(int section, Qt::Orientation orientation, int role) const {
    return orientation == Qt::Horizontal ? users_->headerData(section, orientation, role)
                                         : QAbstractProxyModel::headerData(section, orientation, role);
}

void UserFilterModel::sourceRowsInserted(const QModelIndex& parent, int first, int last) {
    if (parent.isValid())
        return;
    // Shown rows at or after `first` move down by the number inserted before the new ones go in,
    // which keeps rows_ ascending. For example, rows_ {2,5,9} with two rows inserted at 5 gives
    // at=1 and {2,7,11}; if both new rows match, the result is {2,5,6,7,11}.
    const int count = last - first + 1;
    const std::size_t at = lowerBound(first);
    for (std::size_t i = at; i < rows_.size(); ++i)
        rows_[i] += count;
    std::vector<int> shown;
    for (int row = first; row <= last; ++row)
        if (users_->userContains(row, needle_))
            shown.push_back(row);
    if (shown.empty())
        return;
    beginInsertRows(QModelIndex(), static_cast<int>(at),
                    static_cast<int>(at + shown.size()) - 1);
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at), shown.begin(), shown.end());
    endInsertRows();
}

void UserFilterModel::sourceRowsAboutToBeRemoved(const QModelIndex& parent, int first, int last) {
    if (parent.isValid())
        return;
    // This is stored even when no shown row goes away, because shown rows after the span still
    // need shifting once the source has removed them.
    removing_ = last - first + 1;
    const std::size_t from = lowerBound(first);
    const std::size_t to = lowerBound(last + 1);
    if (from == to)
        return;
    beginRemoveRows(QModelIndex(), static_cast<int>(from), static_cast<int>(to) - 1);
    // For example, rows_ {2,5,9} with source rows 4..6 removed gives from=1 and to=2, so 5 is
    // erased and {2,9} is left.
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(from),
                rows_.begin() + static_cast<std::ptrdiff_t>(to));
    endRemoveRows();
}

void UserFilterModel::sourceRowsRemoved(const QModelIndex& parent, int first, int) {
    if (parent.isValid())
        return;
    // After the erase, lowerBound(first) points past the removed span; continuing the example, 9
    // becomes 6 and the list is {2,6}.
    for (std::size_t i = lowerBound(first); i < rows_.size(); ++i)
        rows_[i] -= removing_;
    removing_ = 0;
}

void UserFilterModel::sourceDataChanged(const QModelIndex& topLeft,
                                        const QModelIndex& bottomRight, const QList<int>& roles) {
    // Only shown rows inside the changed range are forwarded, as one proxy span. Whether a row
    // still matches the filter is not checked again here.
    const std::size_t from = lowerBound(topLeft.row());
    const std::size_t to = lowerBound(bottomRight.row() + 1);
    if (from < to)
        emit dataChanged(createIndex(static_cast<int>(from), topLeft.column()),
                         createIndex(static_cast<int>(to) - 1, bottomRight.column()), roles);
}
