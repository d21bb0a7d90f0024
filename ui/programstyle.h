#pragma once

#include <QProxyStyle>

// The widget style every window is built with: the base style named at
// start-up, except that the menu bar's overflow button gets Qt's own chevron
// read without Qt's picture plugins (see ReadPng). Qt asks for that icon when
// a menu bar is made, so without this the first window would pay for loading
// every image-format plugin on the system. Password boxes show stars, as the
// program always has, where the base styles would show bullets.
class ProgramStyle : public QProxyStyle {
public:
    explicit ProgramStyle(const QString& baseStyleName);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
};

// Makes `box` mask its text with stars. Under ProgramStyle it already does;
// a window built without it (a test, a tool) gets them from a style sheet,
// which costs the start-up time the style hint saves.
void ShowStarsIn(QWidget* box);
