#include "registrystore.h"

#include "filelock.h"
#include "filenamebytes.h"
#include "regularfile.h"
#include "textlines.h"
#include "wholefile.h"
#include "xdgfolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QtDebug>
#include <QtEndian>

#include <filesystem>
#include <optional>
#include <vector>

namespace RegistryStore {
namespace {

QString rootName(Root root) {
    switch (root) {
    case Root::ClassesRoot:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    case Root::CurrentUser:
        return QStringLiteral("HKEY_CURRENT_USER");
    case Root::LocalMachine:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    case Root::Users:
        return QStringLiteral("HKEY_USERS");
    case Root::PerformanceData:
        return QStringLiteral("HKEY_PERFORMANCE_DATA");
    case Root::CurrentConfig:
        return QStringLiteral("HKEY_CURRENT_CONFIG");
    case Root::DynData:
        return QStringLiteral("HKEY_DYN_DATA");
    case Root::None:
        break;
    }
    return QString();
}

// ---- names ---------------------------------------------------------------

// The key path without a trailing backslash; nothing for a path with an empty
// part (a leading or doubled backslash) or a character that would break its line.
std::optional<QString> normalKey(const QString& subKey) {
    if (subKey.isEmpty())
        return subKey;
    QStringView key(subKey);
    if (key.endsWith(u'\\'))
        key.chop(1);
    for (const QStringView part : key.split(u'\\'))
        if (part.isEmpty() || !IsSingleLine(part))
            return std::nullopt;
    return key.toString();
}

bool isBelow(const QString& key, const QString& parent) {
    return parent.isEmpty() ? !key.isEmpty()
                            : key.startsWith(parent + QLatin1Char('\\'), Qt::CaseInsensitive);
}

std::optional<QString> utf8Text(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// ---- the export format ---------------------------------------------------

// A line ends in LF or CR LF; a CR without LF after it is part of the line's
// text, so that a line added behind it starts a line of its own.
QByteArray lineEndOf(QByteArrayView raw) {
    return raw.sliced(WithoutLineEnd(raw).size()).toByteArray();
}

bool isHeaderLine(QByteArrayView text) {
    text = text.trimmed();
    return text.startsWith('[') && text.endsWith(']');
}

// The key of a header line of this root, or nothing for any other header.
std::optional<QString> headerKey(QByteArrayView text, const QString& root) {
    text = text.trimmed();
    const std::optional<QString> path = utf8Text(text.sliced(1, text.size() - 2));
    if (!path || !path->startsWith(root, Qt::CaseInsensitive))
        return std::nullopt;
    if (path->size() == root.size())
        return QString();
    if (path->at(root.size()) != QLatin1Char('\\'))
        return std::nullopt;
    return normalKey(path->sliced(root.size() + 1));
}

QByteArray quoted(QByteArrayView text) {
    QByteArray out = "\"";
    for (const char c : text) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out + '"';
}

// The text inside the quotes `text` starts with, and where the quotes end.
std::optional<QByteArray> unquoted(QByteArrayView text, qsizetype* end) {
    QByteArray out;
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (text[i] == '"') {
            *end = i + 1;
            return out;
        }
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '\\' || text[i + 1] == '"'))
            ++i;
        out += text[i];
    }
    return std::nullopt;
}

struct ValueLine {
    QString name;
    QByteArray data; // the text after "="
};

std::optional<ValueLine> splitValueLine(QByteArrayView text) {
    text = text.trimmed();
    ValueLine line;
    qsizetype pos = 1;
    if (text.startsWith('"')) {
        const std::optional<QByteArray> name = unquoted(text, &pos);
        const std::optional<QString> decoded = name ? utf8Text(*name) : std::nullopt;
        if (!decoded || decoded->isEmpty())
            return std::nullopt;
        line.name = *decoded;
    } else if (!text.startsWith('@')) {
        return std::nullopt;
    }
    const QByteArrayView rest = text.sliced(pos).trimmed();
    if (!rest.startsWith('='))
        return std::nullopt;
    line.data = rest.sliced(1).trimmed().toByteArray();
    return line;
}

