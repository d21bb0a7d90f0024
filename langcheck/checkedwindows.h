#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

// The windows the language check builds with the loaded language and
// measures. A new dialog joins the check by an entry in CheckedWindows().
struct CheckedWindow {
    QString name;
    std::function<std::unique_ptr<QWidget>()> create;
};

QList<CheckedWindow> CheckedWindows();

// A menu item whose text key exists before the menu that shows it: `menu` is
// the object name of the menu it joins (a QMenu of a checked window, or a
// sub-menu still to come, named after its own key's control).
struct PlannedMenuItem {
    QString menu;
    QString key;
};

QList<PlannedMenuItem> PlannedMenuItems();
