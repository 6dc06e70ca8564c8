#pragma once

#include <QObject>

namespace Zerudazer {

// Something a screen reader should say at once without the focus moving: shown to it as a
// notification that appears, which Orca speaks as it comes, under every Qt 6 version. It has
// no pixels of its own.
class Announcement : public QObject
{
    Q_OBJECT

public:
    explicit Announcement(QObject *parent);

    void announce(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace Zerudazer