bool isHexDigits(QByteArrayView text, qsizetype maxDigits) {
    if (text.isEmpty() || text.size() > maxDigits)
        return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

std::optional<QByteArray> hexBytes(QByteArrayView list) {
    QByteArray bytes;
    if (list.trimmed().isEmpty())
        return bytes;
    const QList<QByteArray> items = list.toByteArray().split(',');
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QByteArray item = items[i].trimmed();
        if (item.isEmpty() && i == items.size() - 1 && i > 0)
            break; // a comma at the end of the list
        if (!isHexDigits(item, 2))
            return std::nullopt;
        bytes += static_cast<char>(item.toUInt(nullptr, 16));
    }
    return bytes;
}

bool isHexForm(QByteArrayView data) {
    return data.size() >= 3 && data.first(3).toByteArray().toLower() == "hex";
}

std::optional<Value> parseData(QByteArrayView data) {
    if (data.startsWith('"')) {
        qsizetype end = 0;
        const std::optional<QByteArray> text = unquoted(data, &end);
        if (!text || end != data.size())
            return std::nullopt;
        return Value{kTypeString, *text};
    }
    const QByteArray lower = data.toByteArray().toLower();
    if (lower.startsWith("dword:")) {
        const QByteArray digits = lower.sliced(6);
        if (!isHexDigits(digits, 8))
            return std::nullopt;
        QByteArray bytes(4, '\0');
        qToLittleEndian(digits.toUInt(nullptr, 16), bytes.data());
        return Value{kTypeDword, bytes};
    }
    quint32 type = kTypeBinary;
    qsizetype listStart = 4;
    if (lower.startsWith("hex(")) {
        const qsizetype close = lower.indexOf("):");
        if (close < 0 || !isHexDigits(lower.sliced(4, close - 4), 8))
            return std::nullopt;
        type = lower.sliced(4, close - 4).toUInt(nullptr, 16);
        listStart = close + 2;
    } else if (!lower.startsWith("hex:")) {
        return std::nullopt;
    }
    const std::optional<QByteArray> bytes = hexBytes(QByteArrayView(lower).sliced(listStart));
    if (!bytes)
        return std::nullopt;
    return Value{type, *bytes};
}

bool isPlainText(const QByteArray& data) {
    return !data.contains('\0') && !data.contains('\n') && !data.contains('\r') &&
           utf8Text(data).has_value();
}

QByteArray valueLine(const QString& name, const Value& value) {
    QByteArray line = name.isEmpty() ? QByteArray("@") : quoted(name.toUtf8());
    line += '=';
    if (value.type == kTypeString && isPlainText(value.data)) {
        line += quoted(value.data);
    } else if (value.type == kTypeDword && value.data.size() == 4) {
        line +=
            "dword:" + QByteArray::number(qFromLittleEndian<quint32>(value.data.constData()), 16)
                           .rightJustified(8, '0');
    } else {
        line += value.type == kTypeBinary ? QByteArray("hex:")
                                          : "hex(" + QByteArray::number(value.type, 16) + "):";
        line += value.data.toHex(',');
    }
    return line;
}

bool isSignature(QByteArrayView raw) {
    QByteArrayView text = raw.trimmed();
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    return text == "REGEDIT4" || text.startsWith("Windows Registry Editor");
}

// ---- one root's file -----------------------------------------------------

enum class Kind {
    Header,      // a key of this root
    Value,       // a value of the key above it
    OtherHeader, // a header the store does not own; the lines below it are not read
    Other,       // blank, comment or anything not understood
};

struct Entry {
    Kind kind = Kind::Other;
    QByteArray raw; // the entry's lines as they stand in the file, line ends included
    QString key;    // Header: its key; Value: the key it belongs to
    QString name;   // Value: its name
    Value value;    // Value: its type and data
};

bool isBlank(const Entry& entry) {
    return entry.kind == Kind::Other && entry.raw.trimmed().isEmpty();
}

enum class Access { Read, Update };

