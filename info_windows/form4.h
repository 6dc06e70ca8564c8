#pragma once

#include <QDialog>

namespace Zerudazer {

// The help page: the two kinds of conversion, a worked example and the main window's less
// obvious features. It has no handlers; the title-bar button closes it.
class Form4 : public QDialog
{
    Q_OBJECT

public:
    explicit Form4(QWidget *parent = nullptr);

private:
    void createControls();
};

} // namespace Zerudazer
