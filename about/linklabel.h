#pragma once

#include <QLabel>

// A label that looks and acts like a hyperlink: blue, underlined, a pointing
// hand, as wide as its text, and a click signal. Keyboard users reach it with
// Tab and follow it with Space or Enter; assistive tools read its address.
class LinkLabel : public QLabel {
    Q_OBJECT

public:
    explicit LinkLabel(QWidget* parent = nullptr);

    // Shows `text` as it stands and fits the width to it.
    void setCaption(const QString& text);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fitWidthToText();
};