class Store {
public:
    // Reads the root's file and checks the key path, as every call begins. An
    // update holds the file's lock from before the read until the store goes.
    long open(Root root, const QString& subKey, QString* key, Access access = Access::Read);
    long save();

    bool keyExists(const QString& key) const;
    bool hasSubkeys(const QString& key) const;
    bool hasHeader(const QString& key) const;
    Entry* findValue(const QString& key, const QString& name);

    void appendHeader(const QString& key);
    void insertValue(const QString& key, const QString& name, const Value& value);
    qsizetype removeValues(const QString& key, const QString& name);
    void removeKey(const QString& key);

private:
    long load(Root root, Access access);
    void parse(const QByteArray& content);
    void append(Entry entry);

    std::optional<FileUpdateLock> lock_;
    QString path_;
    QString root_;
    std::vector<Entry> entries_;
    QByteArray lineEnd_ = "\n";
};

long Store::load(Root root, Access access) {
    root_ = rootName(root);
    if (root_.isEmpty())
        return kInvalidHandle;
    path_ = storeFile(root);
    if (path_.isEmpty()) {
        if (access == Access::Update)
            qWarning("Cannot change %s: there is no data folder to keep it in",
                     qUtf8Printable(root_));
        return kAccessDenied;
    }
    // Without its folder there is no store file yet; the folder is made, and
    // locked, only when something is saved (save()).
    if (access == Access::Update && QFileInfo(QFileInfo(path_).absolutePath()).isDir() &&
        !lock_.emplace(path_).isLocked())
        return kAccessDenied;
    if (!EntryExists(path_))
        return kSuccess; // nothing stored under this root yet
    // A change that cannot be made says why on standard error; a read that
    // finds nothing usable simply finds nothing.
    const auto refused = [&](const char* why) {
        if (access == Access::Update)
            qWarning("Cannot change %s: %s", qUtf8Printable(path_), why);
        return kAccessDenied;
    };
    // Only a regular file: a FIFO or a device would hold the caller for ever.
    QFile file;
    if (!OpenRegularFile(path_, file))
        return refused("it is not a regular file that can be read");
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return refused("it cannot be read to its end");
    // A UTF-16 export is left alone: UTF-8 lines added to it would make a
    // file of two encodings.
    if (content.startsWith("\xFF\xFE") || content.startsWith("\xFE\xFF"))
        return refused("it is UTF-16, and would become a file of two encodings");
    parse(content);
    return kSuccess;
}

long Store::open(Root root, const QString& subKey, QString* key, Access access) {
    if (const long error = load(root, access))
        return error;
    const std::optional<QString> path = normalKey(subKey);
    if (!path)
        return kBadPathname;
    *key = *path;
    return kSuccess;
}

void Store::parse(const QByteArray& content) {
    std::vector<QByteArray> lines;
    for (qsizetype start = 0; start < content.size();) {
        const qsizetype end = content.indexOf('\n', start);
        const qsizetype next = end < 0 ? content.size() : end + 1;
        lines.push_back(content.sliced(start, next - start));
        start = next;
    }
    for (const QByteArray& line : lines) {
        if (const QByteArray end = lineEndOf(line); !end.isEmpty()) {
            lineEnd_ = end;
            break;
        }
    }

    std::optional<QString> currentKey;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const QByteArrayView text = WithoutLineEnd(lines[i]);
        if (isHeaderLine(text)) {
            currentKey = headerKey(text, root_);
            entries_.push_back({currentKey ? Kind::Header : Kind::OtherHeader,
                                lines[i],
                                currentKey.value_or(QString()),
                                {},
                                {}});
            continue;
        }
        if (currentKey) {
            if (std::optional<ValueLine> line = splitValueLine(text)) {
                // A hex list goes on over lines that end in a backslash.
                std::size_t last = i;
                while (isHexForm(line->data) && line->data.endsWith('\\') &&
                       last + 1 < lines.size()) {
                    line->data.chop(1);
                    line->data += WithoutLineEnd(lines[++last]).trimmed();
                }
                if (const std::optional<Value> value = parseData(line->data)) {
                    QByteArray raw;
                    for (std::size_t j = i; j <= last; ++j)
                        raw += lines[j];
                    entries_.push_back({Kind::Value, raw, *currentKey, line->name, *value});
                    i = last;
                    continue;
                }
            }
        }
        entries_.push_back({Kind::Other, lines[i], {}, {}, {}});
    }
}

