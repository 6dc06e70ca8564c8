#pragma once

#include <QWidget>
#include <array>

namespace Zerudazer {

// A small flat red light: lit, it is filled red; dark, the background shows inside its outline.
class Light : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool lit READ isLit WRITE setLit)

public:
    explicit Light(QWidget *parent = nullptr);

    bool isLit() const { return m_lit; }
    void setLit(bool lit);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_lit = true;
};

// The four lights of one window, in the order of their control numbers.
using Lights = std::array<Light *, 4>;

} // namespace Zerudazer
