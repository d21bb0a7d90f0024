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