long Store::save() {
    if (entries_.empty() || !isSignature(entries_.front().raw)) {
        const Entry signature{Kind::Other, "REGEDIT4" + lineEnd_, {}, {}, {}};
        const Entry gap{Kind::Other, lineEnd_, {}, {}, {}};
        entries_.insert(entries_.begin(), {signature, gap});
    }
    if (!lock_) {
        // The first store file in a new folder; should another instance have
        // made one meanwhile, its content was not read, so it is not replaced.
        const QString folder = QFileInfo(path_).absolutePath();
        std::error_code error;
        std::filesystem::create_directories(EncodeFileNameBytes(folder).toStdString(), error);
        if (error) {
            qWarning("Cannot change %s: its folder cannot be made (%s)", qUtf8Printable(path_),
                     error.message().c_str());
            return kAccessDenied;
        }
        if (!lock_.emplace(path_).isLocked())
            return kAccessDenied;
        if (EntryExists(path_)) {
            qWarning("Cannot change %s: another instance made it meanwhile", qUtf8Printable(path_));
            return kAccessDenied;
        }
    }
    QByteArray content;
    for (const Entry& entry : entries_)
        content += entry.raw;
    return WriteWholeFile(path_, content) ? kSuccess : kAccessDenied;
}

bool Store::hasHeader(const QString& key) const {
    for (const Entry& entry : entries_)
        if (entry.kind == Kind::Header && SameName(entry.key, key))
            return true;
    return false;
}

bool Store::hasSubkeys(const QString& key) const {
    for (const Entry& entry : entries_)
        if (entry.kind == Kind::Header && isBelow(entry.key, key))
            return true;
    return false;
}

// A key exists when it has a header of its own or a subkey has one.
bool Store::keyExists(const QString& key) const {
    return key.isEmpty() || hasHeader(key) || hasSubkeys(key);
}

Entry* Store::findValue(const QString& key, const QString& name) {
    for (Entry& entry : entries_)
        if (entry.kind == Kind::Value && SameName(entry.key, key) && SameName(entry.name, name))
            return &entry;
    return nullptr;
}

void Store::append(Entry entry) {
    if (!entries_.empty() && lineEndOf(entries_.back().raw).isEmpty())
        entries_.back().raw += lineEnd_;
    entries_.push_back(std::move(entry));
}

void Store::appendHeader(const QString& key) {
    if (!entries_.empty() && !isBlank(entries_.back()))
        append({Kind::Other, lineEnd_, {}, {}, {}});
    QString path = root_;
    if (!key.isEmpty())
        path += QLatin1Char('\\') + key;
    append({Kind::Header, '[' + path.toUtf8() + ']' + lineEnd_, key, {}, {}});
}

// The new value goes after the last value of the key's first block.
void Store::insertValue(const QString& key, const QString& name, const Value& value) {
    std::size_t header = 0;
    while (header < entries_.size() &&
           !(entries_[header].kind == Kind::Header && SameName(entries_[header].key, key)))
        ++header;
    if (header == entries_.size()) {
        appendHeader(key);
        header = entries_.size() - 1;
    }

    std::size_t insertAt = header + 1;
    for (std::size_t i = header + 1; i < entries_.size(); ++i) {
        if (entries_[i].kind == Kind::Header || entries_[i].kind == Kind::OtherHeader)
            break;
        if (entries_[i].kind == Kind::Value)
            insertAt = i + 1;
    }
    Entry entry{Kind::Value, valueLine(name, value) + lineEnd_, key, name, value};
    if (insertAt == entries_.size())
        append(std::move(entry));
    else
        entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(insertAt), entry);
}

