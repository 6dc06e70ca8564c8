#pragma once

#include <QLabel>

namespace Zerudazer {

// A label that acts as a web link: a left click on it, or a screen reader's press action,
// activates it. It takes no keyboard focus, so the press action is the keyboard's way in.
class Link : public QLabel
{
    Q_OBJECT

public:
    explicit Link(QWidget *parent = nullptr);

signals:
    void activated();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // A left press on the link that its release may complete. The second press of a
    // double-click is none, so a double-click opens the page once, not twice.
    bool m_pressed = false;
};

} // namespace Zerudazer
