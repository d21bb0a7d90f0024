/*
 * Turns a PasswordFile into a four-column table. For each user line it keeps a compact Row, filled
 * once by describe, and makes display text only when data() asks for it. addUser, setHash and
 * removeUserRows each change the file first, then update rows_ inside the matching begin/end or
 * dataChanged signals, then call recount, which recomputes the totals and emits countsChanged.
 * Each user name is also copied into the one buffer folded_, with ASCII letters lowered, so an
 * ASCII search compares bytes there; other search text falls back to a case-insensitive search of
 * the shown name.
 */
#include "userlistmodel.h"

#include "core/hashservices.h"
#include "filetexts.h"

#include <QBrush>
#include <QColor>
#include <QFont>

#include <algorithm>

namespace {

char asciiLower(char c) {
    // Only A to Z are changed. Every other byte passes through as it is, so the folded copy has
    // the same length and offsets as the name.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// `needle` lower-cased as bytes when it is ASCII; empty otherwise. Bytes of
// multi-byte UTF-8 characters never equal an ASCII byte, so an ASCII needle
// is found exactly among the folded names' bytes.
QByteArray asciiFolded(const QString& needle) {
    QByteArray folded;
    for (const QChar c : needle) {
        // Any non-ASCII character yields an empty result, which callers take as a cue to use the
        // QString search; an empty needle also yields empty, so callers check for it first. For
        // example, "Ädmin" gives empty and "AdM" gives "adm".
        if (c.unicode() >= 0x80)
            return {};
        folded += asciiLower(static_cast<char>(c.unicode()));
    }
    return folded;
}

} // namespace

UserListModel::UserListModel(const HashExports& exports, QObject* parent)
    : QAbstractTableModel(parent), exports_(exports) {}

void UserListModel::setFile(PasswordFile file) {
    // The previous file's rows and folded names are released before the new sizes are reserved.
    beginResetModel();
    file_ = std::move(file);
    rows_.clear();
    rows_.shrink_to_fit();
    names_.clear();
    folded_.clear();
    folded_.squeeze();
    const QList<PasswordFileLine>& lines = file_.lines();
    rows_.reserve(static_cast<std::size_t>(file_.userCount()));
    // A first pass adds up the name bytes so that folded_ is allocated once rather than grown line
    // by line.
    qsizetype nameBytes = 0;
    for (const PasswordFileLine& line : lines)
        nameBytes += line.kind == PasswordFileLine::Kind::User ? line.user().size() : 0;
    folded_.reserve(nameBytes);
    // Rows point only at user lines; `i` indexes all of the file's lines, so a row's line can be
    // larger than its row number.
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].kind == PasswordFileLine::Kind::User)
            rows_.push_back(describe(i));
    endResetModel();
    recount();
}

// Each call appends the name anew at the end of folded_ and points the row there, so redescribing
// a line after setHash gives it a fresh copy.
UserListModel::Row UserListModel::describe(int line) {
    const HashDescription description =
        DescribeHash(exports_, file_.lines()[line].hash().toByteArray());
    Row row;
    row.line = line;
    row.workFactor = description.workFactor;
    row.weakMethod = description.weakMethod;
    row.lowWorkFactor = description.lowWorkFactor;
    row.unknownMethod = description.method == PWFORGE_UNKNOWN;
    const QByteArrayView user = file_.lines()[line].user();
    row.folded = static_cast<quint32>(folded_.size());
    // The copy is capped at 0xffff bytes to fit quint16, so only that many leading bytes of a
    // longer name are searched.
    row.foldedSize = static_cast<quint16>(std::min<qsizetype>(user.size(), 0xffff));
    for (qsizetype i = 0; i < row.foldedSize; ++i)
        folded_ += asciiLower(user[i]);
    // The search is linear; this relies on there being only a few distinct method names.
    qsizetype name = names_.indexOf(description.name);
    if (name < 0) {
        name = names_.size();
        names_.append(description.name);
    }
    row.name = static_cast<quint16>(name);
    return row;
}

void UserListModel::recount() {
    int users = 0;
    int weak = 0;
    const QList<PasswordFileLine>& lines = file_.lines();
    for (const Row& row : rows_) {
        // Duplicate lines are left out of both counts. For example, three rows where one is a
        // duplicate and one other row is flagged give 2 users and 1 weak.
        if (lines[row.line].duplicate)
            continue;
        ++users;
        if (row.flagged())
            ++weak;
    }
    effectiveUsers_ = users;
    weakUsers_ = weak;
    emit countsChanged();
}

int UserListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int UserListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

const PasswordFileLine& UserListModel::lineAt(int row) const {
    // Neither index is checked, so `row` must be within 0 to rowCount()-1.
    return file_.lines()[rows_[static_cast<std::size_t>(row)].line];
}

QString UserListModel::notesOf(const Row& row, const PasswordFileLine& line) const {
    QStringList notes;
    // The duplicate note and the read-differently note are added on their own. Of the method notes
    // only one appears: unknown before weak method, and weak method before low work factor. The
    // notes are joined with "; ".
    if (line.duplicate)
        notes << FileText("File|noteDuplicate", "Doppelt: wirkt nie");
    if (row.unknownMethod)
        notes << FileText("File|noteUnknownMethod", "Unbekanntes Verfahren");
    else if (row.weakMethod)
        notes << FileText("File|noteWeakMethod", "Schwaches Verfahren");
    else if (row.lowWorkFactor)
        notes << FileText("File|noteLowWorkFactor", "Arbeitsfaktor zu niedrig");
    if (line.readDifferently)
        notes << FileText("File|noteReadDifferently", "Nicht jeder Server liest die Zeile so");
    return notes.join(QStringLiteral("; "));
}

