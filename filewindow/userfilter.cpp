#include "userfilter.h"

#include "userlistmodel.h"

UserFilterModel::UserFilterModel(UserListModel* users, QObject* parent)
    : QSortFilterProxyModel(parent), users_(users) {
    setSourceModel(users);
}

void UserFilterModel::setFilterText(const QString& text) {
    if (text == needle_)
        return;
    needle_ = text;
    bool ascii = true;
    for (const QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    asciiNeedle_ = ascii ? text.toLower().toLatin1() : QByteArray();
    invalidateFilter();
}

bool UserFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    if (sourceParent.isValid() || needle_.isEmpty())
        return true;
    return users_->userContains(sourceRow, needle_, asciiNeedle_);
}
