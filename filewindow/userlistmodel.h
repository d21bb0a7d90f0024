#pragma once

#include "core/hashlibrary.h"
#include "core/passwordfile.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

#include <vector>

// The users of a password file in file order, one row per "user:hash" line,
// with what the hash is (method, work factor, weak or not) and how servers
// read the line. Holds the file itself; every edit goes through here so the
// rows always match its lines.
class UserListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { UserColumn, MethodColumn, WorkFactorColumn, NotesColumn, ColumnCount };
    // Rows that never take effect or are weak, for the view's marks.
    enum Role { WeakRole = Qt::UserRole, DuplicateRole };

    explicit UserListModel(const HashExports& exports, QObject* parent = nullptr);

    void setFile(PasswordFile file);
    const PasswordFile& file() const { return file_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    const PasswordFileLine& lineAt(int row) const;
    QByteArray userAt(int row) const { return lineAt(row).user().toByteArray(); }
    // Whether the row's user name contains `needle`, ignoring case.
    bool userContains(int row, const QString& needle) const;
    // The rows, in order, whose user name contains `needle`, ignoring case:
    // among `among` when given, else among all rows.
    std::vector<int> rowsContaining(const QString& needle, const std::vector<int>* among) const;

    // Users that take effect (duplicates left out) and how many of them are
    // flagged: a weak hash, or none the servers check (HashDescription::flagged).
    int userCount() const { return effectiveUsers_; }
    int weakUserCount() const { return weakUsers_; }

    // Edits; each keeps the rows in step with the file's lines. Adding and
    // setting refuse (false, nothing changed) what the file would not read
    // back as itself (see PasswordFile::addUser).
    bool addUser(const QByteArray& user, const QByteArray& hash);
    bool setHash(int row, const QByteArray& hash);
    void removeUserRows(QList<int> rows);
    // Writes the file through PasswordFile::save (see there).
    PasswordFile::Error save(const QString& path) { return file_.save(path); }

    // The column titles and notes follow the language.
    void retranslate();

signals:
    void countsChanged();

private:
    struct Row {
        int line = 0;           // index into file_.lines()
        qint32 workFactor = 0;  // from the hash, 0 when it has none
        quint32 folded = 0;     // where the user name starts in folded_
        quint16 foldedSize = 0; // its length there, at most kMaxUserNameBytes
        quint16 name = 0;       // index into names_
        bool weakMethod = false;
        bool lowWorkFactor = false;
        bool unknownMethod = false;
        bool flagged() const { return weakMethod || lowWorkFactor || unknownMethod; }
    };
    Row describe(int line);
    void recount();
    QString notesOf(const Row& row, const PasswordFileLine& line) const;

    HashExports exports_;
    PasswordFile file_;
    // A row per user line, a few bytes each: the text a view needs is made
    // when it asks, so a file of 100,000 users costs little beyond its lines.
    std::vector<Row> rows_;
    // The few distinct method names, shared by all rows.
    QStringList names_;
    // Every user name after the other, ASCII letters in lower case: the
    // filter searches one block of memory instead of 100,000 small ones.
    QByteArray folded_;
    int effectiveUsers_ = 0;
    int weakUsers_ = 0;
};