QVariant UserListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    const PasswordFileLine& line = file_.lines()[row.line];
    const bool weak = row.flagged();
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case UserColumn:
            return ShownUser(line.user());
        case MethodColumn:
            // An empty description name is shown as the translated "unknown" text.
            return names_[row.name].isEmpty() ? FileText("File|methodUnknown", "unbekannt")
                                              : names_[row.name];
        case WorkFactorColumn:
            // A work factor of 0 means the hash has none, and the cell is left blank.
            return row.workFactor > 0 ? QString::number(row.workFactor) : QString();
        case NotesColumn:
            return notesOf(row, line);
        }
        break;
    case Qt::ToolTipRole:
        if (index.column() != NotesColumn)
            break;
        // When a line is both duplicate and read differently, only the duplicate tip is shown.
        if (line.duplicate)
            return FileText("File|ttDuplicate",
                            "Apache nimmt die erste Zeile eines Benutzers; diese Zeile wirkt "
                            "nie.");
        if (line.readDifferently)
            return FileText("File|ttReadDifferently",
                            "Leerzeichen um den Hash oder ein weiteres :Feld: Apache nimmt "
                            "die Zeile an, nginx und lighttpd lehnen sie ab.");
        break;
    case Qt::ForegroundRole:
        if (line.duplicate)
            return QBrush(QColor(0x80, 0x80, 0x80));
        if (weak && index.column() == NotesColumn)
            return QBrush(QColor(0xb0, 0x00, 0x00));
        break;
    case Qt::FontRole:
        if (weak && !line.duplicate && index.column() == NotesColumn) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        break;
    case WeakRole:
        return weak;
    case DuplicateRole:
        return line.duplicate;
    }
    return {};
}

QVariant UserListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and all roles other than display are left to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case UserColumn:
        return FileText("File|colUser", "Benutzer");
    case MethodColumn:
        return FileText("File|colMethod", "Verfahren");
    case WorkFactorColumn:
        return FileText("File|colWorkFactor", "Arbeitsfaktor");
    case NotesColumn:
        return FileText("File|colNotes", "Hinweise");
    }
    return {};
}

bool UserListModel::userContains(int row, const QString& needle) const {
    if (needle.isEmpty())
        return true;
    const QByteArray ascii = asciiFolded(needle);
    // A needle with non-ASCII characters cannot be compared against the folded bytes, so the
    // case-insensitive QString search on the shown name is used instead.
    if (ascii.isEmpty())
        return ShownUser(userAt(row)).contains(needle, Qt::CaseInsensitive);
    const Row& at = rows_[static_cast<std::size_t>(row)];
    return QByteArrayView(folded_.constData() + at.folded, at.foldedSize).contains(ascii);
}

std::vector<int> UserListModel::rowsContaining(const QString& needle,
                                               const std::vector<int>* among) const {
    std::vector<int> found;
    const QByteArray ascii = asciiFolded(needle);
    const auto consider = [&](int row) {
        const Row& at = rows_[static_cast<std::size_t>(row)];
        // When both ascii and needle are empty, every considered row matches. The output keeps the
        // order of `among`, or ascending order when it is not given.
        const bool match =
            ascii.isEmpty()
                ? needle.isEmpty() ||
                      ShownUser(lineAt(row).user()).contains(needle, Qt::CaseInsensitive)
                : QByteArrayView(folded_.constData() + at.folded, at.foldedSize).contains(ascii);
        if (match)
            found.push_back(row);
    };
    if (among) {
        for (const int row : *among)
            consider(row);
    } else {
        for (int row = 0; row < rowCount(); ++row)
            consider(row);
    }
    return found;
}

bool UserListModel::addUser(const QByteArray& user, const QByteArray& hash) {
    if (!file_.addUser(user, hash))
        return false;
    // The file's last line is taken as the new user's line, so the new row goes at the end,
    // matching file order.
    const int row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    rows_.push_back(describe(static_cast<int>(file_.lines().size()) - 1));
    endInsertRows();
    recount();
    return true;
}

bool UserListModel::setHash(int row, const QByteArray& hash) {
    if (row < 0 || row >= rowCount())
        return false;
    Row& changed = rows_[static_cast<std::size_t>(row)];
    if (!file_.setHash(changed.line, hash))
        return false;
    // The row keeps its line but is described again, so its method, work factor, flags and name
    // index follow the new hash.
    changed = describe(changed.line);
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
    recount();
    return true;
}

void UserListModel::removeUserRows(QList<int> rows) {
    // Indexes are sorted from highest to lowest, and repeats are dropped, so removing one row
    // never moves a row still waiting to be removed. For example, {3,1,3} becomes {3,1}.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (const int row : std::as_const(rows)) {
        if (row < 0 || row >= rowCount())
            continue;
        beginRemoveRows(QModelIndex(), row, row);
        const auto at = rows_.begin() + row;
        file_.removeLine(at->line);
        // The file lost one line ahead of every later row, so each of their line indexes drops by
        // one.
        for (auto later = rows_.erase(at); later != rows_.end(); ++later)
            --later->line;
        endRemoveRows();
    }
    // The line of a removed user's duplicate may take effect now.
    if (!rows_.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
    recount();
}

void UserListModel::retranslate() {
    // Every title and cell is signalled as changed, so views ask again and get the text in the new
    // language.
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    if (!rows_.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}