qsizetype Store::removeValues(const QString& key, const QString& name) {
    return std::erase_if(entries_, [&](const Entry& entry) {
        return entry.kind == Kind::Value && SameName(entry.key, key) && SameName(entry.name, name);
    });
}

// Removes the key's headers, values and blank lines; any line the store did
// not understand stays where it was.
void Store::removeKey(const QString& key) {
    bool inKey = false;
    std::erase_if(entries_, [&](const Entry& entry) {
        if (entry.kind == Kind::Header || entry.kind == Kind::OtherHeader)
            inKey = entry.kind == Kind::Header && SameName(entry.key, key);
        if (entry.kind == Kind::Value)
            return SameName(entry.key, key);
        return inKey && (entry.kind == Kind::Header || isBlank(entry));
    });
}

} // namespace

QString storeFile(Root root) {
    const QString name = rootName(root);
    if (name.isEmpty())
        return QString();
    QString folder = qEnvironmentVariable("PWFORGE_REGISTRY");
    if (folder.isEmpty() && root != Root::CurrentUser)
        folder = QStringLiteral("/var/lib/pwforge/registry");
    if (folder.isEmpty()) {
        folder = UserDataFolder() + QStringLiteral("/pwforge/registry");
    }
    return QDir(folder).filePath(name + QStringLiteral(".reg"));
}

long createKey(Root root, const QString& subKey) {
    Store store;
    QString key;
    if (const long error = store.open(root, subKey, &key, Access::Update))
        return error;
    if (key.isEmpty() || store.hasHeader(key))
        return kSuccess;
    // Every missing parent gets a header of its own, as an export lists them.
    const QStringList parts = key.split(QLatin1Char('\\'));
    for (qsizetype count = 1; count <= parts.size(); ++count) {
        const QString path = parts.first(count).join(QLatin1Char('\\'));
        if (!store.hasHeader(path))
            store.appendHeader(path);
    }
    return store.save();
}

long openKey(Root root, const QString& subKey) {
    Store store;
    QString key;
    if (const long error = store.open(root, subKey, &key))
        return error;
    return store.keyExists(key) ? kSuccess : kNotFound;
}

long setValue(Root root, const QString& subKey, const QString& name, const Value& value) {
    Store store;
    QString key;
    if (const long error = store.open(root, subKey, &key, Access::Update))
        return error;
    if (!IsSingleLine(name))
        return kInvalidParameter;
    if (!store.keyExists(key))
        return kNotFound;
    if (Entry* existing = store.findValue(key, name)) {
        existing->raw = valueLine(existing->name, value) + lineEndOf(existing->raw);
        existing->value = value;
    } else {
        store.insertValue(key, name, value);
    }
    return store.save();
}

long queryValue(Root root, const QString& subKey, const QString& name, Value* value) {
    Store store;
    QString key;
    if (const long error = store.open(root, subKey, &key))
        return error;
    const Entry* found = store.findValue(key, name);
    if (!found)
        return kNotFound;
    *value = found->value;
    return kSuccess;
}

long deleteValue(Root root, const QString& subKey, const QString& name) {
    Store store;
    QString key;
    if (const long error = store.open(root, subKey, &key, Access::Update))
        return error;
    if (!store.keyExists(key) || store.removeValues(key, name) == 0)
        return kNotFound;
    return store.save();
}

long deleteKey(Root root, const QString& subKey) {
    // Most deletions find nothing to delete; those need neither the lock nor
    // the right to take it.
    {
        Store peek;
        QString key;
        if (peek.open(root, subKey, &key) == kSuccess && !key.isEmpty() && !peek.keyExists(key))
            return kNotFound;
    }
    Store store;
    QString key;
    if (const long error = store.open(root, subKey, &key, Access::Update))
        return error;
    if (key.isEmpty())
        return kAccessDenied; // a root cannot be deleted
    if (!store.keyExists(key))
        return kNotFound;
    if (store.hasSubkeys(key))
        return kAccessDenied;
    store.removeKey(key);
    return store.save();
}

} // namespace RegistryStore
