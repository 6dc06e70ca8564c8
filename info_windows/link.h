#pragma once

#include "heldkey.h"

#include <QLabel>

namespace Zerudazer {

// A label that acts as a web link: a left click on it, Enter or Space while it has the focus,
// or a screen reader's press action, activates it; a held key, once (see HeldKey). Tab gives it
// the focus, a click does not, and it shows the focus with a frame round its text.
class Link : public QLabel
{
    Q_OBJECT

public:
    explicit Link(QWidget *parent = nullptr);

signals:
    void activated();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // A left press on the link that its release may complete. The second press of a
    // double-click is none, so a double-click opens the page once, not twice.
    bool m_pressed = false;
    HeldKey m_heldKey;
};

} // namespace Zerudazer
