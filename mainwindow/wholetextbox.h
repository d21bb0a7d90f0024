#pragma once

#include <QObject>

class QAction;
class QLineEdit;
class QMenu;

// Makes a read-only text box treat its text as one unit. A hash contains "."
// and "/", where a double-click would stop selecting; half a hash pasted into
// a password file locks the user out. So a double-click selects all of it, and
// the context menu's Copy copies all of it, whatever is selected.
class WholeTextBox : public QObject {
    Q_OBJECT

public:
    // Watches `box`; lives as long as the box does.
    explicit WholeTextBox(QLineEdit* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showContextMenu(const QPoint& globalPos);

    QLineEdit* box;
};

// The Copy item of a text box's standard context menu, or null.
QAction* standardCopyAction(const QMenu* menu);
