/*
 * Installs an event filter on a line edit so that it acts on its whole text. A double-click
 * selects everything, and the context menu is Qt's standard one with its Copy item rewired to copy
 * the entire text. The filter is parented to the box, so it goes with it. standardCopyAction finds
 * Copy by Qt's own translated caption.
 */
#include "wholetextbox.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>

#include <memory>

WholeTextBox::WholeTextBox(QLineEdit* box) : QObject(box), box(box) {
    box->installEventFilter(this);
}

bool WholeTextBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched != box)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        box->selectAll();
        // Returning true keeps the default word-wise selection from running.
        return true;
    case QEvent::ContextMenu:
        showContextMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    default:
        return false;
    }
}

QAction* standardCopyAction(const QMenu* menu) {
    const QString copyText = QLineEdit::tr("&Copy");
    for (QAction* action : menu->actions())
        if (action->text() == copyText || action->text().startsWith(copyText + QLatin1Char('\t')))
            return action;
    return nullptr;
}

void WholeTextBox::showContextMenu(const QPoint& globalPos) {
    const std::unique_ptr<QMenu> menu(box->createStandardContextMenu());
    // The standard menu's Copy copies only the selection. Its text is Qt's
    // own, in the language in use, followed by the shortcut.
    if (QAction* copy = standardCopyAction(menu.get())) {
        // Drops Qt's selection-only copy handler.
        copy->disconnect();
        copy->setEnabled(!box->text().isEmpty());
        // The text is captured when the menu opens.
        const QString text = box->text();
        connect(copy, &QAction::triggered, copy,
                [text] { QGuiApplication::clipboard()->setText(text); });
    }
    menu->exec(globalPos);
}
